#pragma once

#include "engine/core/DisplayObject.h"

#include <map>
#include <memory>

namespace velumo::engine {

// The instances of one timeline (the root, a sprite, a button state) by depth, drawn from the
// lowest depth up.
class DisplayList {
public:
    using Map = std::map<int, std::unique_ptr<DisplayObject>>;

    // `owner` becomes the parent of every instance put on the list.
    explicit DisplayList(DisplayObject* owner = nullptr)
        : m_owner(owner)
    {
    }
    DisplayList(const DisplayList&) = delete;
    DisplayList& operator=(const DisplayList&) = delete;

    DisplayObject* at(int depth) const;
    // Puts `object` at `depth`, replacing whatever was there.
    DisplayObject* set(int depth, std::unique_ptr<DisplayObject> object);
    void remove(int depth);
    // Takes the instance at `depth` off the list; null when the depth is free.
    std::unique_ptr<DisplayObject> take(int depth);
    // Moves the instance at `from` to `to`, swapping it with whatever is there.
    void swap(int from, int to);
    void clear() { m_objects.clear(); }
    bool empty() const { return m_objects.empty(); }
    std::size_t size() const { return m_objects.size(); }

    Map::const_iterator begin() const { return m_objects.begin(); }
    Map::const_iterator end() const { return m_objects.end(); }
    const Map& objects() const { return m_objects; }

    // A deep copy; false when an instance could not be copied (the budget refused it).
    bool cloneInto(DisplayList& target) const;

private:
    DisplayObject* m_owner;
    Map m_objects;
};

} // namespace velumo::engine
