#pragma once

#include "engine/core/CharacterDef.h"

#include <QColor>
#include <QPainterPath>
#include <QTransform>

class QPainter;

namespace velumo::engine {

// Fills glyph outlines the way the player rasterises them.
class GlyphPainter {
public:
    // The player tints white glyphs of a text field by a colour multiplier kept in 8.8 fixed
    // point, so a channel c shows as 255 * floor(c * 256 / 255) / 256, truncated: 153 gives 152,
    // while 0 and 255 stay as they are.
    static Rgba fieldColor(Rgba color);

    // At Low quality every pixel whose centre lies inside the true curve is filled. Qt flattens
    // curves for aliased fills coarsely (a quarter pixel), which moves pixels along every bowl
    // of a glyph, so the curves are cut into device-space lines far finer than that first.
    static void fill(QPainter& painter, const QPainterPath& path, const QColor& color, Quality quality);

    // `path` mapped by `transform` with every curve replaced by lines that stay within
    // `tolerance` of it.
    static QPainterPath flattened(const QPainterPath& path, const QTransform& transform, double tolerance);
};

} // namespace velumo::engine
