#pragma once

#include "engine/shape/ShapeData.h"
#include "engine/shape/ShapeGeometry.h"

#include <QPainterPath>

#include <cstddef>
#include <mutex>
#include <vector>

namespace velumo::engine {

// The drawable form of a shape definition: its styles and its paths, cut where that pays. Made
// when the shape is first drawn, shared by every instance and every drawing thread, and immutable
// but for the outline masks ask for, made once on first use.
class BuiltShape {
public:
    BuiltShape(ShapeData data, bool windingFill);
    BuiltShape(const BuiltShape&) = delete;
    BuiltShape& operator=(const BuiltShape&) = delete;

    const std::vector<StyleLayer>& styles() const { return m_styles; }
    const ShapeGeometry& geometry() const { return m_geometry; }
    // The filled outline, for masks.
    const QPainterPath& clip() const;
    // About the memory the styles and paths take.
    std::size_t heldBytes() const { return m_bytes; }

private:
    std::vector<StyleLayer> m_styles;
    ShapeGeometry m_geometry;
    std::size_t m_bytes = 0;
    mutable std::once_flag m_clipOnce;
    mutable QPainterPath m_clip;
};

} // namespace velumo::engine
