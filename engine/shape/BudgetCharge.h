#pragma once

#include "engine/character/Limits.h"

#include <cstddef>

namespace velumo::engine {

// Memory a definition holds against its movie's budget, given back when the definition goes.
// The movie owns the budget and outlives its characters.
class BudgetCharge {
public:
    BudgetCharge() = default;
    BudgetCharge(const BudgetCharge&) = delete;
    BudgetCharge& operator=(const BudgetCharge&) = delete;
    ~BudgetCharge()
    {
        if (m_budget)
            m_budget->release(m_bytes);
    }

    // Reserves `bytes`; false when the budget refuses them (nothing is then held).
    bool reserve(MemoryBudget& budget, std::size_t bytes)
    {
        if (!budget.reserve(bytes))
            return false;
        m_budget = &budget;
        m_bytes = bytes;
        return true;
    }

    // Gives back what is held.
    void release()
    {
        if (m_budget)
            m_budget->release(m_bytes);
        m_budget = nullptr;
        m_bytes = 0;
    }

private:
    MemoryBudget* m_budget = nullptr;
    std::size_t m_bytes = 0;
};

} // namespace velumo::engine
