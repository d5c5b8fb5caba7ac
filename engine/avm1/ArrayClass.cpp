// Array: the constructor and Array.prototype.
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/IntegerCast.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/Utf16.h"

#include <cmath>
#include <functional>

namespace velumo::engine::avm1 {

namespace {

enum SortFlag : int {
    CaseInsensitive = 1,
    Descending = 2,
    UniqueSort = 4,
    ReturnIndexedArray = 8,
    Numeric = 16,
};

ArrayObject* self(NativeCall& call)
{
    Object* object = call.thisObject();
    return object && object->kind() == ObjectKind::Array ? static_cast<ArrayObject*>(object) : nullptr;
}

// A start or end argument: negative counts from the end, clamped to [0, length].
std::size_t relativeIndex(Interpreter& vm, Value value, std::size_t length, std::size_t fallback)
{
    if (value.isUndefined())
        return fallback;
    double n = vm.toInteger(value);
    if (n < 0)
        n = std::max(0.0, double(length) + n);
    return std::size_t(std::min(n, double(length)));
}

Value arrayConstructor(NativeCall& call)
{
    ArrayObject* array = call.vm.newArray();
    if (call.args.size() == 1 && call.args[0].isNumber()) {
        double n = call.args[0].asNumber();
        if (n >= 0 && n == std::floor(n))
            array->setLength(std::size_t(std::min(n, double(call.vm.limits().maxElements))));
        else
            array->elements().push_back(call.args[0]);
    } else {
        array->elements().assign(call.args.begin(), call.args.end());
    }
    return Value::object(array);
}

std::string joined(NativeCall& call, ArrayObject* array, std::string_view separator)
{
    std::string out;
    // A copy: element conversions may run scripts that change the array.
    std::vector<Value> elements = array->elements();
    for (Value value : elements)
        call.vm.pinValue(value);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i)
            out += separator;
        out += call.vm.toString(elements[i])->view();
        if (out.size() > call.vm.limits().maxElements)
            break;
    }
    return out;
}

Value arrayJoin(NativeCall& call)
{
    ArrayObject* array = self(call);
    if (!array)
        return Value();
    std::string separator = call.arg(0).isUndefined() ? std::string(",") : call.vm.toStdString(call.arg(0));
    return call.vm.newString(joined(call, array, separator));
}

Value arrayToString(NativeCall& call)
{
    ArrayObject* array = self(call);
    if (!array)
        return Value::string(call.vm.names().objectText);
    return call.vm.newString(joined(call, array, ","));
}

Value arrayPush(NativeCall& call)
{
    ArrayObject* array = self(call);
    if (!array)
        return Value();
    auto& elements = array->elements();
    if (elements.size() + call.args.size() <= call.vm.limits().maxElements)
        elements.insert(elements.end(), call.args.begin(), call.args.end());
    call.vm.heap().charge(call.args.size() * sizeof(Value));
    return Value::number(double(elements.size()));
}

Value arrayPop(NativeCall& call)
{
    ArrayObject* array = self(call);
    if (!array || array->elements().empty())
        return Value();
    Value last = array->elements().back();
    array->elements().pop_back();
    return last;
}

Value arrayShift(NativeCall& call)
{
    ArrayObject* array = self(call);
    if (!array || array->elements().empty())
        return Value();
    Value first = array->elements().front();
    array->elements().erase(array->elements().begin());
    return first;
}

Value arrayUnshift(NativeCall& call)
{
    ArrayObject* array = self(call);
    if (!array)
        return Value();
    auto& elements = array->elements();
    if (elements.size() + call.args.size() <= call.vm.limits().maxElements)
        elements.insert(elements.begin(), call.args.begin(), call.args.end());
    return Value::number(double(elements.size()));
}

Value arrayReverse(NativeCall& call)
{
    ArrayObject* array = self(call);
    if (!array)
        return Value();
    std::reverse(array->elements().begin(), array->elements().end());
    return call.thisValue;
}

Value arrayConcat(NativeCall& call)
{
    ArrayObject* array = self(call);
    ArrayObject* result
        = call.vm.newArray(array ? std::span<const Value>(array->elements()) : std::span<const Value>());
    for (Value arg : call.args) {
        if (arg.isObject() && arg.asObject()->kind() == ObjectKind::Array) {
            const auto& more = static_cast<ArrayObject*>(arg.asObject())->elements();
            result->elements().insert(result->elements().end(), more.begin(), more.end());
        } else {
            result->elements().push_back(arg);
        }
        if (result->length() > call.vm.limits().maxElements)
            break;
    }
    return Value::object(result);
}

Value arraySlice(NativeCall& call)
{
    ArrayObject* array = self(call);
    if (!array)
        return Value();
    std::size_t length = array->length();
    std::size_t start = relativeIndex(call.vm, call.arg(0), length, 0);
    std::size_t end = relativeIndex(call.vm, call.arg(1), length, length);
    ArrayObject* result = call.vm.newArray();
    if (start < end)
        result->elements().assign(
            array->elements().begin() + std::ptrdiff_t(start), array->elements().begin() + std::ptrdiff_t(end));
    return Value::object(result);
}

Value arraySplice(NativeCall& call)
{
    ArrayObject* array = self(call);
    if (!array || call.args.empty() || call.args[0].isUndefined())
        return Value();
    auto& elements = array->elements();
    std::size_t length = elements.size();
    std::size_t start = relativeIndex(call.vm, call.arg(0), length, 0);
    std::size_t count = length - start;
    if (call.args.size() > 1) {
        // An undefined or negative count changes nothing and gives undefined.
        if (call.arg(1).isUndefined())
            return Value();
        double n = call.vm.toInteger(call.arg(1));
        if (n < 0)
            return Value();
        count = std::size_t(std::min(n, double(length - start)));
    }
    ArrayObject* removed = call.vm.newArray();
    removed->elements().assign(
        elements.begin() + std::ptrdiff_t(start), elements.begin() + std::ptrdiff_t(start + count));
    elements.erase(elements.begin() + std::ptrdiff_t(start), elements.begin() + std::ptrdiff_t(start + count));
    if (call.args.size() > 2)
        elements.insert(elements.begin() + std::ptrdiff_t(start), call.args.begin() + 2, call.args.end());
    return Value::object(removed);
}

// A merge sort: the order stays defined even when a script's comparison is not consistent.
void mergeSort(std::vector<std::size_t>& order, const std::function<bool(std::size_t, std::size_t)>& less)
{
    std::vector<std::size_t> buffer(order.size());
    for (std::size_t width = 1; width < order.size(); width *= 2) {
        for (std::size_t lo = 0; lo < order.size(); lo += 2 * width) {
            std::size_t mid = std::min(lo + width, order.size());
            std::size_t hi = std::min(lo + 2 * width, order.size());
            std::size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi)
                buffer[out++] = less(order[b], order[a]) ? order[b++] : order[a++];
            while (a < mid)
                buffer[out++] = order[a++];
            while (b < hi)
                buffer[out++] = order[b++];
        }
        order.swap(buffer);
    }
}

// Text compared as UTF-16 units, lower-cased where asked (ASCII and Latin-1 letters).
std::u16string sortKey(Interpreter& vm, Value value, bool caseInsensitive)
{
    std::u16string units = toUtf16(vm.toString(value)->view());
    if (caseInsensitive) {
        for (char16_t& c : units) {
            if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
                c = char16_t(c + 0x20);
        }
    }
    return units;
}

// One comparison under the sort flags: numbers as numbers with NUMERIC (NaN after all), the
// rest as text.
int compareValues(Interpreter& vm, Value a, Value b, int flags)
{
    if ((flags & Numeric) && a.isNumber() && b.isNumber()) {
        double x = a.asNumber();
        double y = b.asNumber();
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) == std::isnan(y) ? 0 : std::isnan(x) ? 1 : -1;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    std::u16string x = sortKey(vm, a, flags & CaseInsensitive);
    std::u16string y = sortKey(vm, b, flags & CaseInsensitive);
    return x < y ? -1 : x > y ? 1 : 0;
}

// Sorts `values` by `compare` under the flags and stores or returns the result as sort and
// sortOn do.
Value finishSort(NativeCall& call, ArrayObject* array, const std::vector<Value>& values, int flags,
    const std::function<int(std::size_t, std::size_t)>& compare)
{
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    bool equalFound = false;
    mergeSort(order, [&](std::size_t a, std::size_t b) {
        int c = compare(a, b);
        if (c == 0)
            equalFound = true;
        return (flags & Descending) ? c > 0 : c < 0;
    });
    if ((flags & UniqueSort) && equalFound)
        return Value::number(0);
    if (flags & ReturnIndexedArray) {
        ArrayObject* indices = call.vm.newArray();
        for (std::size_t index : order)
            indices->elements().push_back(Value::number(double(index)));
        return Value::object(indices);
    }
    auto& elements = array->elements();
    elements.clear();
    for (std::size_t index : order)
        elements.push_back(values[index]);
    return call.thisValue;
}

Value arraySort(NativeCall& call)
{
    ArrayObject* array = self(call);
    if (!array)
        return Value();
    Interpreter& vm = call.vm;
    // sort(), sort(flags), sort(compare), sort(compare, flags). A first argument that is no
    // function and no number makes no sort: undefined for primitives, the array unsorted for
    // objects. With two, the second gives the flags (the first when the second is undefined).
    Value comparator;
    int flags = 0;
    Value first = call.arg(0);
    bool firstIsFunction = first.isObject() && first.asObject()->kind() == ObjectKind::Function;
    if (!call.args.empty() && !firstIsFunction && !first.isNumber())
        return first.isObject() ? call.thisValue : Value();
    if (firstIsFunction)
        comparator = first;
    Value flagArg = call.args.size() >= 2 && !call.args[1].isUndefined() ? call.args[1] : first;
    if (flagArg.isNumber())
        flags = vm.toInt32(flagArg);
    std::vector<Value> values = array->elements();
    for (Value value : values)
        vm.pinValue(value);
    return finishSort(call, array, values, flags, [&](std::size_t a, std::size_t b) {
        if (!comparator.isUndefined()) {
            Value args[2] = {values[a], values[b]};
            double r = vm.toNumber(vm.call(comparator, Value(), args));
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        }
        return compareValues(vm, values[a], values[b], flags);
    });
}

// sortOn(name or [names], flags or [flags per name]).
Value arraySortOn(NativeCall& call)
{
    ArrayObject* array = self(call);
    if (!array || call.args.empty() || call.args[0].isUndefined())
        return Value();
    Interpreter& vm = call.vm;
    std::vector<const StringCell*> fields;
    std::vector<int> fieldFlags;
    Value names = call.arg(0);
    if (names.isObject() && names.asObject()->kind() == ObjectKind::Array) {
        for (Value name : static_cast<ArrayObject*>(names.asObject())->elements())
            fields.push_back(vm.toString(name));
    } else {
        fields.push_back(vm.toString(names));
    }
    if (fields.empty())
        return call.thisValue;
    Value flagsArg = call.arg(1);
    int flags = 0;
    if (flagsArg.isObject() && flagsArg.asObject()->kind() == ObjectKind::Array) {
        for (Value f : static_cast<ArrayObject*>(flagsArg.asObject())->elements())
            fieldFlags.push_back(vm.toInt32(f));
        // Per-name flags count only when there is one for every name; the first one's
        // descending, unique and indexed bits apply to the whole sort.
        if (fieldFlags.size() != fields.size())
            fieldFlags.clear();
        flags = fieldFlags.empty() ? 0 : fieldFlags[0];
    } else if (flagsArg.isNumber()) {
        flags = vm.toInt32(flagsArg);
    }
    std::vector<Value> values = array->elements();
    for (Value value : values)
        vm.pinValue(value);
    return finishSort(call, array, values, flags, [&](std::size_t a, std::size_t b) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            int f = fieldFlags.empty() ? flags : fieldFlags[i];
            // A primitive element is compared as itself.
            Value x = values[a].isObject() ? vm.getMember(values[a], fields[i]) : values[a];
            Value y = values[b].isObject() ? vm.getMember(values[b], fields[i]) : values[b];
            int c = compareValues(vm, x, y, f);
            if (c != 0)
                return (i > 0 && (f & Descending) != (flags & Descending)) ? -c : c;
        }
        return 0;
    });
}

} // namespace

void installArrayClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.arrayPrototype();
    FunctionObject* constructor = vm.newNative(arrayConstructor, proto);
    vm.defineValue(global, "Array", Value::object(constructor));
    vm.defineValue(constructor, "CASEINSENSITIVE", Value::number(CaseInsensitive));
    vm.defineValue(constructor, "DESCENDING", Value::number(Descending));
    vm.defineValue(constructor, "UNIQUESORT", Value::number(UniqueSort));
    vm.defineValue(constructor, "RETURNINDEXEDARRAY", Value::number(ReturnIndexedArray));
    vm.defineValue(constructor, "NUMERIC", Value::number(Numeric));
    vm.defineMethod(proto, "join", arrayJoin);
    vm.defineMethod(proto, "toString", arrayToString);
    vm.defineMethod(proto, "push", arrayPush);
    vm.defineMethod(proto, "pop", arrayPop);
    vm.defineMethod(proto, "shift", arrayShift);
    vm.defineMethod(proto, "unshift", arrayUnshift);
    vm.defineMethod(proto, "reverse", arrayReverse);
    vm.defineMethod(proto, "concat", arrayConcat);
    vm.defineMethod(proto, "slice", arraySlice);
    vm.defineMethod(proto, "splice", arraySplice);
    vm.defineMethod(proto, "sort", arraySort);
    vm.defineMethod(proto, "sortOn", arraySortOn);
}

} // namespace velumo::engine::avm1
