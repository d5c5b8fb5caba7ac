#pragma once

#include <QImage>
#include <QPainterPath>

#include <optional>

class QPainter;

namespace velumo::engine {

// Fills the way the reference player antialiases: a pixel's coverage is the count of the
// points of a factor x factor grid inside it that the path covers (4 x 4 at high quality,
// 2 x 2 at medium), and the pixel becomes that share of the painted colour over what was there,
// rounded down. Qt's analytic coverage differs from it by a few levels on every edge.
// Factor 1 is the aliased fill of low quality: a pixel is painted when its centre is inside,
// a centre on a left or top edge counting as inside and one on a right or bottom edge as
// outside, with curves flattened as the player flattens them (see SampledFill.cpp).
class SampledFill {
public:
    // The device pixels a sampled fill may write: all of a premultiplied image the painter draws
    // straight into (plain source-over, full opacity), cut to a clip on whole pixels; none for
    // anything else, where the painter's own fill has to do.
    static std::optional<QRect> writableArea(const QPainter& painter);

    // Whether `devicePath` is a rectangle on whole device pixels, the one clip a sampled fill
    // can stop at by itself.
    static bool isWholePixelRect(const QPainterPath& devicePath);
    // Tells writableArea() that a clip set on `painter` is not such a rectangle, so it answers
    // at once instead of asking the painter for the outline of its clip (for clips made of
    // several paths that goes through a region and costs more than the drawing). Counted per
    // painter on the calling thread: +1 when such a clip is set, -1 when it is undone.
    static void noteUnevenClip(const QPainter& painter, int change);

    // `path` in the painter's own coordinates; `color` unpremultiplied. False, with nothing
    // drawn, when the painter's state does not allow sampling.
    static bool fill(QPainter& painter, const QPainterPath& path, QColor color, int factor);
    // The same within an area writableArea() gave for the painter's current state.
    static bool fill(QPainter& painter, const QRect& writable, const QPainterPath& path, QColor color, int factor);

    // Per-pixel colours: `colors` (premultiplied ARGB32) holds the colour of the device pixels
    // from `origin`; pixels outside it are left alone.
    static bool fill(QPainter& painter, const QPainterPath& path, const QImage& colors, QPoint origin, int factor);
};

} // namespace velumo::engine
