#include "engine/shape/BitmapFillCache.h"

#include <algorithm>

namespace velumo::engine {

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
    return cached(source, transform, 0);
}

QImage BitmapFillCache::padded(const QImage& source, const ColorTransform& transform, int pad) const
{
    return cached(source, transform, pad);
}

QImage BitmapFillCache::cached(const QImage& source, const ColorTransform& transform, int pad) const
{
    std::lock_guard lock(m_mutex);
    const qint64 key = source.cacheKey();
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const Entry& entry) { return entry.cacheKey == key && entry.transform == transform && entry.pad == pad; });
    if (found != m_entries.end())
        return found->image;
    QImage image = transform.isIdentity() ? source : applyColorTransform(source, transform);
    if (pad > 0)
        image = padEdges(image, pad);
    m_entries.push_front(Entry{key, transform, pad, image});
    if (m_entries.size() > MaxEntries)
        m_entries.pop_back();
    return image;
}

} // namespace velumo::engine
