#include "engine/avm1/ClipObject.h"
#include "engine/avm1/ConversionBridge.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/PrimitiveObject.h"
#include "engine/avm1/ValueConvert.h"

#include <cmath>
#include <limits>

namespace velumo::engine::avm1 {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

bool Interpreter::toBoolean(Value value) const
{
    switch (value.type()) {
    case ValueType::Undefined:
    case ValueType::Null:
        return false;
    case ValueType::Boolean:
        return value.asBoolean();
    case ValueType::Number:
        return value.asNumber() != 0 && !std::isnan(value.asNumber());
    case ValueType::String:
        // SWF 7 and later: a string is true when not empty; before, when its number is.
        if (m_version >= 7)
            return !value.asString()->empty();
        {
            double n = ConversionBridge::stringToNumber(value.asString()->view(), m_version);
            return n != 0 && !std::isnan(n);
        }
    case ValueType::Object:
        return true;
    }
    return false;
}

Value Interpreter::toPrimitive(Value value, bool preferString)
{
    if (!value.isObject())
        return value;
    Object* object = value.asObject();
    // A clip stays itself: beside a string it reads as its path, as a number it is NaN.
    if (object->kind() == ObjectKind::Clip)
        return value;
    // A Date prefers its string; everything else its valueOf unless asked for a string.
    if (object->kind() == ObjectKind::Date)
        preferString = true;
    const StringCell* first = preferString ? m_names.toString : m_names.valueOf;
    const StringCell* second = preferString ? m_names.valueOf : m_names.toString;
    for (const StringCell* name : {first, second}) {
        Value method = getMember(value, name, false);
        if (method.isObject() && method.asObject()->kind() == ObjectKind::Function) {
            Value result = call(method, value, {});
            if (m_throwing)
                return Value();
            if (result.isPrimitive())
                return result;
            if (name == second)
                return result;
        }
    }
    // Neither method: an object without them (the bare _global) is undefined as a number and
    // its type as a string.
    if (!preferString)
        return Value();
    return str(object->kind() == ObjectKind::Function ? "[type Function]" : "[type Object]");
}

double Interpreter::toNumber(Value value)
{
    switch (value.type()) {
    case ValueType::Undefined:
        return m_version >= 7 ? kNaN : 0;
    case ValueType::Null:
        return m_version >= 7 ? kNaN : 0;
    case ValueType::Boolean:
        return value.asBoolean() ? 1 : 0;
    case ValueType::Number:
        return value.asNumber();
    case ValueType::String:
        return ConversionBridge::stringToNumber(value.asString()->view(), m_version);
    case ValueType::Object: {
        // valueOf alone: an object it gives is NaN (toString is not asked).
        Value primitive = valueOfPrimitive(value);
        if (primitive.isObject())
            return kNaN;
        if (primitive.isUndefined() || primitive.isNull())
            return kNaN;
        return toNumber(primitive);
    }
    }
    return kNaN;
}

double Interpreter::toNumberSwf4(Value value)
{
    if (value.isString())
        return ConversionBridge::stringToNumber(value.asString()->view(), 4);
    if (value.isNullish())
        return 0;
    return toNumber(value);
}

const StringCell* Interpreter::toString(Value value)
{
    switch (value.type()) {
    case ValueType::Undefined:
        return m_version >= 7 ? m_names.undefinedText : m_names.empty;
    case ValueType::Null:
        return m_names.nullText;
    case ValueType::Boolean:
        if (m_version < 5)
            return m_heap.intern(value.asBoolean() ? "1" : "0");
        return value.asBoolean() ? m_names.trueText : m_names.falseText;
    case ValueType::Number: {
        double n = value.asNumber();
        // Small integers are common names (array indices, loop counters) and worth interning.
        if (n >= 0 && n < 1e6 && n == std::floor(n)) {
            char buffer[16];
            int length = 0;
            auto digits = std::uint32_t(n);
            char reversed[16];
            do {
                reversed[length++] = char('0' + digits % 10);
                digits /= 10;
            } while (digits);
            for (int i = 0; i < length; ++i)
                buffer[i] = reversed[length - 1 - i];
            return m_heap.intern(std::string_view(buffer, std::size_t(length)));
        }
        return m_heap.string(ConversionBridge::numberToString(n));
    }
    case ValueType::String:
        return value.asString();
    case ValueType::Object: {
        // A clip converts to its path ("_level0.a"), a removed one to "".
        if (value.asObject()->kind() == ObjectKind::Clip) {
            Object* live = liveObject(value.asObject());
            ScriptTimeline* timeline = live ? static_cast<ClipObject*>(live)->timeline() : nullptr;
            return timeline ? m_heap.string(targetPath(*timeline, false)) : m_names.empty;
        }
        // toString gives the text; without one, or when it gives anything but a string, the
        // text is the object's type (valueOf is not asked).
        Value method = getMember(value, m_names.toString, false);
        if (method.isObject() && method.asObject()->kind() == ObjectKind::Function) {
            Value result = call(method, value, {});
            if (result.isString())
                return result.asString();
        }
        return m_heap.intern(value.asObject()->kind() == ObjectKind::Function ? "[type Function]" : "[type Object]");
    }
    }
    return m_names.empty;
}

Object* Interpreter::toObject(Value value)
{
    switch (value.type()) {
    case ValueType::Undefined:
    case ValueType::Null:
        return nullptr;
    case ValueType::Boolean:
        return m_heap.make<PrimitiveObject>(m_booleanProto, ObjectKind::Boolean, value);
    case ValueType::Number:
        return m_heap.make<PrimitiveObject>(m_numberProto, ObjectKind::Number, value);
    case ValueType::String:
        return m_heap.make<PrimitiveObject>(m_stringProto, ObjectKind::String, value);
    case ValueType::Object:
        return value.asObject();
    }
    return nullptr;
}

double Interpreter::toInteger(Value value)
{
    double n = toNumber(value);
    if (std::isnan(n))
        return 0;
    if (std::isinf(n))
        return n;
    return std::trunc(n);
}

std::int32_t Interpreter::toInt32(Value value)
{
    return avm1::toInt32(toNumber(value));
}

std::string_view Interpreter::typeOf(Value value)
{
    switch (value.type()) {
    case ValueType::Undefined:
        return "undefined";
    case ValueType::Null:
        return "null";
    case ValueType::Boolean:
        return "boolean";
    case ValueType::Number:
        return "number";
    case ValueType::String:
        return "string";
    case ValueType::Object:
        switch (value.asObject()->kind()) {
        case ObjectKind::Function:
            return "function";
        case ObjectKind::Clip:
            return "movieclip";
        default:
            return "object";
        }
    }
    return "undefined";
}

bool Interpreter::strictEquals(Value a, Value b) const
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case ValueType::Undefined:
    case ValueType::Null:
        return true;
    case ValueType::Boolean:
        return a.asBoolean() == b.asBoolean();
    case ValueType::Number:
        return a.asNumber() == b.asNumber();
    case ValueType::String:
        return a.asString() == b.asString() || a.asString()->text() == b.asString()->text();
    case ValueType::Object:
        return a.asObject() == b.asObject();
    }
    return false;
}

namespace {
// Loose equality of two numbers: NaN equals NaN there (a string that converts to NaN does not).
bool looseNumbersEqual(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}
} // namespace

bool Interpreter::looseEquals(Value a, Value b)
{
    if (a.isNumber() && b.isNumber())
        return looseNumbersEqual(a.asNumber(), b.asNumber());
    // Up to SWF 5 two different objects compare by their valueOf results (boxed 1 equals boxed
    // 1); an object whose valueOf gives an object (a plain {}) equals only itself.
    if (m_version <= 5 && a.isObject() && b.isObject() && a.asObject() != b.asObject()) {
        Value pa = valueOfPrimitive(a);
        if (m_throwing || pa.isObject())
            return false;
        Value pb = valueOfPrimitive(b);
        if (m_throwing || pb.isObject())
            return false;
        return looseEquals(pa, pb);
    }
    if (a.type() == b.type())
        return strictEquals(a, b);
    if (a.isNullish() && b.isNullish())
        return true;
    // An object is null or undefined when it has no primitive (the bare _global).
    if (a.isNullish() || b.isNullish()) {
        Value other = a.isNullish() ? b : a;
        return other.isObject() && toPrimitive(other).isNullish();
    }
    if (a.isNumber() && b.isString())
        return a.asNumber() == toNumber(b);
    if (a.isString() && b.isNumber())
        return toNumber(a) == b.asNumber();
    if (a.isBoolean())
        return looseEquals(Value::number(a.asBoolean() ? 1 : 0), b);
    if (b.isBoolean())
        return looseEquals(a, Value::number(b.asBoolean() ? 1 : 0));
    // An object beside a primitive compares by its valueOf alone; one that gives an object
    // (a plain {}) equals nothing.
    if (a.isObject() && !b.isObject()) {
        Value primitive = valueOfPrimitive(a);
        return primitive.isObject() ? false : looseEquals(primitive, b);
    }
    if (b.isObject() && !a.isObject()) {
        Value primitive = valueOfPrimitive(b);
        return primitive.isObject() ? false : looseEquals(a, primitive);
    }
    return false;
}

Value Interpreter::valueOfPrimitive(Value value)
{
    if (!value.isObject() || value.asObject()->kind() == ObjectKind::Clip)
        return toPrimitive(value);
    // Without a valueOf method the value is undefined (toString is not asked).
    Value method = getMember(value, m_names.valueOf, false);
    if (!method.isObject() || method.asObject()->kind() != ObjectKind::Function)
        return Value();
    return call(method, value, {});
}

Value Interpreter::lessThan(Value a, Value b)
{
    // An object whose valueOf gives an object (a plain {}) makes the comparison false at once;
    // the other operand is then not converted.
    Value pa = valueOfPrimitive(a);
    if (m_throwing || (pa.isObject() && a.asObject()->kind() != ObjectKind::Clip))
        return Value::boolean(false);
    Value pb = valueOfPrimitive(b);
    if (m_throwing || (pb.isObject() && b.asObject()->kind() != ObjectKind::Clip))
        return Value::boolean(false);
    if (pa.isString() && pb.isString())
        return Value::boolean(pa.asString()->text() < pb.asString()->text());
    double na = toNumber(pa);
    double nb = toNumber(pb);
    if (std::isnan(na) || std::isnan(nb))
        return Value();
    return Value::boolean(na < nb);
}

Value Interpreter::add(Value a, Value b)
{
    if (a.isNumber() && b.isNumber())
        return Value::number(a.asNumber() + b.asNumber());
    // Operands convert by valueOf, the second first; one that stays an object (a plain {}) is
    // read through its toString beside a string and through valueOf once more as a number.
    Value pb = valueOfPrimitive(b);
    if (m_throwing)
        return Value();
    Value pa = valueOfPrimitive(a);
    if (m_throwing)
        return Value();
    if (pa.isString() || pb.isString()) {
        const StringCell* sa = toString(pa.isObject() ? a : pa);
        const StringCell* sb = toString(pb.isObject() ? b : pb);
        if (sa->size() + sb->size() > m_limits.maxElements)
            return refuseLongString();
        std::string joined;
        joined.reserve(sa->size() + sb->size());
        joined += sa->view();
        joined += sb->view();
        return newString(std::move(joined));
    }
    double na = toNumber(pa.isObject() ? a : pa);
    double nb = toNumber(pb.isObject() ? b : pb);
    return Value::number(na + nb);
}

} // namespace velumo::engine::avm1
