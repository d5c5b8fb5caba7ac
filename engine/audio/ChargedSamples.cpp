#include "engine/audio/ChargedSamples.h"

#include "engine/character/Limits.h"

namespace velumo::engine {

std::shared_ptr<const std::vector<std::int16_t>> chargeSamples(
    std::vector<std::int16_t> samples, const std::shared_ptr<MemoryBudget>& budget)
{
    if (!budget)
        return std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
    const std::size_t bytes = samples.capacity() * sizeof(std::int16_t);
    if (!budget->reserve(bytes))
        return nullptr;
    return std::shared_ptr<const std::vector<std::int16_t>>(
        new std::vector<std::int16_t>(std::move(samples)), [budget, bytes](const std::vector<std::int16_t>* held) {
            delete held;
            budget->release(bytes);
        });
}

} // namespace velumo::engine
