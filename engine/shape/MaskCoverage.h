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
    // Puts `drawn` (the content, drawn on transparent pixels) on the painter's device at `area`
    // by the coverage: wholly where the masks cover, not at all where they do not, and the share
    // between. `drawn` is scaled by the coverage on the way.
    static void composite(QPainter& painter, QRect area, QImage& drawn, const QImage& coverage);

    // A transparent premultiplied picture of `size`, from the few this thread gave back when one
    // of that size is there: a frame needs the same sizes as the one before, and fresh pictures
    // of the whole stage cost more in page faults than in drawing. Null when it cannot be made.
    static QImage take(QSize size);
    // Keeps `image` for a later take() (at most a few, the oldest dropped).
    static void giveBack(QImage image);
};

} // namespace velumo::engine
