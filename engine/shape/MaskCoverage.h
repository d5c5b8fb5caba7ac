#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRect>

#include <vector>

class QPainter;

namespace velumo::engine {

// Masks drawn as pictures of their own: a mask covers a device pixel by the same sampling rule
// as a fill (at Low one point, the pixel centre, so a pixel is wholly in or out), and masked
// content shows by that coverage. Content under several masks shows where all of them cover.
class MaskCoverage {
public:
    // The coverage of `area` (device pixels) by the union of each mask's parts, masks
    // intersected, as the alpha of a premultiplied image; `masks` hold device-pixel paths.
    // Null when the image cannot be made.
    static QImage render(QRect area, const std::vector<std::vector<QPainterPath>>& masks, int sampling);
    // Puts `drawn` (the content drawn over a copy of the device's pixels `below`) on the
    // painter's device at `area`: the drawn pixel where the mask covers, what was below where it
    // does not, and the share of each between.
    static void composite(
        QPainter& painter, QRect area, const QImage& below, const QImage& drawn, const QImage& coverage);
};

} // namespace velumo::engine
