// The event methods of clips (onLoad, onEnterFrame, ...), called by the display side.
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/Interpreter.h"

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

} // namespace velumo::engine::avm1
