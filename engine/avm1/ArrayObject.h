#pragma once

#include "engine/avm1/Object.h"

#include <optional>
#include <vector>

namespace velumo::engine::avm1 {

// An Array: dense elements beside the ordinary properties, and `length`.
class ArrayObject final : public Object {
public:
    explicit ArrayObject(Object* proto)
        : Object(proto, ObjectKind::Array)
    {
    }

    std::vector<Value>& elements() { return m_elements; }
    const std::vector<Value>& elements() const { return m_elements; }
    std::size_t length() const { return m_elements.size(); }
    // Grows or cuts the elements (new ones are undefined); bounded by the interpreter's limit.
    void setLength(std::size_t length) { m_elements.resize(length, Value::hole()); }

    bool getSpecial(Interpreter& vm, const StringCell* key, Value& out) override;
    bool setSpecial(Interpreter& vm, const StringCell* key, Value value) override;
    bool deleteSpecial(Interpreter& vm, const StringCell* key) override;
    void specialNames(Interpreter& vm, std::vector<const StringCell*>& out) override;

    void trace(Tracer& tracer) const override;
    std::size_t extraBytes() const override { return Object::extraBytes() + m_elements.capacity() * sizeof(Value); }

    // "0", "17": the element index a property name stands for.
    static std::optional<std::uint32_t> indexOf(std::string_view name);

private:
    std::vector<Value> m_elements;
};

} // namespace velumo::engine::avm1
