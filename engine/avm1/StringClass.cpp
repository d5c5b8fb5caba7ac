// String: the constructor, String.prototype and String.fromCharCode. Indices count UTF-16 units.
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/PrimitiveObject.h"
#include "engine/avm1/Utf16.h"

#include <algorithm>
#include <cmath>

namespace velumo::engine::avm1 {

namespace {

std::u16string thisText(NativeCall& call)
{
    Value self = call.thisValue;
    if (self.isObject() && self.asObject()->kind() == ObjectKind::String)
        self = self.asObject()->primitiveValue();
    return toUtf16(call.vm.toString(self)->view());
}

Value text(NativeCall& call, std::u16string_view units)
{
    return call.vm.newString(fromUtf16(units));
}

// An index argument: wrapped to 32 bits as the reference reads them (4294967297 is 1), 0 for NaN.
double integerArg(NativeCall& call, std::size_t i)
{
    return double(call.vm.toInt32(call.arg(i)));
}

Value stringConstructor(NativeCall& call)
{
    Value value = call.args.empty() ? call.vm.str("") : Value::string(call.vm.toString(call.arg(0)));
    if (!call.construct)
        return value;
    if (Object* self = call.thisObject())
        return Value::object(call.vm.heap().make<PrimitiveObject>(self->proto(), ObjectKind::String, value));
    return value;
}

Value stringValueOf(NativeCall& call)
{
    Value self = call.thisValue;
    if (self.isObject() && self.asObject()->kind() == ObjectKind::String)
        return self.asObject()->primitiveValue();
    return Value::string(call.vm.toString(self));
}

Value charAt(NativeCall& call)
{
    std::u16string units = thisText(call);
    double index = integerArg(call, 0);
    if (index < 0 || index >= double(units.size()))
        return call.vm.str("");
    return text(call, std::u16string_view(units).substr(std::size_t(index), 1));
}

Value charCodeAt(NativeCall& call)
{
    std::u16string units = thisText(call);
    double index = integerArg(call, 0);
    if (index < 0)
        return Value::number(std::nan(""));
    // SWF 5 reads past the end as the string's terminating 0.
    if (index >= double(units.size()))
        return Value::number(call.vm.swfVersion() < 6 ? 0 : std::nan(""));
    return Value::number(units[std::size_t(index)]);
}

// The searches, slice and substr without any argument give undefined.
Value indexOf(NativeCall& call)
{
    if (call.args.empty())
        return Value();
    std::u16string units = thisText(call);
    std::u16string needle = toUtf16(call.vm.toString(call.arg(0))->view());
    double from = call.args.size() > 1 ? integerArg(call, 1) : 0;
    if (from > double(units.size()))
        return Value::number(-1);
    std::size_t start = std::size_t(std::clamp(from, 0.0, double(units.size())));
    auto found = units.find(needle, start);
    return Value::number(found == std::u16string::npos ? -1 : double(found));
}

Value lastIndexOf(NativeCall& call)
{
    if (call.args.empty())
        return Value();
    std::u16string units = thisText(call);
    std::u16string needle = toUtf16(call.vm.toString(call.arg(0))->view());
    std::size_t start = std::u16string::npos;
    // An undefined start searches from the end, as a missing one does.
    if (call.args.size() > 1 && !call.arg(1).isUndefined()) {
        double from = integerArg(call, 1);
        if (from < 0)
            return Value::number(-1);
        start = std::size_t(std::min(from, double(units.size())));
    }
    auto found = units.rfind(needle, start);
    return Value::number(found == std::u16string::npos ? -1 : double(found));
}

Value substring(NativeCall& call)
{
    if (call.args.empty())
        return Value();
    std::u16string units = thisText(call);
    double length = double(units.size());
    double start = std::clamp(integerArg(call, 0), 0.0, length);
    double end = call.arg(1).isUndefined() ? length : std::clamp(integerArg(call, 1), 0.0, length);
    if (start > end)
        std::swap(start, end);
    return text(call, std::u16string_view(units).substr(std::size_t(start), std::size_t(end - start)));
}

Value substr(NativeCall& call)
{
    if (call.args.empty())
        return Value();
    std::u16string units = thisText(call);
    double length = double(units.size());
    double start = integerArg(call, 0);
    if (start < 0)
        start = std::max(0.0, length + start);
    start = std::min(start, length);
    double count = call.arg(1).isUndefined() ? length - start : integerArg(call, 1);
    // A negative count counts from the end of the whole string, and gives nothing when that
    // reaches the end: "abcd".substr(-2, -3) is "c", substr(-2, -2) is "".
    if (count < 0) {
        count += length;
        if (count <= 0 || start + count >= length)
            count = 0;
    }
    count = std::min(count, length - start);
    return text(call, std::u16string_view(units).substr(std::size_t(start), std::size_t(count)));
}

Value slice(NativeCall& call)
{
    if (call.args.empty())
        return Value();
    std::u16string units = thisText(call);
    double length = double(units.size());
    auto relative = [&](double n) { return n < 0 ? std::max(0.0, length + n) : std::min(n, length); };
    double start = relative(integerArg(call, 0));
    double end = call.arg(1).isUndefined() ? length : relative(integerArg(call, 1));
    if (start >= end)
        return call.vm.str("");
    return text(call, std::u16string_view(units).substr(std::size_t(start), std::size_t(end - start)));
}

Value split(NativeCall& call)
{
    std::u16string units = thisText(call);
    ArrayObject* result = call.vm.newArray();
    Value separatorValue = call.arg(0);
    const bool swf5 = call.vm.swfVersion() < 6;
    // SWF 5 splits at commas when no separator is given, and an empty separator splits nothing.
    if (swf5 && separatorValue.isUndefined())
        separatorValue = call.vm.str(",");
    if (separatorValue.isUndefined()) {
        result->elements().push_back(text(call, units));
        return Value::object(result);
    }
    std::u16string separator = toUtf16(call.vm.toString(separatorValue)->view());
    std::size_t limit = call.vm.limits().maxElements;
    if (!call.arg(1).isUndefined()) {
        // A negative limit (or null) gives no elements.
        double n = integerArg(call, 1);
        limit = n < 0 ? 0 : std::size_t(std::min(n, double(limit)));
    }
    if (separator.empty() && swf5) {
        if (limit > 0)
            result->elements().push_back(text(call, units));
        return Value::object(result);
    }
    if (separator.empty()) {
        for (std::size_t i = 0; i < units.size() && result->length() < limit; ++i)
            result->elements().push_back(text(call, std::u16string_view(units).substr(i, 1)));
        return Value::object(result);
    }
    std::size_t at = 0;
    while (result->length() < limit) {
        auto found = units.find(separator, at);
        std::size_t end = found == std::u16string::npos ? units.size() : found;
        result->elements().push_back(text(call, std::u16string_view(units).substr(at, end - at)));
        if (found == std::u16string::npos)
            break;
        at = found + separator.size();
    }
    return Value::object(result);
}

Value toUpperCase(NativeCall& call)
{
    std::u16string units = thisText(call);
    for (char16_t& c : units)
        c = upperUnit(c);
    return text(call, units);
}

Value toLowerCase(NativeCall& call)
{
    std::u16string units = thisText(call);
    for (char16_t& c : units)
        c = lowerUnit(c);
    return text(call, units);
}

Value concat(NativeCall& call)
{
    std::string out = call.vm.toStdString(call.thisValue);
    for (Value arg : call.args)
        out += call.vm.toString(arg)->view();
    return call.vm.newString(std::move(out));
}

Value fromCharCode(NativeCall& call)
{
    std::u16string units;
    for (Value arg : call.args) {
        double code = call.vm.toNumber(arg);
        units += char16_t(std::isfinite(code) ? std::uint16_t(std::int64_t(code)) : 0);
    }
    return text(call, units);
}

} // namespace

void installStringClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.stringPrototype();
    FunctionObject* constructor = vm.newNative(stringConstructor, proto);
    vm.defineValue(global, "String", Value::object(constructor));
    vm.defineMethod(constructor, "fromCharCode", fromCharCode);
    vm.defineMethod(proto, "toString", stringValueOf);
    vm.defineMethod(proto, "valueOf", stringValueOf);
    vm.defineMethod(proto, "charAt", charAt);
    vm.defineMethod(proto, "charCodeAt", charCodeAt);
    vm.defineMethod(proto, "indexOf", indexOf);
    vm.defineMethod(proto, "lastIndexOf", lastIndexOf);
    vm.defineMethod(proto, "substring", substring);
    vm.defineMethod(proto, "substr", substr);
    vm.defineMethod(proto, "slice", slice);
    vm.defineMethod(proto, "split", split);
    vm.defineMethod(proto, "toUpperCase", toUpperCase);
    vm.defineMethod(proto, "toLowerCase", toLowerCase);
    vm.defineMethod(proto, "concat", concat);
}

} // namespace velumo::engine::avm1
