#pragma once

#include <cstddef>
#include <cstdint>

namespace velumo::engine::avm1 {

// Bounds on what one script may take. A movie's ScriptLimits tag sets the first two.
struct ScriptLimits {
    int maxRecursion = 256; // nested calls
    double timeoutMs = 15000; // one action list, with everything it calls
    std::size_t maxStack = 1 << 20; // values on the operand stack
    std::size_t maxElements = 1 << 24; // elements of one array, characters of one string
    std::size_t maxHeapBytes = std::size_t(256) << 20; // live heap; beyond it scripts stop
    std::uint32_t budgetCheckEvery = 4096; // actions between clock checks
};

} // namespace velumo::engine::avm1
