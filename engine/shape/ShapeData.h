#pragma once

#include "engine/shape/FillStyle.h"

#include <QPointF>

#include <cstdint>
#include <vector>

namespace velumo::engine {

// The styles in force from a STYLECHANGERECORD with new styles up to the next one. Flash draws
// such groups one after another, each with its fills below its lines.
struct StyleLayer {
    std::vector<FillStyle> fills; // style index i is fills[i - 1]; 0 means none
    std::vector<LineStyle> lines;
};

// One straight or curved edge in absolute twips with the styles in force on it.
struct ShapeEdge {
    QPointF from;
    QPointF control; // curves only
    QPointF to;
    bool curved = false;
    std::uint32_t layer = 0;
    std::uint32_t fill0 = 0; // fill on the left of the edge's direction
    std::uint32_t fill1 = 0; // fill on the right
    std::uint32_t line = 0;
};

// The shape records of SHAPE / SHAPEWITHSTYLE turned into absolute edges.
struct ShapeData {
    std::vector<StyleLayer> layers;
    std::vector<ShapeEdge> edges;
};

} // namespace velumo::engine
