#pragma once

#include "engine/shape/FillPieces.h"
#include "engine/shape/ShapeData.h"

#include <QPainterPath>

#include <vector>

namespace velumo::engine {

// The paths of one style group: one closed, even-odd path per fill style and one open path per
// line style, in twips. Index i belongs to style i + 1.
struct LayerPaths {
    std::vector<QPainterPath> fills;
    std::vector<QPainterPath> lines;
    // The fills cut into pieces where that pays (empty otherwise, or none at all).
    std::vector<FillPieces> fillPieces;
};

// A shape turned into paths once, as Flash draws it: the edges of each fill style, taken from
// both fill sides (the left side reversed), are joined into closed contours; holes fall out of
// the even-odd rule. Lines keep the order of their edges.
struct ShapeGeometry {
    std::vector<LayerPaths> layers;

    // Cuts the large fills into pieces; call once the fill rule is final.
    void cutFills();
    // Makes the paths' caches now, so that threads may draw them at once (see SharedPath.h).
    void prepareForThreads() const;

    static ShapeGeometry build(const std::vector<StyleLayer>& styles, const std::vector<ShapeEdge>& edges);
    // Builds one filled path from every edge that has any fill on either side (glyph outlines).
    static QPainterPath buildOutline(const std::vector<ShapeEdge>& edges);
};

} // namespace velumo::engine
