#pragma once

#include "tools/swfwriter/BitWriter.h"
#include "tools/swfwriter/ByteWriter.h"
#include "tools/swfwriter/Styles.h"
#include "tools/swfwriter/Types.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace velumo::swfwriter {

// Builds SHAPEWITHSTYLE (DefineShape) or SHAPE (glyphs, morph edges) from drawing calls.
// Coordinates are absolute twips; edges are stored as the deltas SHAPERECORDs need. Style
// indices are 1-based as in the file, 0 clears the style.
class ShapeBuilder {
public:
    using Point = std::pair<std::int32_t, std::int32_t>;

    std::uint32_t addFill(const FillStyle& style); // its index
    std::uint32_t addLine(const LineStyle& style);

    // Style changes and a move are merged into one STYLECHANGERECORD until the next edge.
    void setFill0(std::uint32_t index);
    void setFill1(std::uint32_t index);
    void setLine(std::uint32_t index);
    // Starts a new style table (DefineShape2 and later); indices restart at 1.
    void newStyles(std::vector<FillStyle> fills, std::vector<LineStyle> lines);
    void moveTo(std::int32_t x, std::int32_t y);
    void lineTo(std::int32_t x, std::int32_t y);
    void curveTo(std::int32_t controlX, std::int32_t controlY, std::int32_t x, std::int32_t y);

    // Closed outlines with fill 1 inside (drawn clockwise on screen), fill 0 cleared.
    void rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t fill,
        std::uint32_t line = 0);
    void circle(std::int32_t cx, std::int32_t cy, std::int32_t radius, std::uint32_t fill, std::uint32_t line = 0);
    void polygon(const std::vector<Point>& points, std::uint32_t fill, std::uint32_t line = 0);

    // SHAPEWITHSTYLE for DefineShape `version` (1-4).
    ByteVector shapeWithStyle(int version) const;
    // SHAPE: records only, with the given index widths (glyphs use 1 and 0).
    ByteVector shape(int version, unsigned fillBits, unsigned lineBits) const;

    // Bounds of every point drawn, without and with half the widest line.
    Rect edgeBounds() const;
    Rect bounds() const;

    const std::vector<FillStyle>& fills() const { return m_fills; }
    const std::vector<LineStyle>& lines() const { return m_lines; }
    std::size_t edgeCount() const;

private:
    struct NewStyles {
        std::vector<FillStyle> fills;
        std::vector<LineStyle> lines;
    };
    struct StyleChange {
        std::optional<std::uint32_t> fill0, fill1, line;
        std::optional<Point> moveTo;
        std::optional<NewStyles> newStyles;
    };
    struct Edge {
        bool curved = false;
        std::int32_t controlDx = 0, controlDy = 0; // curves only
        std::int32_t dx = 0, dy = 0; // anchor, from the control point for curves
    };
    using Record = std::variant<StyleChange, Edge>;

    StyleChange& pendingChange();
    void include(std::int32_t x, std::int32_t y);
    void writeRecords(BitWriter& bits, int version, unsigned fillBits, unsigned lineBits) const;

    std::vector<FillStyle> m_fills;
    std::vector<LineStyle> m_lines;
    std::vector<Record> m_records;
    std::int32_t m_x = 0, m_y = 0;
    std::optional<Rect> m_bounds;
    std::uint16_t m_widestLine = 0;
};

} // namespace velumo::swfwriter
