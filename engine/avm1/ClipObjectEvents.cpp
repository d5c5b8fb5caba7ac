// The event methods of clips (onLoad, onEnterFrame, ...), called by the display side.
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/Interpreter.h"

#include <cctype>
#include <string>

namespace velumo::engine::avm1 {

void Interpreter::callClipMethod(ScriptTimeline& timeline, std::string_view name)
{
    ClipObject* clip = clipObject(timeline);
    // The method is looked up as a member (a class's prototype may give it), never through
    // __resolve.
    Value method = getMember(Value::object(clip), m_heap.intern(name), false);
    if (!method.isObject() || method.asObject()->kind() != ObjectKind::Function)
        return;
    const bool outermost = m_activations.empty();
    if (outermost)
        beginOutermost();
    else if (m_abortRequested)
        return;
    call(method, Value::object(clip), {});
    // An exception nothing caught ends this handler only.
    m_throwing = false;
    m_thrown = Value();
    if (outermost)
        m_scratch.clear();
}

bool Interpreter::hasClipMethod(ScriptTimeline* timeline, std::string_view name)
{
    Object* at = m_clipProto;
    if (timeline) {
        auto it = m_clips.find(timeline);
        if (it != m_clips.end())
            at = it->second;
    }
    const StringCell* key = m_heap.keyOf(name);
    // A chain that loops is cut where it would.
    for (int left = 256; at && left > 0; --left, at = at->proto()) {
        if (const Property* found = at->findOwn(key))
            return found->isVirtual() || !found->value.isUndefined();
    }
    return false;
}

namespace {

std::string lowerCase(std::string_view text)
{
    std::string key(text);
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

void Interpreter::registerClipClass(std::string_view linkage, Object* constructor)
{
    if (constructor)
        m_clipClasses[lowerCase(linkage)] = constructor;
    else
        m_clipClasses.erase(lowerCase(linkage));
}

Object* Interpreter::clipClass(std::string_view linkage) const
{
    auto it = m_clipClasses.find(lowerCase(linkage));
    return it == m_clipClasses.end() ? nullptr : it->second;
}

void Interpreter::applyClipClass(ScriptTimeline& timeline, Object* constructor)
{
    Value prototype = getMember(Value::object(constructor), m_names.prototype, false);
    if (prototype.isObject())
        clipObject(timeline)->setProto(prototype.asObject());
}

void Interpreter::constructClip(ScriptTimeline& timeline, Object* constructor)
{
    ClipObject* clip = clipObject(timeline);
    const bool outermost = m_activations.empty();
    if (outermost)
        beginOutermost();
    else if (m_abortRequested)
        return;
    // As `new` does for a fresh object: the clip knows its constructor, whose super is the
    // class's prototype.
    clip->putOwn(m_names.constructorOld, m_names.constructorOld, Value::object(constructor), DontEnum);
    if (m_version <= 6)
        clip->putOwn(m_names.constructor, m_names.constructor, Value::object(constructor), DontEnum);
    if (constructor->kind() == ObjectKind::Function)
        invoke(static_cast<FunctionObject*>(constructor), Value::object(clip), {}, nullptr, true);
    m_throwing = false;
    m_thrown = Value();
    if (outermost)
        m_scratch.clear();
}

} // namespace velumo::engine::avm1
