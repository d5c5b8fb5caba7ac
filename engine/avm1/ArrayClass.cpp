// Array: the constructor and Array.prototype.
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/IntegerCast.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/Utf16.h"

#include <algorithm>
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

ArrayObject* asArray(Object* object)
{
    return object && object->kind() == ObjectKind::Array ? static_cast<ArrayObject*>(object) : nullptr;
}

ArrayObject* self(NativeCall& call)
{
    return asArray(call.thisObject());
}

// The methods work on any object through its `length` and its properties "0", "1", ...
// (an array's dense elements are read and written directly when no watch could see it).
class Elements {
public:
    Elements(Interpreter& vm, Object* object)
        : m_vm(vm)
        , m_object(object)
        , m_array(asArray(object))
    {
    }

    ArrayObject* array() const { return m_array; }
    // The dense vector may be changed directly: every element is in it and nothing watches.
    bool direct() const { return m_array && m_array->isDense() && m_array->watches().empty(); }

    double lengthValue()
    {
        if (m_array)
            return m_array->lengthValue();
        return m_vm.toInteger(m_vm.getMember(Value::object(m_object), m_vm.names().length));
    }
    // A length past the interpreter's element limit: the methods that rewrite every element
    // (reverse, shift, unshift, splice, sort) leave such an array as it is rather than make
    // billions of properties.
    bool beyondLimit() { return lengthValue() > double(m_vm.limits().maxElements); }
    // How many elements a method visits: the length, at most the interpreter's limit.
    std::size_t count()
    {
        double length = lengthValue();
        return length > 0 ? std::size_t(std::min(length, double(m_vm.limits().maxElements))) : 0;
    }
    // An array's own element is its stored value (an accessor on it is not called); a missing
    // one, or any element of another object, is read as a property.
    Value get(std::size_t index)
    {
        if (m_array && index < m_array->elements().size())
            return m_array->elements()[index];
        // A gap nothing could fill reads as undefined without making its name (a length of
        // billions costs no strings).
        if (m_array && !m_array->hasTableIndices() && !chainMayHoldElements())
            return Value();
        const StringCell* key = name(index);
        if (m_array) {
            if (const Property* own = m_array->findOwn(m_vm.heap().keyOf(key)))
                return own->value;
        }
        Value value = m_vm.getMember(Value::object(m_object), key);
        m_vm.pinValue(value);
        return value;
    }
    void set(std::size_t index, Value value) { m_vm.setMember(Value::object(m_object), name(index), value); }
    void remove(std::size_t index) { m_vm.deleteMember(m_object, name(index)); }
    void setLength(double length)
    {
        m_vm.setMember(Value::object(m_object), m_vm.names().length, Value::number(length));
    }
    std::vector<Value> values(std::size_t from, std::size_t to)
    {
        std::vector<Value> out;
        out.reserve(to > from ? to - from : 0);
        for (std::size_t i = from; i < to; ++i)
            out.push_back(get(i));
        return out;
    }

private:
    const StringCell* name(std::size_t index) { return m_vm.toString(Value::number(double(index))); }

    // Whether the prototype chain could answer for a numbered name: a numbered property, an
    // array's elements, a kind that computes properties, or a __resolve.
    bool chainMayHoldElements()
    {
        if (m_chainChecked)
            return m_chainMayHold;
        m_chainChecked = true;
        if (m_object->findOwn(m_vm.names().resolve))
            m_chainMayHold = true;
        int depth = 0;
        for (Object* o = m_object->proto(); o && !m_chainMayHold; o = o->proto()) {
            if (++depth > 256 || (o->kind() != ObjectKind::Object && o->kind() != ObjectKind::Array)) {
                m_chainMayHold = true;
                break;
            }
            if (ArrayObject* array = asArray(o); array && (!array->elements().empty() || array->hasTableIndices()))
                m_chainMayHold = true;
            for (const Property& property : o->properties()) {
                if (property.key == m_vm.names().resolve || ArrayObject::indexOf(property.key->view()))
                    m_chainMayHold = true;
            }
        }
        return m_chainMayHold;
    }

    Interpreter& m_vm;
    Object* m_object;
    ArrayObject* m_array;
    bool m_chainChecked = false;
    bool m_chainMayHold = false;
};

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

// new Array(n) with a whole number n makes no elements, only that length (also a negative
// one); any other single argument, or several, are the elements.
Value arrayConstructor(NativeCall& call)
{
    ArrayObject* array = call.vm.newArray();
    if (call.args.size() == 1 && call.args[0].isNumber()) {
        double n = call.args[0].asNumber();
        if (n == std::floor(n) && std::isfinite(n))
            array->setLength(call.vm, n);
        else
            array->elements().push_back(call.args[0]);
    } else {
        array->elements().assign(call.args.begin(), call.args.end());
        call.vm.heap().charge(call.args.size() * sizeof(Value));
    }
    return Value::object(array);
}

// Elements converted and joined; a missing element reads through the prototype (undefined
// when nothing there has it).
std::string joined(NativeCall& call, Object* object, std::string_view separator)
{
    Elements elements(call.vm, object);
    std::size_t count = elements.count();
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            out += separator;
        out += call.vm.toString(elements.get(i))->view();
        // Cut at the length limit: the script goes on with what fits.
        if (out.size() > call.vm.limits().maxElements) {
            out.resize(call.vm.limits().maxElements);
            break;
        }
    }
    return out;
}

Value arrayJoin(NativeCall& call)
{
    Object* object = call.thisObject();
    if (!object)
        return Value();
    std::string separator = call.arg(0).isUndefined() ? std::string(",") : call.vm.toStdString(call.arg(0));
    return call.vm.newString(joined(call, object, separator));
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
    Object* object = call.thisObject();
    if (!object)
        return Value();
    Elements elements(call.vm, object);
    if (elements.direct()) {
        ArrayObject* array = elements.array();
        if (array->elements().size() + call.args.size() <= call.vm.limits().maxElements) {
            array->appendElements(call.vm, call.args);
            return Value::number(double(array->elements().size()));
        }
    }
    double length = elements.lengthValue();
    for (std::size_t i = 0; i < call.args.size(); ++i)
        elements.set(std::size_t(std::max(0.0, length)) + i, call.args[i]);
    double newLength = std::max(0.0, length) + double(call.args.size());
    elements.setLength(newLength);
    return Value::number(newLength);
}

Value arrayPop(NativeCall& call)
{
    Object* object = call.thisObject();
    if (!object)
        return Value();
    Elements elements(call.vm, object);
    // The last element by the real length (it may be past the limit the other methods visit).
    double length = std::floor(elements.lengthValue());
    if (!(length >= 1))
        return Value();
    auto last = std::size_t(std::min(length, 4294967295.0)) - 1;
    Value value = elements.get(last);
    elements.remove(last);
    elements.setLength(double(last));
    return value;
}

// Every element is deleted, then the rest are set one place lower (so an element that cannot
// be deleted stays, and the others are made anew in index order).
Value arrayShift(NativeCall& call)
{
    Object* object = call.thisObject();
    if (!object)
        return Value();
    Elements elements(call.vm, object);
    std::size_t count = elements.count();
    if (elements.beyondLimit())
        return Value();
    if (count == 0)
        return Value();
    if (elements.direct()) {
        // The same outcome: the remaining elements, made after every other property.
        auto& dense = elements.array()->elements();
        Value first = dense.front();
        elements.array()->remakeElements(call.vm, std::vector<Value>(dense.begin() + 1, dense.end()));
        return first;
    }
    std::vector<Value> values = elements.values(0, count);
    for (std::size_t i = 0; i < count; ++i)
        elements.remove(i);
    for (std::size_t i = 1; i < count; ++i)
        elements.set(i - 1, values[i]);
    elements.setLength(double(count - 1));
    return values[0];
}

// Like shift: every element is deleted, then the new ones and the old ones are set in order.
Value arrayUnshift(NativeCall& call)
{
    Object* object = call.thisObject();
    if (!object)
        return Value();
    Elements elements(call.vm, object);
    std::size_t count = elements.count();
    if (elements.beyondLimit())
        return Value::number(elements.lengthValue());
    if (count + call.args.size() > call.vm.limits().maxElements)
        return Value::number(elements.lengthValue());
    std::vector<Value> values = elements.values(0, count);
    if (elements.direct()) {
        values.insert(values.begin(), call.args.begin(), call.args.end());
        elements.array()->remakeElements(call.vm, std::move(values));
        return Value::number(double(elements.array()->elements().size()));
    }
    for (std::size_t i = 0; i < count; ++i)
        elements.remove(i);
    for (std::size_t i = 0; i < call.args.size(); ++i)
        elements.set(i, call.args[i]);
    for (std::size_t i = 0; i < count; ++i)
        elements.set(call.args.size() + i, values[i]);
    double newLength = double(count + call.args.size());
    elements.setLength(newLength);
    return Value::number(newLength);
}

// Pairs from the ends inwards: both are deleted, then each is set to the other's value (an
// element that cannot be deleted keeps its place, a read-only one its value; the middle one
// of an odd count is not touched).
Value arrayReverse(NativeCall& call)
{
    Object* object = call.thisObject();
    if (!object)
        return Value();
    Elements elements(call.vm, object);
    std::size_t count = elements.count();
    if (elements.beyondLimit())
        return call.thisValue;
    if (elements.direct()) {
        // Every element becomes a property with a name; when that would pass the heap's limit
        // the values are reversed where they are (the same values, only for-in's order differs).
        auto& dense = elements.array()->elements();
        std::size_t needed = dense.size() * (sizeof(Property) + sizeof(StringCell) + 16);
        if (call.vm.heap().liveBytes() + needed > call.vm.limits().maxHeapBytes)
            std::reverse(dense.begin(), dense.end());
        else
            elements.array()->reverseElements(call.vm);
        return call.thisValue;
    }
    for (std::size_t i = 0; i < count / 2; ++i) {
        std::size_t j = count - 1 - i;
        Value low = elements.get(i);
        Value high = elements.get(j);
        elements.remove(i);
        elements.remove(j);
        elements.set(i, high);
        elements.set(j, low);
    }
    return call.thisValue;
}

Value arrayConcat(NativeCall& call)
{
    std::vector<Value> out;
    if (Object* object = call.thisObject())
        out = Elements(call.vm, object).values(0, Elements(call.vm, object).count());
    for (Value arg : call.args) {
        if (ArrayObject* more = arg.isObject() ? asArray(arg.asObject()) : nullptr) {
            Elements elements(call.vm, more);
            std::vector<Value> values = elements.values(0, elements.count());
            out.insert(out.end(), values.begin(), values.end());
        } else {
            out.push_back(arg);
        }
        if (out.size() > call.vm.limits().maxElements) {
            out.resize(call.vm.limits().maxElements);
            break;
        }
    }
    return Value::object(call.vm.newArray(out));
}

Value arraySlice(NativeCall& call)
{
    Object* object = call.thisObject();
    if (!object)
        return Value();
    Elements elements(call.vm, object);
    std::size_t length = elements.count();
    std::size_t start = relativeIndex(call.vm, call.arg(0), length, 0);
    std::size_t end = relativeIndex(call.vm, call.arg(1), length, length);
    std::vector<Value> values = start < end ? elements.values(start, end) : std::vector<Value>();
    return Value::object(call.vm.newArray(values));
}

Value arraySplice(NativeCall& call)
{
    Object* object = call.thisObject();
    if (!object || call.args.empty() || call.args[0].isUndefined())
        return Value();
    Elements elements(call.vm, object);
    std::size_t length = elements.count();
    if (elements.beyondLimit())
        return Value();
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
    std::span<const Value> inserted = call.args.size() > 2 ? call.args.subspan(2) : std::span<const Value>();
    if (length - count + inserted.size() > call.vm.limits().maxElements)
        return Value();
    std::vector<Value> removed = elements.values(start, start + count);
    if (elements.direct()) {
        auto& dense = elements.array()->elements();
        dense.erase(dense.begin() + std::ptrdiff_t(start), dense.begin() + std::ptrdiff_t(start + count));
        dense.insert(dense.begin() + std::ptrdiff_t(start), inserted.begin(), inserted.end());
        elements.array()->setLength(call.vm, double(dense.size()));
        return Value::object(call.vm.newArray(removed));
    }
    // The tail moves to its new place, the new elements go in, what is past the end goes.
    std::vector<Value> tail = elements.values(start + count, length);
    for (std::size_t i = 0; i < inserted.size(); ++i)
        elements.set(start + i, inserted[i]);
    for (std::size_t i = 0; i < tail.size(); ++i)
        elements.set(start + inserted.size() + i, tail[i]);
    std::size_t newLength = length - count + inserted.size();
    for (std::size_t i = newLength; i < length; ++i)
        elements.remove(i);
    elements.setLength(double(newLength));
    return Value::object(call.vm.newArray(removed));
}

// A few elements are sorted as the reference does, which shows in the order of equal ones:
// the last of the largest goes to the end, then the same for the rest. More use a merge sort;
// the order stays defined even when a script's comparison is not consistent.
constexpr std::size_t kSmallSort = 8;

void smallSort(std::vector<std::size_t>& order, const std::function<bool(std::size_t, std::size_t)>& less)
{
    for (std::size_t end = order.size(); end-- > 1;) {
        std::size_t largest = 0;
        for (std::size_t i = 1; i <= end; ++i) {
            if (!less(order[i], order[largest]))
                largest = i;
        }
        std::swap(order[largest], order[end]);
    }
}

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
Value finishSort(NativeCall& call, Object* object, const std::vector<Value>& values, int flags,
    const std::function<int(std::size_t, std::size_t)>& compare)
{
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    bool equalFound = false;
    auto less = [&](std::size_t a, std::size_t b) {
        int c = compare(a, b);
        if (c == 0)
            equalFound = true;
        return (flags & Descending) ? c > 0 : c < 0;
    };
    if (order.size() <= kSmallSort)
        smallSort(order, less);
    else
        mergeSort(order, less);
    // Equal neighbours after the sort count too: the merge need not have compared them.
    if ((flags & UniqueSort) && !equalFound) {
        for (std::size_t i = 1; i < order.size() && !equalFound; ++i)
            equalFound = compare(order[i - 1], order[i]) == 0;
    }
    if ((flags & UniqueSort) && equalFound)
        return Value::number(0);
    if (flags & ReturnIndexedArray) {
        ArrayObject* indices = call.vm.newArray();
        for (std::size_t index : order)
            indices->elements().push_back(Value::number(double(index)));
        return Value::object(indices);
    }
    Elements elements(call.vm, object);
    if (elements.direct() && elements.array()->elements().size() == order.size()) {
        auto& dense = elements.array()->elements();
        for (std::size_t i = 0; i < order.size(); ++i)
            dense[i] = values[order[i]];
        return call.thisValue;
    }
    for (std::size_t i = 0; i < order.size(); ++i)
        elements.set(i, values[order[i]]);
    return call.thisValue;
}

Value arraySort(NativeCall& call)
{
    Object* object = call.thisObject();
    if (!object)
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
    Elements elements(vm, object);
    if (elements.beyondLimit())
        return call.thisValue;
    std::vector<Value> values = elements.values(0, elements.count());
    for (Value value : values)
        vm.pinValue(value);
    return finishSort(call, object, values, flags, [&](std::size_t a, std::size_t b) {
        if (!comparator.isUndefined()) {
            Value args[2] = {values[a], values[b]};
            double r = vm.toNumber(vm.call(comparator, Value(), args));
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        }
        return compareValues(vm, values[a], values[b], flags);
    });
}

// The field sortOn compares: an object's own value of it (what the kind computes, or what the
// property stores: neither the prototype chain nor a getter is consulted); a primitive element
// is compared as itself.
Value sortField(Interpreter& vm, Value element, const StringCell* name)
{
    if (!element.isObject())
        return element;
    Object* object = element.asObject();
    const StringCell* key = vm.heap().keyOf(name);
    Value special;
    if (object->getSpecial(vm, key, special))
        return special;
    const Property* own = object->findOwn(key);
    return own ? own->value : Value();
}

// sortOn(name or [names], flags or [flags per name]).
Value arraySortOn(NativeCall& call)
{
    Object* object = call.thisObject();
    if (!object || call.args.empty())
        return Value();
    Interpreter& vm = call.vm;
    std::vector<const StringCell*> fields;
    std::vector<int> fieldFlags;
    Value names = call.arg(0);
    if (names.isObject() && names.asObject()->kind() == ObjectKind::Array) {
        for (Value name : static_cast<ArrayObject*>(names.asObject())->values(vm))
            fields.push_back(vm.toString(name));
    } else {
        fields.push_back(vm.toString(names));
    }
    if (fields.empty())
        return call.thisValue;
    Value flagsArg = call.arg(1);
    int flags = 0;
    if (flagsArg.isObject() && flagsArg.asObject()->kind() == ObjectKind::Array) {
        for (Value f : static_cast<ArrayObject*>(flagsArg.asObject())->values(vm))
            fieldFlags.push_back(vm.toInt32(f));
        // Per-name flags count only when there is one for every name; the first one's
        // descending, unique and indexed bits apply to the whole sort.
        if (fieldFlags.size() != fields.size())
            fieldFlags.clear();
        flags = fieldFlags.empty() ? 0 : fieldFlags[0];
    } else if (flagsArg.isNumber()) {
        flags = vm.toInt32(flagsArg);
    }
    Elements elements(vm, object);
    if (elements.beyondLimit())
        return call.thisValue;
    std::vector<Value> values = elements.values(0, elements.count());
    for (Value value : values)
        vm.pinValue(value);
    return finishSort(call, object, values, flags, [&](std::size_t a, std::size_t b) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            int f = fieldFlags.empty() ? flags : fieldFlags[i];
            Value x = sortField(vm, values[a], fields[i]);
            Value y = sortField(vm, values[b], fields[i]);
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
