#pragma once

#include "engine/avm1/Object.h"
#include "engine/avm1/Tracer.h"

namespace velumo::engine::avm1 {

// One link of a scope chain: a `with` object, a function's locals, a timeline or the globals.
// Functions keep the chain they were defined in (closures).
class Scope final : public GcCell {
public:
    Scope(Object* object, Scope* parent, bool isWith = false)
        : m_object(object)
        , m_parent(parent)
        , m_with(isWith)
    {
    }

    Object* object() const { return m_object; }
    Scope* parent() const { return m_parent; }
    // The object of a `with` statement (a function found there is called on it).
    bool isWith() const { return m_with; }

    void trace(Tracer& tracer) const override
    {
        tracer.mark(m_object);
        tracer.mark(m_parent);
    }

private:
    Object* m_object;
    Scope* m_parent;
    bool m_with;
};

} // namespace velumo::engine::avm1
