#include "engine/avm1/Object.h"

#include "engine/avm1/Tracer.h"

namespace velumo::engine::avm1 {

namespace {
constexpr std::size_t kIndexFrom = 12;
}

const GcCell* Value::cell() const
{
    switch (m_type) {
    case ValueType::String:
        return m_string;
    case ValueType::Object:
        return m_object;
    default:
        return nullptr;
    }
}

Property* Object::findOwn(const StringCell* key)
{
    if (!m_index.empty()) {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_properties[it->second];
    }
    for (auto& property : m_properties) {
        if (property.key == key)
            return &property;
    }
    return nullptr;
}

Property& Object::putOwn(const StringCell* key, const StringCell* name, Value value, std::uint16_t flags)
{
    if (Property* existing = findOwn(key)) {
        existing->value = value;
        existing->getter = nullptr;
        existing->setter = nullptr;
        return *existing;
    }
    Property property;
    property.key = key;
    property.name = name ? name : key;
    property.value = value;
    property.flags = flags;
    m_properties.push_back(property);
    if (!m_index.empty())
        m_index.emplace(key, std::uint32_t(m_properties.size() - 1));
    else if (m_properties.size() >= kIndexFrom)
        rebuildIndex();
    return m_properties.back();
}

bool Object::removeOwn(const StringCell* key)
{
    for (std::size_t i = 0; i < m_properties.size(); ++i) {
        if (m_properties[i].key == key) {
            m_properties.erase(m_properties.begin() + std::ptrdiff_t(i));
            if (!m_index.empty())
                rebuildIndex();
            return true;
        }
    }
    return false;
}

void Object::rebuildIndex()
{
    m_index.clear();
    if (m_properties.size() < kIndexFrom)
        return;
    for (std::size_t i = 0; i < m_properties.size(); ++i)
        m_index.emplace(m_properties[i].key, std::uint32_t(i));
}

void Object::trace(Tracer& tracer) const
{
    tracer.mark(m_proto);
    tracer.mark(m_protoPrimitive);
    for (const auto& property : m_properties) {
        tracer.mark(property.key);
        tracer.mark(property.name);
        tracer.mark(property.value);
        tracer.mark(property.getter);
        tracer.mark(property.setter);
    }
    for (const auto& watch : m_watches) {
        tracer.mark(watch.key);
        tracer.mark(watch.callback);
        tracer.mark(watch.userData);
    }
}

std::size_t Object::extraBytes() const
{
    return m_properties.capacity() * sizeof(Property) + m_index.size() * 32 + m_watches.capacity() * sizeof(Watch);
}

} // namespace velumo::engine::avm1
