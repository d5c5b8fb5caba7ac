#pragma once

#include "common/ByteReader.h"
#include "engine/shape/ShapeData.h"

#include <vector>

namespace velumo::engine {

// MORPHFILLSTYLE / MORPHLINESTYLE(2) read as a pair of ordinary styles, start and end.
struct MorphStylePair {
    std::vector<FillStyle> startFills, endFills;
    std::vector<LineStyle> startLines, endLines;
};

// MORPHFILLSTYLEARRAY and MORPHLINESTYLEARRAY; `version` is 1 or 2 (MORPHLINESTYLE2).
Result<MorphStylePair> readMorphStyles(ByteReader& reader, int version);

// The styles and edges between start (ratio 0) and end (65535).
StyleLayer interpolateStyles(const MorphStylePair& styles, double t);
std::vector<ShapeEdge> interpolateEdges(
    const std::vector<ShapeEdge>& start, const std::vector<ShapeEdge>& end, double t);

} // namespace velumo::engine
