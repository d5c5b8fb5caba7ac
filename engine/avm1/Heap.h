#pragma once

#include "engine/avm1/GcCell.h"
#include "engine/avm1/StringCell.h"
#include "engine/avm1/Tracer.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velumo::engine::avm1 {

// The garbage-collected heap: every cell is on one list; a collection marks from the registered
// roots and frees the rest (mark and sweep), so cyclic graphs of prototypes and listeners are
// freed. Collections happen only when the owner asks (a safe point): between frames, or at an
// action boundary once `wantsCollection()` says the allocation budget is spent.
class Heap {
public:
    explicit Heap(bool caseSensitiveNames = true);
    ~Heap();
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    template <typename T, typename... Args> T* make(Args&&... args)
    {
        T* cell = new T(std::forward<Args>(args)...);
        adopt(cell, sizeof(T) + cell->extraBytes());
        m_budgetedBytes += cell->budgetedBytes();
        return cell;
    }

    // A new string (not interned).
    StringCell* string(std::string text) { return make<StringCell>(std::move(text)); }
    // The one cell for this text.
    StringCell* intern(std::string_view text);
    // An interned cell that is never freed (names in programs and built-ins).
    StringCell* pinned(std::string_view text);
    // The key a property table compares for this name: the interned cell, lower-cased when
    // names ignore case.
    const StringCell* keyOf(const StringCell* name);
    const StringCell* keyOf(std::string_view name);

    // A name as names that ignore case compare it.
    static std::string foldName(std::string_view name);
    // Two instance names are one where names ignore case (or equal where they do not).
    static bool sameName(std::string_view a, std::string_view b, bool caseSensitive);

    bool caseSensitive() const { return m_caseSensitive; }
    void setCaseSensitive(bool caseSensitive);

    void addRoot(const RootSource* source);
    void removeRoot(const RootSource* source);

    // Counts bytes a cell took after it was made (an array grew); they count towards the budget.
    void charge(std::size_t bytes)
    {
        m_bytesSinceCollection += bytes;
        m_liveBytes += bytes;
    }

    bool wantsCollection() const { return m_bytesSinceCollection >= m_collectionThreshold; }
    // Marks from every root and frees what is unreachable. Returns the number of cells freed.
    std::size_t collect();

    std::size_t cellCount() const { return m_cellCount; }
    std::size_t liveBytes() const { return m_liveBytes; }
    // What the scripts hold that no other budget counts: the measure of their heap limit.
    std::size_t scriptBytes() const { return m_liveBytes > m_budgetedBytes ? m_liveBytes - m_budgetedBytes : 0; }
    std::size_t collections() const { return m_collections; }
    // The bytes allocated between collections that trigger one (it grows with the live size).
    void setCollectionThreshold(std::size_t bytes) { m_minimumThreshold = m_collectionThreshold = bytes; }

private:
    void adopt(GcCell* cell, std::size_t bytes);
    void pin(const StringCell* cell);

    GcCell* m_cells = nullptr;
    std::size_t m_cellCount = 0;
    std::size_t m_liveBytes = 0;
    std::size_t m_budgetedBytes = 0; // of m_liveBytes
    std::size_t m_bytesSinceCollection = 0;
    std::size_t m_minimumThreshold = 4 << 20;
    std::size_t m_collectionThreshold = 4 << 20;
    std::size_t m_collections = 0;
    bool m_caseSensitive = true;
    std::unordered_map<std::string_view, StringCell*> m_interned; // views into the cells' text
    std::vector<const RootSource*> m_roots;
    std::vector<StringCell*> m_pinnedCells;
};

} // namespace velumo::engine::avm1
