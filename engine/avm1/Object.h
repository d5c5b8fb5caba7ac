#pragma once

#include "engine/avm1/GcCell.h"
#include "engine/avm1/Value.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velumo::engine::avm1 {

class Interpreter;

// ASSetPropFlags bits.
enum PropertyFlag : std::uint16_t {
    DontEnum = 1,
    DontDelete = 2,
    ReadOnly = 4,
    // Properties only some SWF versions see (the built-ins use them; ASSetPropFlags sets them).
    OnlySwf6Up = 0x80,
    NotInSwf6 = 0x100,
    OnlySwf7Up = 0x400,
    OnlySwf8Up = 0x1000,
    OnlySwf9Up = 0x2000,
    OnlySwf10Up = 0x4000,
};

// Whether a movie of `version` does not see a property with these flags.
constexpr bool hiddenFromVersion(std::uint16_t flags, int version)
{
    return ((flags & OnlySwf6Up) && version < 6) || ((flags & NotInSwf6) && version == 6)
        || ((flags & OnlySwf7Up) && version < 7) || ((flags & OnlySwf8Up) && version < 8)
        || ((flags & OnlySwf9Up) && version < 9) || ((flags & OnlySwf10Up) && version < 10);
}

// One own property. A property made by addProperty has a getter (and maybe a setter) instead of
// a stored value.
struct Property {
    const StringCell* key = nullptr; // the interned key compared on lookup
    const StringCell* name = nullptr; // the spelling it was made with, for enumeration
    Value value;
    Object* getter = nullptr;
    Object* setter = nullptr;
    std::uint16_t flags = 0;
    bool isVirtual() const { return getter != nullptr; }
};

// A watch() registration on one property.
struct Watch {
    const StringCell* key = nullptr;
    Object* callback = nullptr;
    Value userData;
};

// What kind of object this is, for typeof, instanceof of primitives and the built-ins that
// check their receiver.
enum class ObjectKind : std::uint8_t {
    Object,
    Function,
    Array,
    String,
    Number,
    Boolean,
    Date,
    Error,
    Clip,
    Activation, // a function call's locals
    Arguments,
    Super, // `super` in a method
};

// An object: own properties in insertion order with their flags, a prototype (`__proto__`) and
// watch points. Subclasses add what a kind needs (elements, a call, a timeline) through the
// virtual hooks; the prototype chain, getters, watches and __resolve are walked by the
// interpreter, not here.
class Object : public GcCell {
public:
    explicit Object(Object* proto, ObjectKind kind = ObjectKind::Object)
        : m_proto(proto)
        , m_kind(kind)
    {
    }

    ObjectKind kind() const { return m_kind; }
    Object* proto() const { return m_hasProto ? m_proto : nullptr; }
    void setProto(Object* proto)
    {
        m_proto = proto;
        m_hasProto = true;
        m_protoPrimitive = Value();
    }
    // `o.__proto__ = value`: an object links the chain; anything else is only kept to be read
    // back (the chain then ends here).
    void setProtoValue(Value value)
    {
        if (value.isObject()) {
            setProto(value.asObject());
            return;
        }
        setProto(nullptr);
        m_protoPrimitive = value;
    }
    // What `o.__proto__` reads.
    Value protoValue() const
    {
        if (!m_hasProto)
            return Value();
        return m_proto ? Value::object(m_proto) : m_protoPrimitive;
    }
    // `delete o.__proto__` leaves the object without the property.
    void removeProto()
    {
        m_proto = nullptr;
        m_hasProto = false;
        m_protoPrimitive = Value();
    }
    bool hasProtoProperty() const { return m_hasProto; }

    Property* findOwn(const StringCell* key);
    const Property* findOwn(const StringCell* key) const { return const_cast<Object*>(this)->findOwn(key); }
    // Sets or creates a stored property; an existing property keeps its flags and position.
    Property& putOwn(const StringCell* key, const StringCell* name, Value value, std::uint16_t flags = 0);
    // Removes it regardless of its flags; false when there is none.
    bool removeOwn(const StringCell* key);
    const std::vector<Property>& properties() const { return m_properties; }
    std::vector<Property>& properties() { return m_properties; }
    // All own properties at once, in this order (an array moving its elements into the table).
    void replaceProperties(std::vector<Property> properties)
    {
        m_properties = std::move(properties);
        rebuildIndex();
    }

    std::vector<Watch>& watches() { return m_watches; }
    const std::vector<Watch>& watches() const { return m_watches; }

    // Properties a kind computes (array elements and length, a string's length, a clip's
    // display properties). true when `key` is one and `out` was set.
    virtual bool getSpecial(Interpreter&, const StringCell* /*key*/, Value& /*out*/) { return false; }
    // true when the kind handled the store itself.
    virtual bool setSpecial(Interpreter&, const StringCell* /*key*/, Value /*value*/) { return false; }
    virtual bool deleteSpecial(Interpreter&, const StringCell* /*key*/) { return false; }
    // Names of computed properties that enumerate, most recent first.
    virtual void specialNames(Interpreter&, std::vector<const StringCell*>& /*out*/) { }

    // The primitive a wrapper holds (String, Number, Boolean, Date); undefined otherwise.
    virtual Value primitiveValue() const { return {}; }

    void trace(Tracer& tracer) const override;
    std::size_t extraBytes() const override;

private:
    void rebuildIndex();

    std::vector<Property> m_properties;
    // Built once an object holds many properties; small objects are searched in order.
    std::unordered_map<const StringCell*, std::uint32_t> m_index;
    std::vector<Watch> m_watches;
    Object* m_proto = nullptr;
    Value m_protoPrimitive; // a primitive stored as __proto__ (undefined when none)
    ObjectKind m_kind;
    bool m_hasProto = true;
};

} // namespace velumo::engine::avm1
