// Date: the constructor, Date.UTC and Date.prototype's getters, setters and toString. The time
// arithmetic is DateMath's; this file only reads arguments and stores the time value.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/DateMath.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/PrimitiveObject.h"

#include <cmath>

namespace velumo::engine::avm1 {

namespace {

namespace dm = date;

PrimitiveObject* self(NativeCall& call)
{
    Object* object = call.thisObject();
    return object && object->kind() == ObjectKind::Date ? static_cast<PrimitiveObject*>(object) : nullptr;
}

double timeOf(NativeCall& call)
{
    PrimitiveObject* date = self(call);
    return date ? date->primitiveValue().asNumber() : std::nan("");
}

double numberArg(NativeCall& call, std::size_t i, double fallback)
{
    return i < call.args.size() ? call.vm.toNumber(call.args[i]) : fallback;
}

// The parts of new Date(y, m, d, h, mi, s, ms) or Date.UTC(...), as UTC.
double utcFromArgs(NativeCall& call)
{
    return dm::utcFromParts(dm::constructorYear(numberArg(call, 0, std::nan(""))), numberArg(call, 1, 0),
        numberArg(call, 2, 1), numberArg(call, 3, 0), numberArg(call, 4, 0), numberArg(call, 5, 0),
        numberArg(call, 6, 0));
}

Value dateConstructor(NativeCall& call)
{
    double time = 0;
    // No argument (or an undefined one) is now.
    if (call.args.empty() || (call.args.size() == 1 && call.args[0].isUndefined()))
        time = std::floor(call.vm.host().wallClockMs());
    else if (call.args.size() == 1)
        time = call.vm.toNumber(call.args[0]);
    else
        time = dm::utcFromLocal(utcFromArgs(call));
    if (!call.construct)
        return call.vm.newString(dm::toDateString(std::floor(call.vm.host().wallClockMs())));
    Object* receiver = call.thisObject();
    Object* proto = receiver ? receiver->proto() : call.vm.datePrototype();
    return Value::object(call.vm.heap().make<PrimitiveObject>(proto, ObjectKind::Date, Value::number(time)));
}

Value dateUtc(NativeCall& call)
{
    // With fewer than a year and a month there is no answer at all.
    if (call.args.size() < 2)
        return Value();
    return Value::number(utcFromArgs(call));
}

template <double dm::DateFields::*Field, bool Local> Value getPart(NativeCall& call)
{
    if (!self(call))
        return Value();
    double t = timeOf(call);
    dm::DateFields fields = dm::dateFields(Local ? dm::localTime(t) : t);
    return Value::number(fields.*Field);
}

Value getTime(NativeCall& call)
{
    return self(call) ? Value::number(timeOf(call)) : Value();
}

template <bool Local> Value getYear(NativeCall& call)
{
    if (!self(call))
        return Value();
    double t = timeOf(call);
    return Value::number(dm::dateFields(Local ? dm::localTime(t) : t).fullYear - 1900);
}

Value getTimezoneOffset(NativeCall& call)
{
    return self(call) ? Value::number(dm::timezoneOffsetMinutes(timeOf(call))) : Value();
}

Value setTime(NativeCall& call)
{
    PrimitiveObject* date = self(call);
    if (!date)
        return Value();
    double t = dm::timeClip(numberArg(call, 0, std::nan("")));
    date->setPrimitiveValue(Value::number(t));
    return Value::number(t);
}

// The setters: which part the first argument sets, and whether in local time.
enum class Part { Year, Month, Date, Hours, Minutes, Seconds, Milliseconds };

// Setting the year of an invalid date leaves it invalid, as any other part does. setYear is
// setFullYear with its two-digit years read as 1900 and on.
template <Part First, bool Local, bool TwoDigitYears = false> Value setParts(NativeCall& call)
{
    PrimitiveObject* date = self(call);
    if (!date)
        return Value();
    double t = date->primitiveValue().asNumber();
    if (!std::isfinite(t)) {
        date->setPrimitiveValue(Value::number(std::nan("")));
        return Value::number(std::nan(""));
    }
    double base = Local ? dm::localTime(t) : t;
    dm::DateFields f = dm::dateFields(base);
    double parts[7] = {f.fullYear, f.month, f.date, f.hours, f.minutes, f.seconds, f.milliseconds};
    auto first = std::size_t(First);
    // Each setter takes its part and the finer ones that follow it in the argument list.
    std::size_t count = First <= Part::Date ? 3 : 4;
    // setMinutes (local or UTC) takes its arguments as the machine's 32-bit conversion makes
    // them: NaN and the infinities are -2^31 (the date moves some 4000 years back). setMonth
    // reads a NaN month as January (an infinite one is invalid). The other setters make the
    // date invalid for any of these. A missing first argument is NaN.
    auto argument = [&](std::size_t i) {
        double value = i < call.args.size() ? call.vm.toNumber(call.args[i]) : std::nan("");
        if (First == Part::Minutes && !std::isfinite(value))
            return -2147483648.0;
        if (First == Part::Month && i == 0 && std::isnan(value))
            return 0.0;
        return value;
    };
    for (std::size_t i = 0; i < std::max<std::size_t>(call.args.size(), 1) && i < count && first + i < 7; ++i)
        parts[first + i] = argument(i);
    if (TwoDigitYears && !call.args.empty())
        parts[0] = dm::setYearYear(parts[0]);
    double day = dm::makeDay(parts[0], parts[1], parts[2]);
    double local = dm::makeDate(day, dm::makeTime(parts[3], parts[4], parts[5], parts[6]));
    double result = dm::timeClip(Local ? dm::utcFromLocal(local) : local);
    date->setPrimitiveValue(Value::number(result));
    return Value::number(result);
}

Value dateToString(NativeCall& call)
{
    if (!self(call))
        return call.vm.str("Invalid Date");
    return call.vm.newString(dm::toDateString(timeOf(call)));
}

} // namespace

void installDateClass(Interpreter& vm, Object* global)
{
    using F = dm::DateFields;
    Object* proto = vm.datePrototype();
    FunctionObject* constructor = vm.newNative(dateConstructor, proto);
    vm.defineValue(global, "Date", Value::object(constructor));
    vm.defineMethod(constructor, "UTC", dateUtc);
    vm.defineMethod(proto, "getTime", getTime);
    vm.defineMethod(proto, "valueOf", getTime);
    vm.defineMethod(proto, "toString", dateToString);
    vm.defineMethod(proto, "getTimezoneOffset", getTimezoneOffset);
    vm.defineMethod(proto, "getYear", getYear<true>);
    vm.defineMethod(proto, "getUTCYear", getYear<false>);
    vm.defineMethod(proto, "getFullYear", getPart<&F::fullYear, true>);
    vm.defineMethod(proto, "getMonth", getPart<&F::month, true>);
    vm.defineMethod(proto, "getDate", getPart<&F::date, true>);
    vm.defineMethod(proto, "getDay", getPart<&F::weekDay, true>);
    vm.defineMethod(proto, "getHours", getPart<&F::hours, true>);
    vm.defineMethod(proto, "getMinutes", getPart<&F::minutes, true>);
    vm.defineMethod(proto, "getSeconds", getPart<&F::seconds, true>);
    vm.defineMethod(proto, "getMilliseconds", getPart<&F::milliseconds, true>);
    vm.defineMethod(proto, "getUTCFullYear", getPart<&F::fullYear, false>);
    vm.defineMethod(proto, "getUTCMonth", getPart<&F::month, false>);
    vm.defineMethod(proto, "getUTCDate", getPart<&F::date, false>);
    vm.defineMethod(proto, "getUTCDay", getPart<&F::weekDay, false>);
    vm.defineMethod(proto, "getUTCHours", getPart<&F::hours, false>);
    vm.defineMethod(proto, "getUTCMinutes", getPart<&F::minutes, false>);
    vm.defineMethod(proto, "getUTCSeconds", getPart<&F::seconds, false>);
    vm.defineMethod(proto, "getUTCMilliseconds", getPart<&F::milliseconds, false>);
    vm.defineMethod(proto, "setTime", setTime);
    vm.defineMethod(proto, "setYear", setParts<Part::Year, true, true>);
    vm.defineMethod(proto, "setFullYear", setParts<Part::Year, true>);
    vm.defineMethod(proto, "setMonth", setParts<Part::Month, true>);
    vm.defineMethod(proto, "setDate", setParts<Part::Date, true>);
    vm.defineMethod(proto, "setHours", setParts<Part::Hours, true>);
    vm.defineMethod(proto, "setMinutes", setParts<Part::Minutes, true>);
    vm.defineMethod(proto, "setSeconds", setParts<Part::Seconds, true>);
    vm.defineMethod(proto, "setMilliseconds", setParts<Part::Milliseconds, true>);
    vm.defineMethod(proto, "setUTCFullYear", setParts<Part::Year, false>);
    vm.defineMethod(proto, "setUTCMonth", setParts<Part::Month, false>);
    vm.defineMethod(proto, "setUTCDate", setParts<Part::Date, false>);
    vm.defineMethod(proto, "setUTCHours", setParts<Part::Hours, false>);
    vm.defineMethod(proto, "setUTCMinutes", setParts<Part::Minutes, false>);
    vm.defineMethod(proto, "setUTCSeconds", setParts<Part::Seconds, false>);
    vm.defineMethod(proto, "setUTCMilliseconds", setParts<Part::Milliseconds, false>);
}

} // namespace velumo::engine::avm1
