#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace velumo::engine {

// Safety limits against hostile files. A file beyond them draws what it can or is refused.
struct Limits {
    std::size_t maxMovieBytes = 512u << 20; // decompressed movie
    int maxSpriteNesting = 64; // sprites inside sprites, buttons inside sprites
    std::size_t maxShapeRecords = 1u << 20; // per shape
    std::uint32_t maxBitmapSide = 8192; // width or height of one bitmap
    std::size_t maxTotalMemory = 1536u << 20; // decoded bitmaps, caches and display objects together
    int maxFrames = 65535; // per timeline; the header's own count field cannot say more
    std::size_t maxDisplayObjects = 200000; // instances alive in one player (sprites placing sprites grow fast)
};

// Counts memory charged to one movie against Limits::maxTotalMemory.
class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t limit)
        : m_limit(limit)
    {
    }
    // Reserves `bytes`; false (nothing reserved) when that would pass the limit.
    bool reserve(std::size_t bytes)
    {
        std::size_t used = m_used.load(std::memory_order_relaxed);
        do {
            if (bytes > m_limit || used > m_limit - bytes)
                return false;
        } while (!m_used.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
        return true;
    }
    void release(std::size_t bytes) { m_used.fetch_sub(bytes, std::memory_order_relaxed); }
    std::size_t used() const { return m_used.load(std::memory_order_relaxed); }
    std::size_t limit() const { return m_limit; }

private:
    std::atomic<std::size_t> m_used{0};
    std::size_t m_limit;
};

} // namespace velumo::engine
