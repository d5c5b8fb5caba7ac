#pragma once

#include "engine/avm1/ScriptTimeline.h"

#include <string>

namespace velumo::engine {
class TextFieldState;
}

namespace velumo::engine::avm1 {

// What the interpreter needs of one edit text on the display side. The display side owns it;
// once the field is gone `alive()` turns false and the state is a detached copy.
class ScriptTextField {
public:
    virtual ~ScriptTextField() = default;

    virtual bool alive() const = 0;
    virtual TextFieldState& state() = 0;
    virtual ScriptTimeline* parent() = 0;
    virtual std::string name() const = 0;
    virtual void setName(const std::string& name) = 0;
    // The depth scripts see.
    virtual int depth() const = 0;
    // The display properties the field shares with clips (_x, _alpha, ...; _width and _height
    // resize the field).
    virtual double property(ClipProperty property) const = 0;
    virtual void setProperty(ClipProperty property, double value) = 0;
    // The state changed: what is drawn follows it.
    virtual void changed() = 0;
    // removeTextField: only fields made by scripts go.
    virtual bool remove() = 0;
    // The two-way binding with the field's variable: the field shows the variable's value, and
    // a script's change of the text sets the variable.
    virtual void pullVariable() { }
    virtual void pushVariable() { }
};

} // namespace velumo::engine::avm1
