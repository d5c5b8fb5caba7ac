#include "engine/avm1/TextFieldObject.h"

#include "engine/avm1/ClipObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/SelectionFocus.h"

#include <cmath>

namespace velumo::engine::avm1 {

TextFieldObject* TextFieldObject::from(Value value)
{
    if (!value.isObject())
        return nullptr;
    return dynamic_cast<TextFieldObject*>(value.asObject());
}

bool TextFieldObject::getSpecial(Interpreter& vm, const StringCell* key, Value& out)
{
    ScriptTextField* self = field();
    if (!self)
        return false;
    std::string_view name = key->view();
    if (name.empty() || name[0] != '_')
        return false;
    if (auto property = ClipObject::propertyNamed(name)) {
        switch (*property) {
        case ClipProperty::Name:
            out = vm.newString(self->name());
            return true;
        case ClipProperty::Target: {
            ScriptTimeline* parent = self->parent();
            std::string path = parent ? vm.targetPath(*parent, true) : std::string();
            if (path != "/")
                path += "/";
            out = vm.newString(path + self->name());
            return true;
        }
        case ClipProperty::Url:
            out = vm.newString(vm.host().movieUrl());
            return true;
        case ClipProperty::Quality:
            out = vm.str("HIGH");
            return true;
        case ClipProperty::DropTarget:
        case ClipProperty::CurrentFrame:
        case ClipProperty::TotalFrames:
        case ClipProperty::FramesLoaded:
            // Clip-only properties: a field has none.
            out = Value();
            return true;
        case ClipProperty::Visible:
            out = Value::boolean(self->property(*property) != 0);
            return true;
        default:
            out = Value::number(self->property(*property));
            return true;
        }
    }
    if (key == vm.names().parent) {
        ScriptTimeline* parent = self->parent();
        out = parent ? Value::object(vm.clipObject(*parent)) : Value();
        return true;
    }
    return false;
}

bool TextFieldObject::setSpecial(Interpreter& vm, const StringCell* key, Value value)
{
    ScriptTextField* self = field();
    if (!self)
        return false;
    std::string_view name = key->view();
    if (name.empty() || name[0] != '_')
        return false;
    auto property = ClipObject::propertyNamed(name);
    if (!property)
        return false;
    switch (*property) {
    case ClipProperty::Name:
        self->setName(vm.toStdString(value));
        return true;
    case ClipProperty::Target:
    case ClipProperty::Url:
    case ClipProperty::DropTarget:
    case ClipProperty::CurrentFrame:
    case ClipProperty::TotalFrames:
    case ClipProperty::FramesLoaded:
    case ClipProperty::XMouse:
    case ClipProperty::YMouse:
    case ClipProperty::Quality:
    case ClipProperty::HighQuality:
    case ClipProperty::FocusRect:
    case ClipProperty::SoundBufTime:
        return true;
    default: {
        // _visible too takes a number, and what is none changes nothing, as on a clip.
        const double number = vm.toNumber(value);
        if (!value.isNullish() && !std::isnan(number))
            self->setProperty(*property, number);
        // A hidden field loses the focus.
        if (*property == ClipProperty::Visible && !self->property(*property))
            focusHidden(vm, this);
        return true;
    }
    }
}

} // namespace velumo::engine::avm1
