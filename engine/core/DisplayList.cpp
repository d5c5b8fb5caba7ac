#include "engine/core/DisplayList.h"

namespace velumo::engine {

DisplayObject* DisplayList::at(int depth) const
{
    auto it = m_objects.find(depth);
    return it == m_objects.end() ? nullptr : it->second.get();
}

DisplayObject* DisplayList::set(int depth, std::unique_ptr<DisplayObject> object)
{
    if (!object) {
        m_objects.erase(depth);
        return nullptr;
    }
    object->setDepth(depth);
    object->setParent(m_owner);
    auto& slot = m_objects[depth];
    slot = std::move(object);
    return slot.get();
}

void DisplayList::remove(int depth)
{
    m_objects.erase(depth);
}

std::unique_ptr<DisplayObject> DisplayList::take(int depth)
{
    auto it = m_objects.find(depth);
    if (it == m_objects.end())
        return nullptr;
    std::unique_ptr<DisplayObject> object = std::move(it->second);
    m_objects.erase(it);
    return object;
}

void DisplayList::swap(int from, int to)
{
    if (from == to)
        return;
    std::unique_ptr<DisplayObject> moving = take(from);
    std::unique_ptr<DisplayObject> other = take(to);
    if (other)
        set(from, std::move(other));
    if (moving)
        set(to, std::move(moving));
}

bool DisplayList::cloneInto(DisplayList& target) const
{
    target.clear();
    for (const auto& [depth, object] : m_objects) {
        auto copy = object->clone();
        if (!copy)
            return false;
        copy->setParent(target.m_owner);
        target.m_objects.emplace(depth, std::move(copy));
    }
    return true;
}

} // namespace velumo::engine
