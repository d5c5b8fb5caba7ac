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

QImage BitmapFillCache::transformed(const QImage& source, const ColorTransform& transform) const
{
    if (transform.isIdentity())
        return source;
    std::lock_guard lock(m_mutex);
    const qint64 key = source.cacheKey();
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const Entry& entry) { return entry.cacheKey == key && entry.transform == transform; });
    if (found != m_entries.end())
        return found->image;
    Entry entry{key, transform, applyColorTransform(source, transform)};
    m_entries.push_front(entry);
    if (m_entries.size() > MaxEntries)
        m_entries.pop_back();
    return entry.image;
}

} // namespace velumo::engine
