// The global functions and constants: isNaN, parseInt, timers, ASSetPropFlags, getVersion...
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ConversionBridge.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/IntegerCast.h"
#include "engine/avm1/Interpreter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velumo::engine::avm1 {

namespace {

bool isFunction(Value value)
{
    return value.isObject() && value.asObject()->kind() == ObjectKind::Function;
}

Value isNaNFunction(NativeCall& call)
{
    // isNaN() without an argument is true in every version.
    if (call.args.empty())
        return Value::boolean(true);
    return Value::boolean(std::isnan(call.vm.toNumber(call.arg(0))));
}

Value isFiniteFunction(NativeCall& call)
{
    // isFinite() without an argument is false in every version (undefined is 0 before SWF 7).
    if (call.args.empty())
        return Value::boolean(false);
    return Value::boolean(std::isfinite(call.vm.toNumber(call.arg(0))));
}

Value parseIntFunction(NativeCall& call)
{
    if (call.args.empty())
        return Value();
    std::optional<double> radix;
    if (call.args.size() > 1)
        radix = call.vm.toNumber(call.arg(1));
    return Value::number(ConversionBridge::parseInt(call.vm.toString(call.arg(0))->view(), radix));
}

Value parseFloatFunction(NativeCall& call)
{
    if (call.args.empty())
        return Value();
    return Value::number(ConversionBridge::parseFloat(call.vm.toString(call.arg(0))->view()));
}

Value escapeFunction(NativeCall& call)
{
    return call.vm.newString(ConversionBridge::escape(call.vm.toString(call.arg(0))->view()));
}

Value unescapeFunction(NativeCall& call)
{
    return call.vm.newString(ConversionBridge::unescape(call.vm.toString(call.arg(0))->view(), call.vm.swfVersion()));
}

Value getTimerFunction(NativeCall& call)
{
    return Value::number(std::floor(call.vm.host().elapsedMs()));
}

Value getVersionFunction(NativeCall& call)
{
    return call.vm.str("LNX 32,0,0,0");
}

// setInterval(function, ms, args...) or setInterval(object, "method", ms, args...).
Value addTimer(NativeCall& call, bool repeat)
{
    Interpreter::Timer timer;
    timer.repeat = repeat;
    std::size_t next = 0;
    if (isFunction(call.arg(0))) {
        timer.function = call.arg(0);
        next = 1;
    } else if (call.arg(0).isObject() && call.args.size() >= 2) {
        timer.function = call.arg(0);
        timer.method = call.vm.toString(call.arg(1));
        next = 2;
    } else {
        return Value();
    }
    if (next >= call.args.size())
        return Value();
    // An undefined interval makes no timer.
    if (call.arg(next).isUndefined())
        return Value();
    timer.intervalMs = call.vm.toNumber(call.arg(next));
    if (std::isnan(timer.intervalMs))
        timer.intervalMs = 0;
    timer.args.assign(call.args.begin() + std::ptrdiff_t(next + 1), call.args.end());
    return Value::number(call.vm.addTimer(std::move(timer)));
}

Value setIntervalFunction(NativeCall& call)
{
    return addTimer(call, true);
}
Value setTimeoutFunction(NativeCall& call)
{
    return addTimer(call, false);
}

Value clearTimerFunction(NativeCall& call)
{
    double id = call.vm.toNumber(call.arg(0));
    if (std::isnan(id))
        return Value();
    call.vm.removeTimer(clampToInt(id));
    return Value();
}

// ASSetPropFlags(object, names, set, clear): names is null (every property), "a,b" or an array.
Value setPropFlags(NativeCall& call)
{
    Value target = call.arg(0);
    if (!target.isObject())
        return Value();
    Object* object = target.asObject();
    Interpreter& vm = call.vm;
    auto set = std::uint16_t(vm.toInt32(call.arg(2)));
    auto clear = std::uint16_t(call.arg(3).isUndefined() ? 0 : vm.toInt32(call.arg(3)));
    std::vector<const StringCell*> keys;
    Value names = call.arg(1);
    bool all = names.isNull();
    if (names.isObject() && names.asObject()->kind() == ObjectKind::Array) {
        for (Value name : static_cast<ArrayObject*>(names.asObject())->values(vm))
            keys.push_back(vm.heap().keyOf(vm.toString(name)));
    } else if (!all) {
        // Anything else is a comma-separated list as text ("a,b", or what toString gives).
        const StringCell* text = vm.toString(names);
        std::string_view list = text->view();
        std::size_t at = 0;
        while (at <= list.size()) {
            std::size_t comma = list.find(',', at);
            std::size_t end = comma == std::string_view::npos ? list.size() : comma;
            keys.push_back(vm.heap().keyOf(list.substr(at, end - at)));
            if (comma == std::string_view::npos)
                break;
            at = comma + 1;
        }
    }
    // Flags live in the property table: an array's dense elements move there first.
    if (object->kind() == ObjectKind::Array) {
        auto* array = static_cast<ArrayObject*>(object);
        bool element = all || std::any_of(keys.begin(), keys.end(), [&](const StringCell* key) {
            auto index = ArrayObject::indexOf(key->view());
            return index && *index < array->elements().size();
        });
        if (element)
            array->moveElementsToTable(vm);
    }
    for (Property& property : object->properties()) {
        if (all || std::find(keys.begin(), keys.end(), property.key) != keys.end())
            property.flags = std::uint16_t((property.flags & ~clear) | set);
    }
    return Value();
}

Value updateAfterEvent(NativeCall&)
{
    return Value();
}

} // namespace

void installGlobalFunctions(Interpreter& vm, Object* global)
{
    constexpr auto kFixed = DontEnum | DontDelete | ReadOnly;
    vm.defineValue(global, "NaN", Value::number(std::numeric_limits<double>::quiet_NaN()), kFixed);
    vm.defineValue(global, "Infinity", Value::number(std::numeric_limits<double>::infinity()), kFixed);
    // The reference's globals hold an `o` that is null.
    vm.defineValue(global, "o", Value::null());
    vm.defineMethod(global, "isNaN", isNaNFunction);
    vm.defineMethod(global, "isFinite", isFiniteFunction);
    vm.defineMethod(global, "parseInt", parseIntFunction);
    vm.defineMethod(global, "parseFloat", parseFloatFunction);
    vm.defineMethod(global, "escape", escapeFunction);
    vm.defineMethod(global, "unescape", unescapeFunction);
    vm.defineMethod(global, "getTimer", getTimerFunction);
    vm.defineMethod(global, "getVersion", getVersionFunction);
    vm.defineMethod(global, "setInterval", setIntervalFunction);
    vm.defineMethod(global, "setTimeout", setTimeoutFunction);
    vm.defineMethod(global, "clearInterval", clearTimerFunction);
    vm.defineMethod(global, "clearTimeout", clearTimerFunction);
    vm.defineMethod(global, "ASSetPropFlags", setPropFlags);
    vm.defineMethod(global, "updateAfterEvent", updateAfterEvent);
}

} // namespace velumo::engine::avm1
