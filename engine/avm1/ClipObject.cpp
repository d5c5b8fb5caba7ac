#include "engine/avm1/ClipObject.h"
#include "engine/avm1/VideoObject.h"

#include "engine/avm1/Interpreter.h"
#include "engine/avm1/ScriptTextField.h"
#include "engine/avm1/SelectionFocus.h"
#include "engine/avm1/SoundBufferTime.h"

#include <array>
#include <cmath>

namespace velumo::engine::avm1 {

namespace {

constexpr std::array<std::string_view, kClipPropertyCount> kPropertyNames = {"_x", "_y", "_xscale", "_yscale",
    "_currentframe", "_totalframes", "_alpha", "_visible", "_width", "_height", "_rotation", "_target", "_framesloaded",
    "_name", "_droptarget", "_url", "_highquality", "_focusrect", "_soundbuftime", "_quality", "_xmouse", "_ymouse"};

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool readOnly(ClipProperty property)
{
    switch (property) {
    case ClipProperty::CurrentFrame:
    case ClipProperty::TotalFrames:
    case ClipProperty::Target:
    case ClipProperty::FramesLoaded:
    case ClipProperty::DropTarget:
    case ClipProperty::Url:
    case ClipProperty::XMouse:
    case ClipProperty::YMouse:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<ClipProperty> ClipObject::propertyNamed(std::string_view name)
{
    if (name.empty() || name[0] != '_')
        return std::nullopt;
    for (std::size_t i = 0; i < kPropertyNames.size(); ++i) {
        // Display property names ignore case in every version.
        if (equalsIgnoringCase(name, kPropertyNames[i]))
            return ClipProperty(i);
    }
    return std::nullopt;
}

std::string_view ClipObject::propertyName(ClipProperty property)
{
    return kPropertyNames[std::size_t(property)];
}

bool ClipObject::getSpecial(Interpreter& vm, const StringCell* key, Value& out)
{
    if (!m_timeline || !m_timeline->reachable())
        return false;
    std::string_view name = key->view();
    if (!name.empty() && name[0] == '_') {
        if (auto property = propertyNamed(name)) {
            switch (*property) {
            case ClipProperty::Target:
                out = vm.newString(vm.targetPath(*m_timeline, true));
                return true;
            case ClipProperty::Name:
                out = vm.newString(m_timeline->name());
                return true;
            case ClipProperty::Url:
                out = vm.newString(vm.host().movieUrl());
                return true;
            case ClipProperty::SoundBufTime:
                out = soundBufferTime(vm);
                return true;
            case ClipProperty::DropTarget:
                out = vm.newString(m_timeline->dropTarget());
                return true;
            case ClipProperty::Quality:
                out = vm.str("HIGH");
                return true;
            case ClipProperty::Visible:
                out = Value::boolean(m_timeline->property(*property) != 0);
                return true;
            case ClipProperty::CurrentFrame:
                out = Value::number(m_timeline->currentFrame() + 1);
                return true;
            case ClipProperty::TotalFrames:
                out = Value::number(m_timeline->frameCount());
                return true;
            case ClipProperty::FramesLoaded:
                out = Value::number(m_timeline->framesLoaded());
                return true;
            default:
                out = Value::number(m_timeline->property(*property));
                return true;
            }
        }
        if (key == vm.names().parent) {
            ScriptTimeline* parent = m_timeline->parent();
            out = parent ? Value::object(vm.clipObject(*parent)) : Value();
            return true;
        }
        if (key == vm.names().root) {
            ScriptTimeline* root = m_timeline;
            while (root->parent())
                root = root->parent();
            out = Value::object(vm.clipObject(*root));
            return true;
        }
    }
    if (findOwn(key))
        return false;
    if (ScriptTimeline* child = m_timeline->child(name, vm.heap().caseSensitive())) {
        out = Value::object(vm.clipObject(*child));
        return true;
    }
    if (auto surface = m_timeline->video(name, vm.heap().caseSensitive())) {
        out = videoObjectFor(vm, std::move(surface));
        return true;
    }
    // Edit texts and buttons are objects from SWF 6 on.
    if (vm.swfVersion() >= 6) {
        if (Object* button = m_timeline->button(name, vm.heap().caseSensitive())) {
            out = Value::object(button);
            return true;
        }
        if (ScriptTextField* field = m_timeline->textField(name, vm.heap().caseSensitive())) {
            if (Object* object = vm.host().textFieldObject(*field)) {
                out = Value::object(object);
                return true;
            }
        }
    }
    // A named shape has no object of its own: its name reads as the clip that holds it.
    if (m_timeline->hasPlainChild(name, vm.heap().caseSensitive())) {
        out = Value::object(this);
        return true;
    }
    return false;
}

bool ClipObject::setSpecial(Interpreter& vm, const StringCell* key, Value value)
{
    if (!m_timeline || !m_timeline->reachable())
        return false;
    std::string_view name = key->view();
    if (name.empty() || name[0] != '_')
        return false;
    auto property = propertyNamed(name);
    if (!property)
        return false;
    if (readOnly(*property))
        return true;
    switch (*property) {
    case ClipProperty::Name:
        m_timeline->setName(vm.toStdString(value));
        m_path = vm.targetPath(*m_timeline, false);
        return true;
    case ClipProperty::Quality:
    case ClipProperty::HighQuality:
    case ClipProperty::FocusRect:
        vm.stub("MovieClip", name);
        return true;
    case ClipProperty::SoundBufTime:
        setSoundBufferTime(vm, value);
        return true;
    default: {
        // _visible too takes a number; undefined, null and a value that is no number leave the
        // property as it is, whatever the movie's version makes of them elsewhere.
        double number = vm.toNumber(value);
        if (!value.isNullish() && !std::isnan(number))
            m_timeline->setProperty(*property, number);
        if (*property == ClipProperty::Visible && !m_timeline->property(*property))
            focusHidden(vm, this);
        return true;
    }
    }
}

void ClipObject::specialNames(Interpreter& vm, std::vector<const StringCell*>& out)
{
    if (!m_timeline || !m_timeline->reachable())
        return;
    for (const auto& name : m_timeline->childNames())
        out.push_back(vm.heap().intern(name));
}

} // namespace velumo::engine::avm1
