#include "engine/avm1/ButtonObject.h"

#include "engine/avm1/Avm1ScriptHost.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/SelectionFocus.h"
#include "engine/avm1/SharedDisplayProperties.h"
#include "engine/core/ButtonInstance.h"
#include "engine/core/InstanceGeometry.h"
#include "engine/core/SpriteInstance.h"

#include <cmath>

namespace velumo::engine::avm1 {

namespace {

constexpr double kTwips = 20.0;

} // namespace

ButtonObject::ButtonObject(Object* proto, Avm1ScriptHost& host, ButtonInstance& button)
    : Object(proto)
    , m_host(host)
    , m_ref(button.ref())
{
}

ButtonInstance* ButtonObject::button() const
{
    DisplayObject* object = m_ref.get();
    return object && m_host.reachable(*object) ? static_cast<ButtonInstance*>(object) : nullptr;
}

ScriptTimeline* ButtonObject::parent() const
{
    ButtonInstance* self = button();
    DisplayObject* up = self ? self->parent() : nullptr;
    if (!up || up->kind() != DisplayKind::Sprite)
        return nullptr;
    return m_host.timelineFor(static_cast<SpriteInstance&>(*up));
}

std::string ButtonObject::name() const
{
    ButtonInstance* self = button();
    return self ? self->properties().name : std::string();
}

std::string ButtonObject::path(Interpreter& vm, bool slashes) const
{
    ScriptTimeline* up = parent();
    if (!up)
        return name();
    std::string base = vm.targetPath(*up, slashes);
    if (!slashes)
        return base + "." + name();
    return (base == "/" ? base : base + "/") + name();
}

ButtonObject* ButtonObject::from(Value value)
{
    return value.isObject() ? dynamic_cast<ButtonObject*>(value.asObject()) : nullptr;
}

double ButtonObject::property(ClipProperty property) const
{
    ButtonInstance* self = button();
    if (!self)
        return 0;
    const DisplayProperties& p = self->properties();
    const Matrix& m = p.matrix;
    if (std::optional<double> shared = readSharedProperty(p, m_scaleRotation, property))
        return *shared;
    switch (property) {
    // What the button shows, in its parent's coordinates, each edge at a whole twip, as a clip's.
    case ClipProperty::Width:
    case ClipProperty::Height: {
        auto box = contentBounds(*self, m.toQTransform());
        if (!box)
            return 0;
        if (property == ClipProperty::Width)
            return (std::round(box->right()) - std::round(box->left())) / kTwips;
        return (std::round(box->bottom()) - std::round(box->top())) / kTwips;
    }
    case ClipProperty::HighQuality:
        return 1;
    case ClipProperty::SoundBufTime:
        return 5;
    default:
        return 0;
    }
}

bool ButtonObject::getSpecial(Interpreter& vm, const StringCell* key, Value& out)
{
    if (!button())
        return false;
    std::string_view name = key->view();
    if (name.empty() || name[0] != '_')
        return false;
    if (key == vm.names().parent) {
        ScriptTimeline* up = parent();
        out = up ? Value::object(vm.clipObject(*up)) : Value();
        return true;
    }
    auto property = ClipObject::propertyNamed(name);
    if (!property)
        return false;
    switch (*property) {
    case ClipProperty::Name:
        out = vm.newString(this->name());
        return true;
    case ClipProperty::Target:
        out = vm.newString(path(vm, true));
        return true;
    case ClipProperty::Url:
        out = vm.newString(vm.host().movieUrl());
        return true;
    case ClipProperty::Quality:
        out = vm.str("HIGH");
        return true;
    // What scripts set is kept as a member; unset it is null: the stage's setting applies.
    case ClipProperty::FocusRect:
        return false;
    case ClipProperty::DropTarget:
    case ClipProperty::CurrentFrame:
    case ClipProperty::TotalFrames:
    case ClipProperty::FramesLoaded:
    case ClipProperty::XMouse:
    case ClipProperty::YMouse:
        // Clip-only properties: a button has none.
        out = Value();
        return true;
    case ClipProperty::Visible:
        out = Value::boolean(this->property(*property) != 0);
        return true;
    default:
        out = Value::number(this->property(*property));
        return true;
    }
}

bool ButtonObject::setSpecial(Interpreter& vm, const StringCell* key, Value value)
{
    ButtonInstance* self = button();
    if (!self)
        return false;
    std::string_view name = key->view();
    // `enabled` is kept as a member too; the button answers the mouse only while it is true.
    if (key == vm.heap().keyOf("enabled")) {
        self->setEnabled(vm.toBoolean(value));
        return false;
    }
    if (name.empty() || name[0] != '_')
        return false;
    auto property = ClipObject::propertyNamed(name);
    if (!property)
        return false;
    switch (*property) {
    case ClipProperty::Name:
        self->properties().name = vm.toStdString(value);
        return true;
    case ClipProperty::FocusRect:
        return false;
    case ClipProperty::X:
    case ClipProperty::Y:
    case ClipProperty::XScale:
    case ClipProperty::YScale:
    case ClipProperty::Rotation:
    case ClipProperty::Alpha:
    case ClipProperty::Visible: {
        // What is no number changes nothing, as on a clip.
        const double number = vm.toNumber(value);
        if (value.isNullish() || std::isnan(number))
            return true;
        writeSharedProperty(self->properties(), m_scaleRotation, *property, number);
        m_host.displayChanged();
        if (*property == ClipProperty::Visible && !self->properties().visible)
            focusHidden(vm, this);
        return true;
    }
    default:
        return true;
    }
}

} // namespace velumo::engine::avm1
