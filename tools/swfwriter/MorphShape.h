#pragma once

#include "tools/swfwriter/ShapeBuilder.h"
#include "tools/swfwriter/Styles.h"

#include <vector>

namespace velumo::swfwriter {

// DefineMorphShape / DefineMorphShape2. `start` carries the style changes (indices into the
// morph styles); `end` has the same edges in the same order, with moves only.
struct MorphShape {
    std::vector<MorphFillStyle> fills;
    std::vector<MorphLineStyle> lines;
    ShapeBuilder start;
    ShapeBuilder end;
    bool usesNonScalingStrokes = false; // version 2
    bool usesScalingStrokes = false; // version 2
};

} // namespace velumo::swfwriter
