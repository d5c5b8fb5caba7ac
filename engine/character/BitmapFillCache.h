#pragma once

#include "engine/character/Limits.h"
#include "engine/swf/SwfTypes.h"

#include <QImage>

#include <cstdint>
#include <deque>
#include <mutex>

namespace velumo::engine {

// Colour-transformed and edge-padded copies of one bitmap, for the shapes that fill with it.
// The bitmap owns the cache, so every shape that uses the bitmap shares its copies; they count
// against the movie's budget and, as pixels that can be made again, against its cap of decoded
// pixels. When the budget refuses a copy, the caller draws from the bitmap itself instead.
class BitmapFillCache final : public Reclaimable {
public:
    // Pixels a clipped fill spreads its edge colours beyond the bitmap. Areas reaching further
    // are clipped there.
    static constexpr int EdgePad = 64;

    explicit BitmapFillCache(MemoryBudget* budget = nullptr)
        : m_budget(budget)
    {
    }
    BitmapFillCache(const BitmapFillCache&) = delete;
    BitmapFillCache& operator=(const BitmapFillCache&) = delete;
    ~BitmapFillCache();

    // The image with `transform` applied; `source` itself when the transform is the identity.
    // Null when the budget has no room for the copy.
    QImage transformed(const QImage& source, const ColorTransform& transform) const;

    // The transformed image with EdgePad pixels on every side repeating its edge pixels:
    // clipped fills spread their edge colours beyond the bitmap. Null when the budget has no
    // room for it.
    QImage padded(const QImage& source, const ColorTransform& transform) const;

    static QImage applyColorTransform(const QImage& source, const ColorTransform& transform);
    static QImage padEdges(const QImage& source, int pad);

    std::size_t reclaim() override;

private:
    struct Entry {
        qint64 cacheKey = 0;
        ColorTransform transform;
        bool padded = false;
        QImage image;
        std::size_t bytes = 0;
    };
    QImage cached(const QImage& source, const ColorTransform& transform, bool padded) const;
    // Drops entries from the back until `keep` are left; answers the bytes given back.
    std::size_t dropTo(std::size_t keep) const;

    static constexpr std::size_t MaxEntries = 4;
    MemoryBudget* m_budget;
    mutable std::mutex m_mutex;
    mutable std::deque<Entry> m_entries; // guarded by m_mutex, most recently used first
    mutable std::size_t m_bytes = 0; // guarded by m_mutex
};

} // namespace velumo::engine
