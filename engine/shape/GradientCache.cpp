#include "engine/shape/GradientCache.h"

#include <bit>

namespace velumo::engine {

namespace {

struct Hasher {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void add(std::uint64_t v) { value ^= v + 0x9e3779b97f4a7c15ull + (value << 6) + (value >> 2); }
    void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
};

std::uint64_t pictureHash(FillStyle::Type type, const Gradient& gradient, const ColorTransform& transform,
    const QTransform& matrix, GradientRaster::Sampling sampling)
{
    Hasher h;
    h.add(std::uint64_t(type) | std::uint64_t(gradient.spread) << 8 | std::uint64_t(gradient.interpolation) << 16
        | std::uint64_t(sampling) << 24);
    h.add(gradient.focalPoint);
    for (const GradientStop& stop : gradient.stops)
        h.add(std::uint64_t(stop.ratio) << 32 | std::uint64_t(stop.color.r) << 24 | std::uint64_t(stop.color.g) << 16
            | std::uint64_t(stop.color.b) << 8 | stop.color.a);
    for (const std::int32_t v : {transform.multR, transform.multG, transform.multB, transform.multA, transform.addR,
             transform.addG, transform.addB, transform.addA})
        h.add(std::uint64_t(std::uint32_t(v)));
    for (const double v : {matrix.m11(), matrix.m12(), matrix.m13(), matrix.m21(), matrix.m22(), matrix.m23(),
             matrix.m31(), matrix.m32(), matrix.m33()})
        h.add(v);
    return h.value;
}

// Exact, where QTransform's own comparison allows for rounding: a picture is reused only for
// the very same mapping.
bool sameMatrix(const QTransform& a, const QTransform& b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21() && a.m22() == b.m22()
        && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32() && a.m33() == b.m33();
}

std::size_t imageBytes(const QImage& image)
{
    return std::size_t(image.sizeInBytes());
}

// Ramps are a few kilobytes each; a movie tinting one gradient many ways keeps this many.
constexpr std::size_t MaxRamps = 256;

} // namespace

const GradientRaster::Ramp& GradientCache::rampFor(const Gradient& gradient, const ColorTransform& transform)
{
    for (auto it = m_ramps.begin(); it != m_ramps.end(); ++it) {
        if (it->transform == transform && it->gradient == gradient) {
            it->lastFrame = m_frame;
            m_ramps.splice(m_ramps.begin(), m_ramps, it);
            ++m_counts.rampHits;
            return m_ramps.front().ramp;
        }
    }
    ++m_counts.rampMisses;
    m_ramps.push_front(RampEntry{gradient, transform, GradientRaster::ramp(gradient, transform), m_frame});
    if (m_ramps.size() > MaxRamps)
        m_ramps.pop_back();
    return m_ramps.front().ramp;
}

QImage GradientCache::render(const FillStyle& style, const ColorTransform& transform,
    const QTransform& gradientToDevice, const QRect& area, GradientRaster::Sampling sampling, const QRect& whole)
{
    if (style.gradient.stops.empty() || area.isEmpty())
        return {};
    const std::uint64_t hash = pictureHash(style.type, style.gradient, transform, gradientToDevice, sampling);
    std::unique_lock lock(m_mutex);
    // Each pixel depends on its device position alone, so a kept picture of a larger area holds
    // the pixels of any part of it: the parts a frame redraws and the bands of a large frame.
    bool seenElsewhere = false;
    for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it) {
        if (it->hash == hash && it->type == style.type && it->sampling == sampling && it->transform == transform
            && sameMatrix(it->gradientToDevice, gradientToDevice) && it->gradient == style.gradient) {
            if (!it->area.contains(area)) {
                seenElsewhere = true;
                continue;
            }
            it->lastFrame = m_frame;
            m_pictures.splice(m_pictures.begin(), m_pictures, it);
            ++m_counts.pictureHits;
            const PictureEntry& entry = m_pictures.front();
            return entry.area == area ? entry.image : entry.image.copy(area.translated(-entry.area.topLeft()));
        }
    }
    ++m_counts.pictureMisses;
    // A fill asked for by parts is computed whole, for the parts the next frames ask for.
    const QRect computed = seenElsewhere && whole.contains(area) ? whole : area;
    // The ramp is copied out so that the pixels are computed without holding the lock.
    const GradientRaster::Ramp ramp = rampFor(style.gradient, transform);
    lock.unlock();
    QImage image = GradientRaster::render(style, ramp, gradientToDevice, computed, sampling);
    if (image.isNull() || imageBytes(image) > m_budget)
        return computed == area ? image : image.copy(area.translated(-computed.topLeft()));
    lock.lock();
    m_pictures.push_front(PictureEntry{
        hash, style.type, style.gradient, transform, gradientToDevice, computed, sampling, image, m_frame});
    m_bytes += imageBytes(image);
    trimToBudget();
    return computed == area ? image : image.copy(area.translated(-computed.topLeft()));
}

void GradientCache::trimToBudget()
{
    while (m_bytes > m_budget && !m_pictures.empty()) {
        m_bytes -= imageBytes(m_pictures.back().image);
        m_pictures.pop_back();
    }
}

void GradientCache::endFrame()
{
    std::lock_guard lock(m_mutex);
    const std::uint64_t oldest = m_frame > 1 ? m_frame - 1 : m_frame;
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (it->lastFrame < oldest) {
            m_bytes -= imageBytes(it->image);
            it = m_pictures.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(m_ramps, [oldest](const RampEntry& entry) { return entry.lastFrame < oldest; });
    ++m_frame;
}

void GradientCache::clear()
{
    std::lock_guard lock(m_mutex);
    m_pictures.clear();
    m_ramps.clear();
    m_bytes = 0;
}

GradientCache::Stats GradientCache::stats() const
{
    std::lock_guard lock(m_mutex);
    Stats stats = m_counts;
    stats.pictures = m_pictures.size();
    stats.ramps = m_ramps.size();
    stats.bytes = m_bytes;
    return stats;
}

} // namespace velumo::engine
