#pragma once

#include "engine/avm1/ClipScaleRotation.h"

namespace velumo::engine::avm1 {

// The scales and rotation a script last set on a display object, kept while its matrix is still
// the one they made; once something else changed the matrix they are taken from it again.
class ScaleRotationCache {
public:
    ClipScaleRotation read(const Matrix& m) const
    {
        // Only the linear part counts: moving the object keeps what was set.
        const Matrix& k = m_matrix;
        if (m_set && m.a == k.a && m.b == k.b && m.c == k.c && m.d == k.d)
            return m_values;
        return ClipScaleRotation::fromMatrix(m);
    }

    void write(Matrix& m, const ClipScaleRotation& values)
    {
        m = values.applyTo(m);
        m_values = values;
        m_matrix = m;
        m_set = true;
    }

private:
    ClipScaleRotation m_values;
    Matrix m_matrix;
    bool m_set = false;
};

} // namespace velumo::engine::avm1
