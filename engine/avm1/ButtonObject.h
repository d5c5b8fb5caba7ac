#pragma once

#include "engine/avm1/Object.h"
#include "engine/avm1/ScaleRotationCache.h"
#include "engine/avm1/ScriptTimeline.h"
#include "engine/core/DisplayObject.h"

namespace velumo::engine {
class ButtonInstance;
}

namespace velumo::engine::avm1 {

class Avm1ScriptHost;
class ScriptTimeline;

// A named button's script object (a Button): its display properties (_x, _name, ...) are read
// from and written to the instance; what scripts add (onPress, tabIndex, ...) are members.
class ButtonObject final : public Object {
public:
    ButtonObject(Object* proto, Avm1ScriptHost& host, ButtonInstance& button);

    // Null once the button is gone or off the stage.
    ButtonInstance* button() const;
    bool alive() const { return m_ref.alive(); }
    // The timeline the button is placed on, or nullptr.
    ScriptTimeline* parent() const;
    std::string name() const;
    // "_level0.a.b" (or "/a/b" with `slashes`).
    std::string path(Interpreter& vm, bool slashes) const;

    bool getSpecial(Interpreter& vm, const StringCell* key, Value& out) override;
    bool setSpecial(Interpreter& vm, const StringCell* key, Value value) override;

    static ButtonObject* from(Value value);

private:
    double property(ClipProperty property) const;

    Avm1ScriptHost& m_host;
    InstanceRef m_ref;
    ScaleRotationCache m_scaleRotation;
};

} // namespace velumo::engine::avm1
