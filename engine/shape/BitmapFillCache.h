#pragma once

#include "engine/swf/SwfTypes.h"

#include <QImage>

#include <cstdint>
#include <deque>
#include <mutex>

namespace velumo::engine {

// Colour-transformed copies of the bitmaps a shape fills with, so an animated tint does not
// convert the pixels more than once per distinct transform. Holds a few entries only.
class BitmapFillCache {
public:
    // The image with `transform` applied; `source` itself when the transform is the identity.
    QImage transformed(const QImage& source, const ColorTransform& transform) const;

    // The transformed image with `pad` pixels on every side repeating its edge pixels: clipped
    // fills spread their edge colours beyond the bitmap.
    QImage padded(const QImage& source, const ColorTransform& transform, int pad) const;

    static QImage applyColorTransform(const QImage& source, const ColorTransform& transform);
    static QImage padEdges(const QImage& source, int pad);

private:
    struct Entry {
        qint64 cacheKey = 0;
        ColorTransform transform;
        int pad = 0;
        QImage image;
    };
    QImage cached(const QImage& source, const ColorTransform& transform, int pad) const;

    static constexpr std::size_t MaxEntries = 4;
    mutable std::mutex m_mutex;
    mutable std::deque<Entry> m_entries;
};

} // namespace velumo::engine
