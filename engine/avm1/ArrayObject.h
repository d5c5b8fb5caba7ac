#pragma once

#include "engine/avm1/Object.h"

#include <optional>
#include <span>
#include <vector>

namespace velumo::engine::avm1 {

// An Array: an object whose elements are its properties "0", "1", ... beside a `length` that
// is only a number (it may be larger than the elements, or even negative: new Array(-1)).
// Elements made in index order from 0 without gaps (literals, push, most loops) sit in a dense
// part; every other element is an ordinary property. Where each dense element falls among the
// ordinary properties is kept too, so both together enumerate as one property table would.
// What the dense part cannot say (flags on an element, an element deleted from the middle, an
// accessor on one) first moves the dense elements into the table.
class ArrayObject final : public Object {
public:
    explicit ArrayObject(Object* proto)
        : Object(proto, ObjectKind::Array)
    {
    }

    // The dense part: elements 0 .. size-1, all present. Code that builds a new array may
    // append to it; `length` follows.
    std::vector<Value>& elements() { return m_elements; }
    const std::vector<Value>& elements() const { return m_elements; }
    // `length` as a count (0 when negative), at least the dense part.
    std::size_t length() const;
    // `length` as scripts read it.
    double lengthValue() const;
    // Sets `length` as the constructor does (any number is kept); a shorter one removes the
    // elements at and past it.
    void setLength(Interpreter& vm, double length);
    // Every element is in the dense part and `length` is its size: methods may work on the
    // vector directly and leave the same properties in the same order.
    // Some element may be an ordinary property of the table.
    bool hasTableIndices() const { return m_hasTableIndices; }
    bool isDense() const { return !m_hasTableIndices && lengthValue() == double(m_elements.size()); }
    // Elements 0 .. length-1 (at most the interpreter's limit) as values: a missing one is
    // read through the prototype chain like any property.
    std::vector<Value> values(Interpreter& vm);
    // Moves the dense elements into the property table, each at its place in the order.
    void moveElementsToTable(Interpreter& vm);
    // Appends elements at the end of the dense part (it must hold every element).
    void appendElements(Interpreter& vm, std::span<const Value> values);
    // All elements deleted and `values` made anew in index order (what shift and unshift do
    // to an array whose elements are all dense and carry no flags).
    void remakeElements(Interpreter& vm, std::vector<Value> values);
    // What reverse does to such an array: the elements in pairs from both ends deleted and made
    // anew, lower one first; the middle one of an odd count keeps its place.
    void reverseElements(Interpreter& vm);

    bool getSpecial(Interpreter& vm, const StringCell* key, Value& out) override;
    bool setSpecial(Interpreter& vm, const StringCell* key, Value value) override;
    bool deleteSpecial(Interpreter& vm, const StringCell* key) override;
    void specialNames(Interpreter& vm, std::vector<const StringCell*>& out) override;

    void trace(Tracer& tracer) const override;
    std::size_t extraBytes() const override
    {
        return Object::extraBytes() + m_elements.capacity() * sizeof(Value)
            + m_namedBefore.capacity() * sizeof(std::uint32_t);
    }

    // "0", "17": the element index a property name stands for.
    static std::optional<std::uint32_t> indexOf(std::string_view name);

private:
    void appendDense(Interpreter& vm, Value value);
    std::size_t namedBefore(std::size_t index) const;
    Property elementProperty(Interpreter& vm, std::size_t index, Value value);
    // Removes the table property at `position`, keeping the dense elements' places.
    void removeTableProperty(std::size_t position);

    std::vector<Value> m_elements;
    // For each dense element, how many table properties were made before it; empty while no
    // table property is older than a dense element.
    std::vector<std::uint32_t> m_namedBefore;
    double m_length = 0;
    // Some element may be in the property table.
    bool m_hasTableIndices = false;
};

} // namespace velumo::engine::avm1
