#include "engine/avm1/SoundBufferTime.h"

#include "engine/avm1/Interpreter.h"

#include <cmath>

namespace velumo::engine::avm1 {

namespace {
constexpr std::string_view kSetting = "$soundbuftime";
}

Value soundBufferTime(Interpreter& vm)
{
    Value held = vm.getMember(Value::object(vm.global()), kSetting);
    return held.isUndefined() ? Value::number(5) : held;
}

void setSoundBufferTime(Interpreter& vm, Value value)
{
    // A whole number of seconds; what is no number leaves the setting as it is.
    const double number = vm.toNumber(value);
    if (value.isNullish() || std::isnan(number))
        return;
    vm.defineValue(vm.global(), kSetting, Value::number(vm.toInteger(value)));
}

} // namespace velumo::engine::avm1
