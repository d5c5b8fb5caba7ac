#pragma once

#include "engine/character/CharacterDef.h"
#include "engine/shape/ShapeGeometry.h"

#include <QBrush>
#include <QPen>

#include <optional>

namespace velumo::engine {

// Paints built shape paths with their styles through QPainter, and answers hit tests.
class ShapePainter {
public:
    static void paint(RenderContext& context, const DrawParams& params, const std::vector<StyleLayer>& styles,
        const ShapeGeometry& geometry);

    // A gradient or solid brush in shape twips, the colour transform applied; nullopt for
    // bitmap fills (they need the lookup) and empty gradients.
    static std::optional<QBrush> colorBrush(const FillStyle& style, const ColorTransform& transform);
    static QPen pen(const LineStyle& style, const ColorTransform& transform, const QTransform& deviceTransform);

    static bool hitTest(QPointF point, const std::vector<StyleLayer>& styles, const ShapeGeometry& geometry);
    // The union of every filled area.
    static QPainterPath fillArea(const ShapeGeometry& geometry);
};

} // namespace velumo::engine
