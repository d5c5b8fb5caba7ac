#include "engine/character/BitmapFillCache.h"

#include <algorithm>
#include <new>

namespace velumo::engine {

BitmapFillCache::~BitmapFillCache()
{
    if (m_budget)
        m_budget->forgetReclaimable(this);
    std::lock_guard lock(m_mutex);
    dropTo(0);
}

QImage BitmapFillCache::applyColorTransform(const QImage& source, const ColorTransform& transform)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const Rgba out = transform.apply(Rgba{std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)),
                std::uint8_t(qBlue(pixel)), std::uint8_t(qAlpha(pixel))});
            line[x] = qRgba(out.r, out.g, out.b, out.a);
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage BitmapFillCache::padEdges(const QImage& source, int pad)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    QImage out(w + 2 * pad, h + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull() || w == 0 || h == 0)
        return {};
    for (int y = 0; y < out.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(std::clamp(y - pad, 0, h - 1)));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        std::fill(to, to + pad, from[0]);
        std::copy(from, from + w, to + pad);
        std::fill(to + pad + w, to + out.width(), from[w - 1]);
    }
    return out;
}

QImage BitmapFillCache::transformed(const QImage& source, const ColorTransform& transform) const
{
    if (transform.isIdentity())
        return source;
    return cached(source, transform, false);
}

QImage BitmapFillCache::padded(const QImage& source, const ColorTransform& transform) const
{
    return cached(source, transform, true);
}

std::size_t BitmapFillCache::dropTo(std::size_t keep) const
{
    std::size_t freed = 0;
    while (m_entries.size() > keep) {
        freed += m_entries.back().bytes;
        m_entries.pop_back();
    }
    m_bytes -= freed;
    if (m_budget && freed)
        m_budget->release(freed);
    return freed;
}

std::size_t BitmapFillCache::reclaim()
{
    std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return 0;
    return dropTo(0);
}

QImage BitmapFillCache::cached(const QImage& source, const ColorTransform& transform, bool padded) const
{
    std::unique_lock lock(m_mutex);
    const qint64 key = source.cacheKey();
    // Copies of an earlier decode of the bitmap are never asked for again.
    std::erase_if(m_entries, [&](const Entry& entry) {
        if (entry.cacheKey == key)
            return false;
        m_bytes -= entry.bytes;
        if (m_budget)
            m_budget->release(entry.bytes);
        return true;
    });
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const Entry& entry) { return entry.transform == transform && entry.padded == padded; });
    if (found != m_entries.end()) {
        std::rotate(m_entries.begin(), found, std::next(found));
        const QImage image = m_entries.front().image;
        const std::size_t bytes = m_bytes;
        lock.unlock();
        if (m_budget)
            m_budget->noteReclaimable(const_cast<BitmapFillCache*>(this), bytes);
        return image;
    }
    // The copy is charged before it is made: a bitmap used by many shapes or with many tints
    // never holds more than the budget allows.
    const qsizetype side = padded ? 2 * EdgePad : 0;
    const std::size_t bytes = std::size_t(source.width() + side) * std::size_t(source.height() + side) * 4;
    dropTo(MaxEntries - 1);
    if (m_budget && !m_budget->reserve(bytes)) {
        dropTo(0);
        if (!m_budget->reserve(bytes))
            return {};
    }
    QImage image;
    try {
        image = transform.isIdentity() ? source : applyColorTransform(source, transform);
        if (padded && !image.isNull())
            image = padEdges(image, EdgePad);
    } catch (const std::bad_alloc&) {
        image = QImage();
    }
    if (image.isNull()) {
        if (m_budget)
            m_budget->release(bytes);
        return {};
    }
    m_entries.push_front(Entry{key, transform, padded, image, bytes});
    m_bytes += bytes;
    const std::size_t held = m_bytes;
    lock.unlock();
    if (m_budget)
        m_budget->noteReclaimable(const_cast<BitmapFillCache*>(this), held);
    return image;
}

} // namespace velumo::engine
