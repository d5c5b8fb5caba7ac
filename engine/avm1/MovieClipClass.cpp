// MovieClip: the timeline methods of MovieClip.prototype.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/IntegerCast.h"
#include "engine/avm1/Interpreter.h"

#include <cmath>

namespace velumo::engine::avm1 {

namespace {

ScriptTimeline* timelineOf(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self || self->kind() != ObjectKind::Clip)
        return nullptr;
    return static_cast<ClipObject*>(self)->timeline();
}

// A frame number (1-based) or label.
void gotoFrame(NativeCall& call, bool play)
{
    ScriptTimeline* timeline = timelineOf(call);
    if (!timeline || call.args.empty())
        return;
    if (auto frame = call.vm.frameNumber(call.arg(0), *timeline))
        timeline->gotoFrame(*frame, play);
}

Value play(NativeCall& call)
{
    if (ScriptTimeline* timeline = timelineOf(call))
        timeline->setPlaying(true);
    return Value();
}

Value stop(NativeCall& call)
{
    if (ScriptTimeline* timeline = timelineOf(call))
        timeline->setPlaying(false);
    return Value();
}

Value gotoAndPlay(NativeCall& call)
{
    gotoFrame(call, true);
    return Value();
}

Value gotoAndStop(NativeCall& call)
{
    gotoFrame(call, false);
    return Value();
}

Value nextFrame(NativeCall& call)
{
    if (ScriptTimeline* timeline = timelineOf(call))
        timeline->gotoFrame(timeline->currentFrame() + 1, false);
    return Value();
}

Value prevFrame(NativeCall& call)
{
    if (ScriptTimeline* timeline = timelineOf(call); timeline && timeline->currentFrame() > 0)
        timeline->gotoFrame(timeline->currentFrame() - 1, false);
    return Value();
}

Value removeMovieClip(NativeCall& call)
{
    if (ScriptTimeline* timeline = timelineOf(call))
        timeline->remove();
    return Value();
}

Value duplicateMovieClip(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    if (!timeline)
        return Value();
    ScriptTimeline* copy
        = timeline->duplicate(call.vm.toString(call.arg(0))->view(), clampToInt(call.vm.toNumber(call.arg(1))));
    return copy ? Value::object(call.vm.clipObject(*copy)) : Value();
}

Value bytesLoaded(NativeCall& call)
{
    // The whole movie is loaded at once; the size is not known here.
    return timelineOf(call) ? Value::number(0) : Value();
}

Value getDepth(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    return timeline ? Value::number(timeline->depth()) : Value();
}

Value movieClipConstructor(NativeCall& call)
{
    return call.thisValue;
}

} // namespace

void installMovieClipClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.clipPrototype();
    FunctionObject* constructor = vm.newNative(movieClipConstructor, proto);
    vm.defineValue(global, "MovieClip", Value::object(constructor));
    vm.defineMethod(proto, "play", play);
    vm.defineMethod(proto, "stop", stop);
    vm.defineMethod(proto, "gotoAndPlay", gotoAndPlay);
    vm.defineMethod(proto, "gotoAndStop", gotoAndStop);
    vm.defineMethod(proto, "nextFrame", nextFrame);
    vm.defineMethod(proto, "prevFrame", prevFrame);
    vm.defineMethod(proto, "removeMovieClip", removeMovieClip);
    vm.defineMethod(proto, "duplicateMovieClip", duplicateMovieClip);
    vm.defineMethod(proto, "getDepth", getDepth);
    vm.defineMethod(proto, "getBytesLoaded", bytesLoaded);
    vm.defineMethod(proto, "getBytesTotal", bytesLoaded);
    vm.defineMethod(proto, "createTextField", createTextField);
    vm.defineMethod(proto, "getTextSnapshot", getTextSnapshot);
}

} // namespace velumo::engine::avm1
