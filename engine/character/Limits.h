#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace velumo::engine {

// Safety limits against hostile files. A file beyond them draws what it can or is refused.
struct Limits {
    std::size_t maxMovieBytes = 512u << 20; // decompressed movie
    int maxSpriteNesting = 64; // sprites inside sprites, buttons inside sprites
    std::size_t maxShapeRecords = 1u << 20; // per shape
    std::uint32_t maxBitmapSide = 8192; // width or height of one bitmap
    // The movie's unpacked bytes, decoded bitmaps and their fill copies, caches and display
    // objects together: room for the largest bitmap and its padded fill copy. With the gradient
    // cache and the picture drawn into, no movie takes the player or the tool past 1 GB.
    std::size_t maxTotalMemory = 640u << 20;
    int maxFrames = 65535; // per timeline; the header's own count field cannot say more
    std::size_t maxDisplayObjects = 200000; // instances alive in one player (sprites placing sprites grow fast)
    std::size_t maxDecodedPixels = 256u << 20; // decoded bitmaps kept; the least recently drawn go first
    // Work in one step of the player (a tick, a mouse event): instances made, button records
    // and timeline commands gone through, timelines advanced. Instances that replace each other
    // at one depth free their budget at once, so only this bounds a sprite or button that makes
    // itself twice at each level. Past it the step ends early and the movie shows what it has.
    std::size_t maxWorkPerStep = 1u << 19;
    // The same for a whole jump, which runs every frame between here and its target.
    std::size_t maxWorkPerJump = 1u << 25;
};

// Memory that can be given back and made again on demand (decoded pixels of a bitmap whose
// encoded bytes are kept).
class Reclaimable {
public:
    // Drops what can be made again; answers the bytes given back (0 when busy or empty).
    virtual std::size_t reclaim() = 0;
    // Whether the item was used since it was last asked, clearing that. Items that tell the
    // budget of every use leave it false; others answer it so that the budget passes over a
    // recently used one once before taking its memory back.
    virtual bool takeRecentUse() { return false; }

protected:
    ~Reclaimable() = default;
};

// Counts memory charged to one movie against Limits::maxTotalMemory.
class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t limit, std::size_t reclaimableCap = Limits{}.maxDecodedPixels)
        : m_limit(limit)
        , m_reclaimableCap(reclaimableCap)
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

    // `item` now holds `bytes` it can make again and was just used. Once more than the cap is
    // held so, the least recently used others give theirs back: a long movie of streamed
    // pictures keeps only what it shows, not every picture it ever showed.
    void noteReclaimable(Reclaimable* item, std::size_t bytes)
    {
        std::lock_guard lock(m_reclaimMutex);
        // Drawn every frame: finding and moving an entry is constant time.
        if (auto found = m_reclaimableIndex.find(item); found != m_reclaimableIndex.end()) {
            m_reclaimableBytes = m_reclaimableBytes - found->second->second + bytes;
            found->second->second = bytes;
            m_reclaimable.splice(m_reclaimable.begin(), m_reclaimable, found->second);
        } else {
            m_reclaimable.emplace_front(item, bytes);
            m_reclaimableIndex.emplace(item, m_reclaimable.begin());
            m_reclaimableBytes += bytes;
        }
        const auto overCap = [this] { return m_reclaimableBytes > m_reclaimableCap; };
        takeBack(item, overCap, true);
    }
    // Takes back from the least recently used items until `bytes` more fit within the limit;
    // whether they do.
    bool reclaimFor(std::size_t bytes)
    {
        auto lacking = [this, bytes] {
            const std::size_t used = m_used.load(std::memory_order_relaxed);
            return bytes > m_limit || used > m_limit - bytes;
        };
        std::lock_guard lock(m_reclaimMutex);
        takeBack(nullptr, lacking, false);
        return !lacking();
    }
    // `item` is going away.
    void forgetReclaimable(Reclaimable* item)
    {
        std::lock_guard lock(m_reclaimMutex);
        if (auto found = m_reclaimableIndex.find(item); found != m_reclaimableIndex.end()) {
            m_reclaimableBytes -= found->second->second;
            m_reclaimable.erase(found->second);
            m_reclaimableIndex.erase(found);
        }
    }

private:
    using ReclaimableList = std::list<std::pair<Reclaimable*, std::size_t>>;

    // Goes once over the items, least recently used first, taking back from each but `keep`
    // while `wanted()` holds. With `secondChance`, an item used since it was last asked moves to
    // the front instead. Called with m_reclaimMutex held.
    template <typename Wanted> void takeBack(const Reclaimable* keep, Wanted wanted, bool secondChance)
    {
        auto it = m_reclaimable.end();
        for (std::size_t left = m_reclaimable.size(); left > 0 && wanted(); --left) {
            --it;
            if (it->first == keep)
                continue;
            if (secondChance && it->first->takeRecentUse()) {
                const auto used = it++;
                m_reclaimable.splice(m_reclaimable.begin(), m_reclaimable, used);
                continue;
            }
            if (it->first->reclaim() == 0)
                continue; // busy on another thread: leave it
            m_reclaimableBytes -= it->second;
            m_reclaimableIndex.erase(it->first);
            it = m_reclaimable.erase(it);
        }
    }

    std::atomic<std::size_t> m_used{0};
    std::size_t m_limit;

    // Guarded by m_reclaimMutex; most recently used first.
    std::mutex m_reclaimMutex;
    ReclaimableList m_reclaimable;
    std::unordered_map<Reclaimable*, ReclaimableList::iterator> m_reclaimableIndex;
    std::size_t m_reclaimableBytes = 0;
    std::size_t m_reclaimableCap;
};

} // namespace velumo::engine
