#pragma once

#include "engine/avm1/ScaleRotationCache.h"
#include "engine/avm1/ScriptTextField.h"
#include "engine/core/DisplayObject.h"

#include <memory>
#include <vector>

namespace velumo::engine {
class DrawableInstance;
struct FontData;
class TextFieldState;
} // namespace velumo::engine

namespace velumo::engine::avm1 {

class Avm1ScriptHost;

// An edit text of the player as the interpreter sees it. The first time a script reaches the
// field its state is made from the definition and handed to the instance, which draws from it.
class DisplayTextField final : public ScriptTextField {
public:
    DisplayTextField(
        Avm1ScriptHost& host, DrawableInstance& instance, std::vector<std::shared_ptr<const FontData>> fonts);
    ~DisplayTextField() override;

    DrawableInstance* instance() const;
    bool alive() const override { return m_ref.alive(); }
    TextFieldState& state() override { return *m_state; }
    ScriptTimeline* parent() override;
    std::string name() const override;
    void setName(const std::string& name) override;
    int depth() const override;
    double property(ClipProperty property) const override;
    void setProperty(ClipProperty property, double value) override;
    void changed() override;
    bool remove() override;
    void pullVariable() override;
    void pushVariable() override;

private:
    Avm1ScriptHost& m_host;
    InstanceRef m_ref;
    std::shared_ptr<TextFieldState> m_state;
    ScaleRotationCache m_scaleRotation;
};

} // namespace velumo::engine::avm1
