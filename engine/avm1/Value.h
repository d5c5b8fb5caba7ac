#pragma once

#include "engine/avm1/StringCell.h"

#include <cstdint>

namespace velumo::engine::avm1 {

class Object;

enum class ValueType : std::uint8_t { Undefined, Null, Boolean, Number, String, Object };

// An ActionScript value: small and trivially copyable; strings and objects live on the heap.
class Value {
public:
    constexpr Value() = default;
    static constexpr Value undefined() { return Value(); }
    // An array slot never set (or deleted): undefined to every reader, but not a property
    // (hasOwnProperty, for..in and the prototype chain see through it). It lives only inside
    // arrays; the stack holds plain undefined.
    static Value hole()
    {
        Value v;
        v.m_hole = true;
        return v;
    }
    static Value null()
    {
        Value v;
        v.m_type = ValueType::Null;
        return v;
    }
    static Value boolean(bool b)
    {
        Value v;
        v.m_type = ValueType::Boolean;
        v.m_bool = b;
        return v;
    }
    static Value number(double n)
    {
        Value v;
        v.m_type = ValueType::Number;
        v.m_number = n;
        return v;
    }
    static Value string(const StringCell* s)
    {
        Value v;
        v.m_type = ValueType::String;
        v.m_string = s;
        return v;
    }
    static Value object(Object* o)
    {
        if (!o)
            return null();
        Value v;
        v.m_type = ValueType::Object;
        v.m_object = o;
        return v;
    }

    ValueType type() const { return m_type; }
    bool isUndefined() const { return m_type == ValueType::Undefined; }
    bool isHole() const { return m_hole; }
    bool isNull() const { return m_type == ValueType::Null; }
    bool isNullish() const { return m_type <= ValueType::Null; }
    bool isBoolean() const { return m_type == ValueType::Boolean; }
    bool isNumber() const { return m_type == ValueType::Number; }
    bool isString() const { return m_type == ValueType::String; }
    bool isObject() const { return m_type == ValueType::Object; }
    bool isPrimitive() const { return m_type != ValueType::Object; }

    bool asBoolean() const { return m_bool; }
    double asNumber() const { return m_number; }
    const StringCell* asString() const { return m_string; }
    Object* asObject() const { return m_object; }

    // The heap cell the value refers to, if any.
    const GcCell* cell() const;

private:
    ValueType m_type = ValueType::Undefined;
    bool m_hole = false;
    union {
        double m_number = 0;
        bool m_bool;
        const StringCell* m_string;
        Object* m_object;
    };
};

static_assert(sizeof(Value) <= 16);

} // namespace velumo::engine::avm1
