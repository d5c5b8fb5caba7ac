#pragma once

#include <QImage>
#include <QPainterPath>

class QPainter;

namespace velumo::engine {

// Fills the way the reference player antialiases: a pixel's coverage is the count of the
// points of a factor x factor grid inside it that the path covers (4 x 4 at high quality,
// 2 x 2 at medium), and the pixel becomes that share of the painted colour over what was there,
// rounded down. Qt's analytic coverage differs from it by a few levels on every edge.
class SampledFill {
public:
    // Whether the painter draws straight into a premultiplied image with nothing in between
    // (no clip, plain source-over, full opacity); otherwise the caller fills as usual.
    static bool canFill(const QPainter& painter);

    // `path` in the painter's own coordinates; `color` unpremultiplied.
    static void fill(QPainter& painter, const QPainterPath& path, QColor color, int factor);

    // Per-pixel colours: `colors` (premultiplied ARGB32) holds the colour of the device pixels
    // from `origin`; pixels outside it are left alone.
    static void fill(QPainter& painter, const QPainterPath& path, const QImage& colors, QPoint origin, int factor);
};

} // namespace velumo::engine
