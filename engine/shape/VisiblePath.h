#pragma once

#include <QPainterPath>

class QPainter;

namespace velumo::engine {

// Paths far larger than the device cost the rasteriser time in proportion to their device size,
// not to what shows. Such a path is cut down to the visible area (plus a margin) first.
class VisiblePath {
public:
    // The path to fill: `path` itself when it is of a reasonable device size.
    static QPainterPath forFill(const QPainter& painter, const QPainterPath& path);
    // Whether a path of these local bounds needs cutting before it is drawn.
    static bool isHuge(const QPainter& painter, const QRectF& bounds);
    // The local rectangle the device shows, with a margin.
    static QRectF visibleArea(const QPainter& painter);

    // The player's aliased fill counts a pixel centre on a left or top edge as inside and one
    // on a right or bottom edge as outside; Qt does the reverse. Moving aliased drawing up and
    // left by one step of Qt's rasteriser (a 64th of a pixel, less than a twip) gives the
    // player's pixels where an edge runs through pixel centres.
    static constexpr double AliasedNudge = 1.0 / 64;
    static void nudgeForAliasing(QPainter& painter);
};

} // namespace velumo::engine
