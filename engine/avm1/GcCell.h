#pragma once

#include <cstddef>

namespace velumo::engine::avm1 {

class Tracer;

// Everything the garbage collector manages: strings, objects, scopes. A cell is created only by
// Heap::make and freed by the heap when a collection finds it unreachable; raw pointers to cells
// stay valid between collections, which run only at safe points.
class GcCell {
public:
    GcCell() = default;
    GcCell(const GcCell&) = delete;
    GcCell& operator=(const GcCell&) = delete;
    virtual ~GcCell() = default;

    // Marks the cells this one refers to.
    virtual void trace(Tracer&) const { }
    // What the cell holds beyond its own size (buffers), for the allocation budget.
    virtual std::size_t extraBytes() const { return 0; }
    // The part of extraBytes that the movie's memory budget holds already (a bitmap's pixels):
    // it hastens collections but does not count towards the scripts' own heap limit.
    virtual std::size_t budgetedBytes() const { return 0; }

private:
    friend class Heap;
    friend class Tracer;
    GcCell* m_nextCell = nullptr;
    bool m_marked = false;
};

} // namespace velumo::engine::avm1
