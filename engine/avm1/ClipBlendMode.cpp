// MovieClip.blendMode: the mode's name. A store takes a name (exactly as written) or its number
// (1 to 14, taken modulo 256 after dropping the fraction); undefined and null give "normal";
// anything else leaves the mode as it is.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NativeAccessor.h"

#include <array>
#include <cmath>
#include <string_view>

namespace velumo::engine::avm1 {

namespace {

constexpr std::array<std::string_view, 14> kModeNames = {"normal", "layer", "multiply", "screen", "lighten", "darken",
    "difference", "add", "subtract", "invert", "alpha", "erase", "overlay", "hardlight"};

ScriptTimeline* timelineOf(Value value)
{
    Object* object = value.isObject() ? value.asObject() : nullptr;
    if (!object || object->kind() != ObjectKind::Clip)
        return nullptr;
    return static_cast<ClipObject*>(object)->timeline();
}

Value getBlendMode(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call.thisValue);
    if (!timeline)
        return Value();
    const int mode = timeline->blendMode();
    const std::string_view name = mode >= 1 && mode <= int(kModeNames.size()) ? kModeNames[mode - 1] : kModeNames[0];
    return Value::string(call.vm.heap().intern(name));
}

Value setBlendMode(NativeCall& call)
{
    ScriptTimeline* timeline = timelineOf(call.thisValue);
    if (!timeline)
        return Value();
    const Value value = call.arg(0);
    if (value.isNullish()) {
        timeline->setBlendMode(1);
    } else if (value.isString()) {
        const std::string_view name = value.asString()->view();
        for (std::size_t i = 0; i < kModeNames.size(); ++i) {
            if (kModeNames[i] == name)
                timeline->setBlendMode(int(i) + 1);
        }
    } else if (value.isNumber() && std::isfinite(value.asNumber())) {
        double wrapped = std::fmod(std::trunc(value.asNumber()), 256.0);
        if (wrapped < 0)
            wrapped += 256;
        const int mode = int(wrapped);
        if (mode >= 1 && mode <= int(kModeNames.size()))
            timeline->setBlendMode(mode);
    }
    return Value();
}

} // namespace

void installClipBlendMode(Interpreter& vm)
{
    defineAccessor(vm, vm.clipPrototype(), "blendMode", getBlendMode, setBlendMode, DontEnum | OnlySwf8Up);
}

} // namespace velumo::engine::avm1
