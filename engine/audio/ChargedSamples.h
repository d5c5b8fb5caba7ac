#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace velumo::engine {

class MemoryBudget;

// Decoded samples charged to a movie's memory budget for as long as anything holds them (the
// budget is kept alive with them). Null when the budget refuses them; without a budget they
// are held uncharged.
std::shared_ptr<const std::vector<std::int16_t>> chargeSamples(
    std::vector<std::int16_t> samples, const std::shared_ptr<MemoryBudget>& budget);

} // namespace velumo::engine
