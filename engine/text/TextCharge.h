#pragma once

#include "engine/character/Limits.h"

#include <cstddef>
#include <limits>

namespace velumo::engine {

// What a text field's text, its formats and its layout hold against the movie's memory budget,
// grown and shrunk with the text and given back when the field goes. A copy holds nothing
// until it is charged again.
class TextCharge {
public:
    TextCharge() = default;
    TextCharge(const TextCharge& other)
        : m_budget(other.m_budget)
    {
    }
    TextCharge& operator=(const TextCharge& other)
    {
        if (this != &other) {
            release();
            m_budget = other.m_budget;
        }
        return *this;
    }
    ~TextCharge() { release(); }

    void setBudget(MemoryBudget* budget)
    {
        release();
        m_budget = budget;
    }
    // Holds `bytes` in all; false (what was held stays) when the budget refuses the growth.
    bool hold(std::size_t bytes)
    {
        if (!m_budget)
            return true;
        if (bytes <= m_bytes) {
            m_budget->release(m_bytes - bytes);
            m_bytes = bytes;
            return true;
        }
        if (!m_budget->reserve(bytes - m_bytes))
            return false;
        m_bytes = bytes;
        return true;
    }
    // The most this charge could hold now.
    std::size_t available() const
    {
        if (!m_budget)
            return std::numeric_limits<std::size_t>::max();
        const std::size_t used = m_budget->used();
        return (used < m_budget->limit() ? m_budget->limit() - used : 0) + m_bytes;
    }

private:
    void release()
    {
        if (m_budget && m_bytes)
            m_budget->release(m_bytes);
        m_bytes = 0;
    }

    MemoryBudget* m_budget = nullptr;
    std::size_t m_bytes = 0;
};

} // namespace velumo::engine
