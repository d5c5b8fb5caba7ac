#pragma once

#include "engine/avm1/Object.h"
#include "engine/avm1/ScriptTextField.h"

namespace velumo::engine::avm1 {

// A text field's script object (a TextField): the text properties are accessors of
// TextField.prototype; the display properties (_x, _width, ...) are read from the field here.
class TextFieldObject final : public Object {
public:
    TextFieldObject(Object* proto, ScriptTextField* field)
        : Object(proto)
        , m_field(field)
    {
    }

    // Null once the field is gone.
    ScriptTextField* field() const { return m_field && m_field->alive() ? m_field : nullptr; }
    void detach() { m_field = nullptr; }

    bool getSpecial(Interpreter& vm, const StringCell* key, Value& out) override;
    bool setSpecial(Interpreter& vm, const StringCell* key, Value value) override;

    // The object `value` is, when it is a live text field's.
    static TextFieldObject* from(Value value);

private:
    ScriptTextField* m_field;
};

} // namespace velumo::engine::avm1
