// MovieClip: the timeline methods of MovieClip.prototype.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/IntegerCast.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/SelectionFocus.h"
#include "engine/avm1/TextFieldObject.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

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
    Value frame = call.arg(0);
    if (frame.isString()) {
        // "path:frame" names another timeline, as in GotoFrame2.
        std::string_view text = frame.asString()->view();
        const std::size_t colon = text.rfind(':');
        if (colon != std::string_view::npos) {
            timeline = call.vm.resolveTarget(text.substr(0, colon), timeline);
            frame = call.vm.newString(std::string(text.substr(colon + 1)));
            if (!timeline)
                return;
        }
    }
    if (auto number = call.vm.frameNumber(frame, *timeline))
        timeline->gotoFrame(*number, play);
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
        removeKeepingFocus(call.vm, *timeline, call.vm.clipObject(*timeline));
    else if (TextFieldObject* field = TextFieldObject::from(call.thisValue); field && field->field())
        // Called on a text field (removeMovieClip.apply(field)): it goes as removeTextField
        // takes it.
        field->field()->remove();
    return Value();
}

// A depth argument: NaN and non-numbers are refused.
std::optional<int> depthArg(NativeCall& call, std::size_t index)
{
    if (index >= call.args.size())
        return std::nullopt;
    const double depth = call.vm.toNumber(call.arg(index));
    if (!std::isfinite(depth))
        return std::nullopt;
    return clampToInt(depth);
}

// The properties of an initObject go onto a new clip before its first frame runs.
Value madeClip(NativeCall& call, ScriptTimeline* made, std::size_t initIndex)
{
    if (!made)
        return Value();
    ClipObject* clip = call.vm.clipObject(*made);
    Value init = call.arg(initIndex);
    if (init.isObject()) {
        for (const StringCell* name : call.vm.enumerableNames(init.asObject()))
            call.vm.setMember(Value::object(clip), name, call.vm.getMember(init, name));
    }
    return Value::object(clip);
}

Value duplicateMovieClip(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    auto depth = depthArg(call, 1);
    if (!timeline || !depth)
        return Value();
    ScriptTimeline* copy = timeline->duplicate(call.vm.toString(call.arg(0))->view(), *depth);
    return madeClip(call, copy, 2);
}

Value attachMovie(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    auto depth = depthArg(call, 2);
    if (!timeline || !depth)
        return Value();
    ScriptTimeline* made
        = timeline->attachMovie(call.vm.toString(call.arg(0))->view(), call.vm.toString(call.arg(1))->view(), *depth);
    return madeClip(call, made, 3);
}

Value createEmptyMovieClip(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    auto depth = depthArg(call, 1);
    if (!timeline || !depth)
        return Value();
    return madeClip(call, timeline->createEmptyClip(call.vm.toString(call.arg(0))->view(), *depth), 99);
}

Value swapDepths(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    if (!timeline || call.args.empty())
        return Value();
    Value target = call.arg(0);
    if (target.isObject() && target.asObject()->kind() == ObjectKind::Clip) {
        // Another clip: the two trade places, when they share a parent.
        ScriptTimeline* other = static_cast<ClipObject*>(target.asObject())->timeline();
        if (other && other != timeline && other->parent() == timeline->parent())
            timeline->swapDepths(other->depth());
        return Value();
    }
    // A text field of the same parent trades places the same way.
    if (TextFieldObject* object = TextFieldObject::from(target)) {
        if (object->field() && object->field()->parent() == timeline->parent())
            timeline->swapDepths(object->field()->depth());
        return Value();
    }
    if (auto depth = depthArg(call, 0))
        timeline->swapDepths(*depth);
    return Value();
}

Value getInstanceAtDepth(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    auto depth = depthArg(call, 0);
    if (!timeline || !depth)
        return Value();
    bool found = false;
    ScriptTimeline* at = timeline->instanceAtDepth(*depth, found);
    if (at)
        return Value::object(call.vm.clipObject(*at));
    // Edit texts are objects from SWF 6 on.
    if (found && call.vm.swfVersion() >= 6) {
        if (ScriptTextField* field = timeline->textFieldAtDepth(*depth)) {
            if (Object* object = call.vm.host().textFieldObject(*field))
                return Value::object(object);
        }
    }
    // A shape or static text has no object of its own: the clip that holds it answers.
    return found ? call.thisValue : Value();
}

Value getNextHighestDepth(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    return timeline ? Value::number(timeline->nextHighestDepth()) : Value();
}

// getBounds and getRect: {xMin, xMax, yMin, yMax} in the coordinates of the clip given, or the
// clip's own. A clip that draws nothing answers with the reference's empty-rectangle figure.
Value getBounds(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    if (!timeline)
        return Value();
    ScriptTimeline* space = timeline;
    if (!call.args.empty()) {
        Value target = call.arg(0);
        space = nullptr;
        if (target.isObject() && target.asObject()->kind() == ObjectKind::Clip)
            space = static_cast<ClipObject*>(target.asObject())->timeline();
        else if (target.isString())
            space = call.vm.resolveTarget(call.vm.toString(target)->view(), timeline);
        if (!space)
            return Value();
    }
    constexpr double kNone = 6710886.35;
    auto box = timeline->bounds(space);
    ScriptTimeline::Bounds b = box.value_or(ScriptTimeline::Bounds{kNone, kNone, kNone, kNone});
    Object* result = call.vm.newObject();
    Value self = Value::object(result);
    call.vm.setMember(self, "xMin", Value::number(b.xMin));
    call.vm.setMember(self, "xMax", Value::number(b.xMax));
    call.vm.setMember(self, "yMin", Value::number(b.yMin));
    call.vm.setMember(self, "yMax", Value::number(b.yMax));
    return self;
}

// localToGlobal and globalToLocal change the x and y of the object given in place.
void convertPoint(NativeCall& call, bool toGlobal)
{
    ScriptTimeline* timeline = timelineOf(call);
    Value point = call.arg(0);
    if (!timeline || !point.isObject())
        return;
    // Both must be the object's own numbers; inherited ones leave it as it is.
    if (!call.vm.findVisible(point.asObject(), call.vm.heap().intern("x"))
        || !call.vm.findVisible(point.asObject(), call.vm.heap().intern("y")))
        return;
    Value xValue = call.vm.getMember(point, "x");
    Value yValue = call.vm.getMember(point, "y");
    if (!xValue.isNumber() || !yValue.isNumber())
        return;
    double x = xValue.asNumber();
    double y = yValue.asNumber();
    if (toGlobal)
        timeline->localToGlobal(x, y);
    else
        timeline->globalToLocal(x, y);
    call.vm.setMember(point, "x", Value::number(x));
    call.vm.setMember(point, "y", Value::number(y));
}

Value localToGlobal(NativeCall& call)
{
    convertPoint(call, true);
    return Value();
}

Value globalToLocal(NativeCall& call)
{
    convertPoint(call, false);
    return Value();
}

// hitTest(x, y, shapeFlag) with stage coordinates, or hitTest(target) of two bounding boxes.
Value hitTest(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    if (!timeline || call.args.empty())
        return Value::boolean(false);
    if (call.args.size() >= 2) {
        const double x = call.vm.toNumber(call.arg(0));
        const double y = call.vm.toNumber(call.arg(1));
        if (!std::isfinite(x) || !std::isfinite(y))
            return Value::boolean(false);
        return Value::boolean(timeline->hitTestPoint(x, y, call.vm.toBoolean(call.arg(2))));
    }
    Value target = call.arg(0);
    ScriptTimeline* other = nullptr;
    if (target.isObject() && target.asObject()->kind() == ObjectKind::Clip)
        other = static_cast<ClipObject*>(target.asObject())->timeline();
    else
        other = call.vm.resolveTarget(call.vm.toString(target)->view(), timeline);
    if (!other)
        return Value::boolean(false);
    auto a = timeline->bounds(call.vm.host().level(0));
    auto b = other->bounds(call.vm.host().level(0));
    if (!a || !b)
        return Value::boolean(false);
    return Value::boolean(a->xMin <= b->xMax && b->xMin <= a->xMax && a->yMin <= b->yMax && b->yMin <= a->yMax);
}

Value bytesLoaded(NativeCall& call)
{
    // The whole movie is loaded at once: loaded and total are the header's length.
    ScriptTimeline* timeline = timelineOf(call);
    return timeline ? Value::number(timeline->movieBytes()) : Value();
}

Value swfVersion(NativeCall& call)
{
    return timelineOf(call) ? Value::number(call.vm.swfVersion()) : Value();
}

Value getDepth(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call);
    return timeline ? Value::number(timeline->depth()) : Value();
}

// --- The drawing API -------------------------------------------------------------------------

void drawCommand(NativeCall& call, const DrawCommand& command)
{
    if (ScriptTimeline* timeline = timelineOf(call))
        timeline->draw(command);
}

// Numbers of the arguments from `first` on; false when one is missing or not a number.
bool numberArgs(NativeCall& call, std::size_t first, std::size_t count, double* out)
{
    if (call.args.size() < first + count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = call.vm.toNumber(call.arg(first + i));
        if (!std::isfinite(out[i]))
            return false;
    }
    return true;
}

Value moveTo(NativeCall& call)
{
    double xy[2];
    if (numberArgs(call, 0, 2, xy))
        drawCommand(call, DrawCommand{DrawCommand::Kind::MoveTo, xy[0], xy[1]});
    return Value();
}

Value lineTo(NativeCall& call)
{
    double xy[2];
    if (numberArgs(call, 0, 2, xy))
        drawCommand(call, DrawCommand{DrawCommand::Kind::LineTo, xy[0], xy[1]});
    return Value();
}

Value curveTo(NativeCall& call)
{
    double v[4];
    if (numberArgs(call, 0, 4, v))
        drawCommand(call, DrawCommand{DrawCommand::Kind::CurveTo, v[2], v[3], v[0], v[1]});
    return Value();
}

// A colour argument: its low 24 bits.
std::uint32_t rgbArg(NativeCall& call, std::size_t index)
{
    return std::uint32_t(call.vm.toInt32(call.arg(index))) & 0xffffff;
}

double alphaArg(NativeCall& call, std::size_t index)
{
    if (index >= call.args.size() || call.arg(index).isUndefined())
        return 100;
    const double alpha = call.vm.toNumber(call.arg(index));
    return std::isfinite(alpha) ? std::clamp(alpha, 0.0, 100.0) : 0;
}

Value lineStyle(NativeCall& call)
{
    // lineStyle() or lineStyle(undefined): no more lines.
    if (call.args.empty() || call.arg(0).isUndefined()) {
        drawCommand(call, DrawCommand{DrawCommand::Kind::NoLine});
        return Value();
    }
    DrawCommand command{DrawCommand::Kind::LineStyle};
    const double thickness = call.vm.toNumber(call.arg(0));
    command.thickness = std::isfinite(thickness) ? thickness : 0;
    command.rgb = rgbArg(call, 1);
    command.alpha = alphaArg(call, 2);
    // lineStyle(thickness, rgb, alpha, pixelHinting, noScale, capsStyle, jointStyle, miterLimit)
    if (call.args.size() > 5 && !call.arg(5).isUndefined())
        command.caps = call.vm.toStdString(call.arg(5));
    if (call.args.size() > 6 && !call.arg(6).isUndefined())
        command.joints = call.vm.toStdString(call.arg(6));
    if (call.args.size() > 7) {
        const double limit = call.vm.toNumber(call.arg(7));
        if (std::isfinite(limit))
            command.miterLimit = std::clamp(limit, 1.0, 255.0);
    }
    drawCommand(call, command);
    return Value();
}

Value beginFill(NativeCall& call)
{
    // beginFill() with no colour fills nothing.
    if (call.args.empty() || call.arg(0).isUndefined()) {
        drawCommand(call, DrawCommand{DrawCommand::Kind::EndFill});
        return Value();
    }
    DrawCommand command{DrawCommand::Kind::BeginFill};
    command.rgb = rgbArg(call, 0);
    command.alpha = alphaArg(call, 1);
    drawCommand(call, command);
    return Value();
}

// beginGradientFill(type, colors, alphas, ratios, matrix): matrix as {a, b, d, e, g, h} (the
// unit gradient to pixels) or {matrixType: "box", x, y, w, h, r}.
Value beginGradientFill(NativeCall& call)
{
    Interpreter& vm = call.vm;
    if (call.args.size() < 5 || !call.arg(1).isObject() || !call.arg(2).isObject() || !call.arg(3).isObject()
        || !call.arg(4).isObject())
        return Value();
    const std::string type = vm.toStdString(call.arg(0));
    if (type != "linear" && type != "radial")
        return Value();
    DrawCommand command{DrawCommand::Kind::BeginGradientFill};
    command.radial = type == "radial";
    const int count = clampToInt(vm.toNumber(vm.getMember(call.arg(1), "length")));
    // The reference takes at most 15 stops.
    for (int i = 0; i < std::min(count, 15); ++i) {
        const std::string index = std::to_string(i);
        DrawCommand::Stop stop;
        stop.rgb = std::uint32_t(vm.toInt32(vm.getMember(call.arg(1), index))) & 0xffffff;
        const double alpha = vm.toNumber(vm.getMember(call.arg(2), index));
        stop.alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 100.0) : 0;
        const double ratio = vm.toNumber(vm.getMember(call.arg(3), index));
        stop.ratio = std::isfinite(ratio) ? ratio : 0;
        command.stops.push_back(stop);
    }
    if (command.stops.empty())
        return Value();
    Value matrix = call.arg(4);
    auto number = [&](std::string_view name) {
        const double value = vm.toNumber(vm.getMember(matrix, name));
        return std::isfinite(value) ? value : 0.0;
    };
    constexpr double kSquare = 1638.4; // the gradient square in pixels
    if (!vm.getMember(matrix, "tx").isUndefined()) {
        // A flash.geom.Matrix: from the gradient square to pixels already.
        command.matrix = {number("a"), number("b"), number("c"), number("d"), number("tx"), number("ty")};
    } else if (vm.toStdString(vm.getMember(matrix, "matrixType")) == "box") {
        const double w = number("w"), h = number("h"), r = number("r");
        command.matrix = {std::cos(r) * w / kSquare, std::sin(r) * h / kSquare, -std::sin(r) * w / kSquare,
            std::cos(r) * h / kSquare, number("x") + w / 2, number("y") + h / 2};
    } else {
        command.matrix = {number("a") / kSquare, number("b") / kSquare, number("d") / kSquare, number("e") / kSquare,
            number("g"), number("h")};
    }
    // spreadMethod, interpolationMethod, focalPointRatio
    if (call.args.size() > 5)
        command.spread = vm.toStdString(call.arg(5));
    if (call.args.size() > 6)
        command.linearRgb = vm.toStdString(call.arg(6)) == "linearRGB";
    if (call.args.size() > 7) {
        const double focal = vm.toNumber(call.arg(7));
        command.focalPoint = std::isfinite(focal) ? std::clamp(focal, -1.0, 1.0) : 0;
    }
    drawCommand(call, command);
    return Value();
}

Value endFill(NativeCall& call)
{
    drawCommand(call, DrawCommand{DrawCommand::Kind::EndFill});
    return Value();
}

Value clear(NativeCall& call)
{
    drawCommand(call, DrawCommand{DrawCommand::Kind::Clear});
    return Value();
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
    vm.defineMethod(proto, "attachMovie", attachMovie);
    vm.defineMethod(proto, "createEmptyMovieClip", createEmptyMovieClip);
    vm.defineMethod(proto, "swapDepths", swapDepths);
    vm.defineMethod(proto, "getInstanceAtDepth", getInstanceAtDepth);
    vm.defineMethod(proto, "getNextHighestDepth", getNextHighestDepth);
    vm.defineMethod(proto, "getBounds", getBounds);
    vm.defineMethod(proto, "getRect", getBounds);
    vm.defineMethod(proto, "localToGlobal", localToGlobal);
    vm.defineMethod(proto, "globalToLocal", globalToLocal);
    vm.defineMethod(proto, "hitTest", hitTest);
    vm.defineMethod(proto, "moveTo", moveTo);
    vm.defineMethod(proto, "lineTo", lineTo);
    vm.defineMethod(proto, "curveTo", curveTo);
    vm.defineMethod(proto, "lineStyle", lineStyle);
    vm.defineMethod(proto, "beginFill", beginFill);
    vm.defineMethod(proto, "beginGradientFill", beginGradientFill);
    vm.defineMethod(proto, "endFill", endFill);
    vm.defineMethod(proto, "clear", clear);
    vm.defineMethod(proto, "getBytesLoaded", bytesLoaded);
    vm.defineMethod(proto, "getBytesTotal", bytesLoaded);
    vm.defineMethod(proto, "getSWFVersion", swfVersion);
    vm.defineMethod(proto, "createTextField", createTextField);
    vm.defineMethod(proto, "getTextSnapshot", getTextSnapshot);
}

} // namespace velumo::engine::avm1
