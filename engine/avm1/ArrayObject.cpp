#include "engine/avm1/ArrayObject.h"

#include "engine/avm1/Interpreter.h"

#include <charconv>
#include <cmath>

namespace velumo::engine::avm1 {

std::optional<std::uint32_t> ArrayObject::indexOf(std::string_view name)
{
    if (name.empty() || name.size() > 10 || (name.size() > 1 && name[0] == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : name) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + std::uint64_t(c - '0');
    }
    if (value >= 0xFFFFFFFFu)
        return std::nullopt;
    return std::uint32_t(value);
}

bool ArrayObject::getSpecial(Interpreter& vm, const StringCell* key, Value& out)
{
    if (key == vm.names().length) {
        out = Value::number(double(m_elements.size()));
        return true;
    }
    if (auto index = indexOf(key->view())) {
        if (*index < m_elements.size() && !m_elements[*index].isHole()) {
            out = m_elements[*index];
            return true;
        }
    }
    return false;
}

bool ArrayObject::setSpecial(Interpreter& vm, const StringCell* key, Value value)
{
    if (key == vm.names().length) {
        double length = vm.toNumber(value);
        if (std::isnan(length) || length < 0)
            return true;
        auto n = std::size_t(std::min(length, double(vm.limits().maxElements)));
        if (n > m_elements.size())
            vm.heap().charge((n - m_elements.size()) * sizeof(Value));
        m_elements.resize(n, Value::hole());
        return true;
    }
    auto index = indexOf(key->view());
    if (!index)
        return false;
    if (*index >= m_elements.size()) {
        if (*index >= vm.limits().maxElements)
            return false;
        vm.heap().charge((*index + 1 - m_elements.size()) * sizeof(Value));
        m_elements.resize(std::size_t(*index) + 1, Value::hole());
    }
    m_elements[*index] = value;
    return true;
}

bool ArrayObject::deleteSpecial(Interpreter&, const StringCell* key)
{
    auto index = indexOf(key->view());
    if (!index || *index >= m_elements.size() || m_elements[*index].isHole())
        return false;
    m_elements[*index] = Value::hole();
    return true;
}

void ArrayObject::specialNames(Interpreter& vm, std::vector<const StringCell*>& out)
{
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        if (!m_elements[i].isHole())
            out.push_back(vm.toString(Value::number(double(i))));
    }
}

void ArrayObject::trace(Tracer& tracer) const
{
    Object::trace(tracer);
    for (const Value& value : m_elements)
        tracer.mark(value);
}

} // namespace velumo::engine::avm1
