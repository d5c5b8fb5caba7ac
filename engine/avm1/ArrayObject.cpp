#include "engine/avm1/ArrayObject.h"

#include "engine/avm1/Interpreter.h"

#include <algorithm>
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

double ArrayObject::lengthValue() const
{
    // Elements appended to the vector directly lengthen the array too.
    return m_elements.empty() ? m_length : std::max(m_length, double(m_elements.size()));
}

std::size_t ArrayObject::length() const
{
    double length = lengthValue();
    return length > 0 ? std::size_t(length) : 0;
}

void ArrayObject::setLength(Interpreter& vm, double length)
{
    m_length = length;
    std::size_t kept = length > 0 ? std::size_t(std::min(length, double(m_elements.size()))) : 0;
    if (kept < m_elements.size()) {
        m_elements.resize(kept);
        if (m_namedBefore.size() > kept)
            m_namedBefore.resize(kept);
    }
    if (!m_hasTableIndices)
        return;
    // Elements at and past the new length go, unless they cannot be deleted.
    auto& table = properties();
    bool anyLeft = false;
    for (std::size_t i = table.size(); i-- > 0;) {
        auto index = indexOf(table[i].key->view());
        if (!index)
            continue;
        if (double(*index) >= length && !(table[i].flags & DontDelete))
            removeTableProperty(i);
        else
            anyLeft = true;
    }
    m_hasTableIndices = anyLeft;
    (void)vm;
}

std::vector<Value> ArrayObject::values(Interpreter& vm)
{
    if (isDense())
        return m_elements;
    std::size_t count = std::min(length(), vm.limits().maxElements);
    std::vector<Value> out(m_elements.begin(), m_elements.begin() + std::ptrdiff_t(std::min(count, m_elements.size())));
    for (std::size_t i = out.size(); i < count; ++i) {
        Value value = vm.getMember(Value::object(this), vm.toString(Value::number(double(i))));
        vm.pinValue(value);
        out.push_back(value);
    }
    return out;
}

std::size_t ArrayObject::namedBefore(std::size_t index) const
{
    if (m_namedBefore.empty())
        return 0;
    // Elements appended to the vector directly were made after everything in the table.
    return index < m_namedBefore.size() ? m_namedBefore[index] : properties().size();
}

void ArrayObject::appendDense(Interpreter& vm, Value value)
{
    auto named = std::uint32_t(properties().size());
    if (named > 0 || !m_namedBefore.empty()) {
        // Elements before the first record were made before any table property.
        m_namedBefore.resize(m_elements.size(), m_namedBefore.empty() ? 0 : named);
        m_namedBefore.push_back(named);
    }
    m_elements.push_back(value);
    vm.heap().charge(sizeof(Value));
}

void ArrayObject::removeTableProperty(std::size_t position)
{
    const StringCell* key = properties()[position].key;
    removeOwn(key);
    for (auto& before : m_namedBefore) {
        if (before > position)
            --before;
    }
}

void ArrayObject::appendElements(Interpreter& vm, std::span<const Value> values)
{
    if (m_namedBefore.empty() && properties().empty()) {
        // Nothing in the table to place the new elements among.
        m_elements.insert(m_elements.end(), values.begin(), values.end());
        vm.heap().charge(values.size() * sizeof(Value));
        m_length = double(m_elements.size());
        return;
    }
    for (Value value : values)
        appendDense(vm, value);
    m_length = double(m_elements.size());
}

void ArrayObject::remakeElements(Interpreter& vm, std::vector<Value> values)
{
    vm.heap().charge(values.size() > m_elements.size() ? (values.size() - m_elements.size()) * sizeof(Value) : 0);
    m_elements = std::move(values);
    m_length = double(m_elements.size());
    if (properties().empty())
        m_namedBefore.clear();
    else
        m_namedBefore.assign(m_elements.size(), std::uint32_t(properties().size()));
}

void ArrayObject::reverseElements(Interpreter& vm)
{
    std::size_t count = m_elements.size();
    if (count < 2)
        return;
    std::vector<Value> old = m_elements;
    std::size_t middle = count / 2;
    if (count % 2 == 1) {
        // The middle element keeps its place among the other properties: it goes to the table
        // where it stands, the ones before it are dropped again.
        m_elements.resize(middle + 1);
        if (m_namedBefore.size() > middle + 1)
            m_namedBefore.resize(middle + 1);
        moveElementsToTable(vm);
        std::vector<Property> kept;
        for (const Property& property : properties()) {
            auto index = indexOf(property.key->view());
            if (!index || *index == middle)
                kept.push_back(property);
        }
        replaceProperties(std::move(kept));
    } else {
        m_elements.clear();
        m_namedBefore.clear();
    }
    std::vector<Property> table = properties();
    for (std::size_t i = 0; i < count / 2; ++i) {
        std::size_t j = count - 1 - i;
        table.push_back(elementProperty(vm, i, old[j]));
        table.push_back(elementProperty(vm, j, old[i]));
    }
    vm.heap().charge((count / 2) * 2 * sizeof(Property));
    replaceProperties(std::move(table));
    m_hasTableIndices = true;
    m_length = double(count);
}

Property ArrayObject::elementProperty(Interpreter& vm, std::size_t index, Value value)
{
    Property element;
    element.key = vm.heap().keyOf(vm.toString(Value::number(double(index))));
    element.name = element.key;
    element.value = value;
    return element;
}

void ArrayObject::moveElementsToTable(Interpreter& vm)
{
    if (m_elements.empty())
        return;
    const auto& table = properties();
    std::vector<Property> merged;
    merged.reserve(table.size() + m_elements.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        std::size_t before = namedBefore(i);
        while (next < before && next < table.size())
            merged.push_back(table[next++]);
        merged.push_back(elementProperty(vm, i, m_elements[i]));
    }
    while (next < table.size())
        merged.push_back(table[next++]);
    vm.heap().charge(m_elements.size() * sizeof(Property));
    m_length = lengthValue();
    m_elements.clear();
    m_elements.shrink_to_fit();
    m_namedBefore.clear();
    m_hasTableIndices = true;
    replaceProperties(std::move(merged));
}

bool ArrayObject::getSpecial(Interpreter& vm, const StringCell* key, Value& out)
{
    if (key == vm.names().length) {
        out = Value::number(lengthValue());
        return true;
    }
    if (m_elements.empty())
        return false;
    if (auto index = indexOf(key->view())) {
        if (*index < m_elements.size()) {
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
        setLength(vm, std::floor(std::min(length, 4294967295.0)));
        return true;
    }
    auto index = indexOf(key->view());
    if (!index)
        return false;
    if (*index < m_elements.size()) {
        m_elements[*index] = value;
        return true;
    }
    // The next index goes on the dense part unless the table already has it; any other is an
    // ordinary property the interpreter makes.
    if (*index == m_elements.size() && *index < vm.limits().maxElements && !(m_hasTableIndices && findOwn(key))) {
        appendDense(vm, value);
        m_length = std::max(m_length, double(*index) + 1);
        return true;
    }
    m_hasTableIndices = true;
    m_length = std::max(m_length, double(*index) + 1);
    return false;
}

bool ArrayObject::deleteSpecial(Interpreter& vm, const StringCell* key)
{
    m_length = lengthValue(); // deleting an element keeps the length
    auto index = indexOf(key->view());
    if (index && *index < m_elements.size()) {
        // The last dense element goes alone; one before it leaves a gap only the table can hold.
        if (*index + 1 == m_elements.size()) {
            m_elements.pop_back();
            if (m_namedBefore.size() > m_elements.size())
                m_namedBefore.resize(m_elements.size());
            return true;
        }
        moveElementsToTable(vm);
        return false;
    }
    if (m_namedBefore.empty())
        return false;
    // A table property made before a dense element: the dense elements keep their places.
    auto& table = properties();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].key == key) {
            if (table[i].flags & DontDelete)
                return false;
            removeTableProperty(i);
            return true;
        }
    }
    return false;
}

void ArrayObject::specialNames(Interpreter& vm, std::vector<const StringCell*>& out)
{
    // Dense elements and table properties in the order they were made; the interpreter adds
    // what is not listed yet (all of the table when it is younger than every dense element).
    const auto& table = properties();
    std::size_t next = 0;
    auto addTableUpTo = [&](std::size_t end) {
        for (; next < end && next < table.size(); ++next) {
            const Property& property = table[next];
            if (!(property.flags & DontEnum) && !hiddenFromVersion(property.flags, vm.swfVersion()))
                out.push_back(property.name);
        }
    };
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        if (!m_namedBefore.empty())
            addTableUpTo(namedBefore(i));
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
