#pragma once

#include "engine/swf/SwfTypes.h"

namespace velumo::engine::avm1 {

// The _xscale, _yscale and _rotation a script reads: kept as they were set, so a negative scale
// and a rotation stay as written, and taken apart from the matrix again once something else
// (the timeline, a new transform) has changed it.
struct ClipScaleRotation {
    double xScale = 100; // percent
    double yScale = 100; // percent
    double rotation = 0; // degrees in (-180, 180]

    // Both scales read as lengths of the matrix's axes, so a matrix the timeline flipped reads
    // as a positive scale and a rotation of 180.
    static ClipScaleRotation fromMatrix(const Matrix& m);
    // A rotation in degrees brought into (-180, 180]; 180 stays 180 and -180 stays -180.
    static double normalizedRotation(double degrees);
    // `m` with these scales and this rotation, its translation kept.
    Matrix applyTo(const Matrix& m) const;
};

} // namespace velumo::engine::avm1
