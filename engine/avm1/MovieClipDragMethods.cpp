// MovieClip.prototype.startDrag and stopDrag.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

namespace {

ScriptTimeline* timelineOf(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self || self->kind() != ObjectKind::Clip)
        return nullptr;
    return static_cast<ClipObject*>(self)->timeline();
}

// startDrag(lockCenter, left, top, right, bottom): the rectangle counts when all four are given.
Value startDrag(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    if (!timeline)
        return Value();
    std::optional<ScriptTimeline::Bounds> bounds;
    if (call.args.size() >= 5) {
        bounds = ScriptTimeline::Bounds{call.vm.toNumber(call.arg(1)), call.vm.toNumber(call.arg(2)),
            call.vm.toNumber(call.arg(3)), call.vm.toNumber(call.arg(4))};
    }
    timeline->startDrag(call.vm.toBoolean(call.arg(0)), bounds);
    return Value();
}

Value stopDrag(NativeCall& call)
{
    if (ScriptTimeline* timeline = timelineOf(call))
        timeline->stopDrag();
    return Value();
}

} // namespace

void installMovieClipDragMethods(Interpreter& vm)
{
    Object* proto = vm.clipPrototype();
    vm.defineMethod(proto, "startDrag", startDrag);
    vm.defineMethod(proto, "stopDrag", stopDrag);
}

} // namespace velumo::engine::avm1
