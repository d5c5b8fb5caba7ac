#pragma once

#include "engine/avm1/Tracer.h"

#include <unordered_map>

namespace velumo::engine {
class ButtonInstance;
}

namespace velumo::engine::avm1 {

class Avm1ScriptHost;
class ButtonObject;
class Interpreter;

// The buttons scripts have reached: one script object per button instance, kept (with what
// scripts stored on it) while the button lives.
class ButtonRegistry final : private RootSource {
public:
    ButtonRegistry(Interpreter& vm, Avm1ScriptHost& host);
    ~ButtonRegistry() override;

    ButtonObject* objectFor(ButtonInstance& button);
    // Drops the objects of buttons that are gone.
    void forgetRemoved();

private:
    void traceRoots(Tracer& tracer) const override;

    Interpreter& m_vm;
    Avm1ScriptHost& m_host;
    std::unordered_map<const ButtonInstance*, ButtonObject*> m_objects;
};

} // namespace velumo::engine::avm1
