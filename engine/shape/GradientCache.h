#pragma once

#include "engine/shape/FillStyle.h"
#include "engine/shape/GradientRaster.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>

namespace velumo::engine {

// Gradient pixels kept between frames: the ramp of each fill under each colour transform,
// and the device pixels of each fill under each device transform and area (parts of an area
// come from the picture of the whole). A static gradient
// is computed once, a moving one reuses its ramp; pictures are the same as computed afresh.
// What a frame does not use is dropped at the end of the next one, and the whole stays within
// a byte budget. Safe to use from several threads at once.
class GradientCache {
public:
    static constexpr std::size_t DefaultBudget = std::size_t(128) << 20;

    explicit GradientCache(std::size_t byteBudget = DefaultBudget)
        : m_budget(byteBudget)
    {
    }

    // What GradientRaster::render gives for the same arguments. `whole` is the fill's area
    // before clipping, of which `area` is the part drawn now; a fill drawn by parts is then
    // kept whole.
    QImage render(const FillStyle& style, const ColorTransform& transform, const QTransform& gradientToDevice,
        const QRect& area, GradientRaster::Sampling sampling, const QRect& whole = {});

    // A frame has been drawn: entries not used in it or the one before are dropped.
    void endFrame();
    void clear();

    struct Stats {
        std::size_t pictures = 0; // kept device pictures
        std::size_t ramps = 0;
        std::size_t bytes = 0; // of the kept pictures
        std::uint64_t pictureHits = 0, pictureMisses = 0;
        std::uint64_t rampHits = 0, rampMisses = 0;
    };
    Stats stats() const;

private:
    struct RampEntry {
        Gradient gradient;
        ColorTransform transform;
        GradientRaster::Ramp ramp;
        std::uint64_t lastFrame = 0;
    };
    struct PictureEntry {
        std::uint64_t hash = 0;
        FillStyle::Type type = FillStyle::Type::LinearGradient;
        Gradient gradient;
        ColorTransform transform;
        QTransform gradientToDevice;
        QRect area;
        GradientRaster::Sampling sampling = GradientRaster::Sampling::Nearest;
        QImage image;
        std::uint64_t lastFrame = 0;
    };

    const GradientRaster::Ramp& rampFor(const Gradient& gradient, const ColorTransform& transform);
    void trimToBudget();

    mutable std::mutex m_mutex;
    std::size_t m_budget;
    std::size_t m_bytes = 0;
    std::uint64_t m_frame = 1;
    std::list<RampEntry> m_ramps; // most recently used first
    std::list<PictureEntry> m_pictures; // most recently used first
    Stats m_counts;
};

} // namespace velumo::engine
