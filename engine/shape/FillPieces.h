#pragma once

#include <QPainterPath>

#include <functional>
#include <memory>
#include <vector>

class QBrush;
class QPainter;

namespace velumo::engine {

// A fill path of many separate contours (a line of text turned into outlines, say) cut into
// pieces whose bounds lie apart. The rasteriser keeps a sorted list of the cells of each pixel
// row, so one path spanning a wide row of glyphs costs far more than its glyphs drawn a few at
// a time. Pieces that do not share a device pixel get exactly the coverage the whole path gives
// them (contours left of a pixel add nothing to its winding), so drawing them one by one keeps
// every pixel as it was.
class FillPieces {
public:
    FillPieces() = default;
    // Empty when the path is too small to gain from cutting.
    static FillPieces build(const QPainterPath& path);

    bool isEmpty() const { return !m_root; }
    std::size_t elementCount() const { return m_elements; }

    // Fills the pieces with the painter's transform; false (and nothing drawn) when the transform
    // rotates, shears or has perspective, so the caller fills the whole path instead. Pieces
    // closer together than a device pixel or so are filled as one.
    bool fill(QPainter& painter, const QBrush& brush) const;

    // Hands each piece, or each group of pieces too close to be apart, to `visitor` under
    // `transform`; false (and nothing handed) under rotation, shear or perspective.
    using Visitor = std::function<void(const QPainterPath&)>;
    bool visit(const QTransform& transform, const Visitor& visitor) const;
    // Makes the pieces' path caches now, so that threads may draw them at once.
    void prepareForThreads() const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
    std::size_t m_elements = 0;
    Qt::FillRule m_rule = Qt::OddEvenFill;
};

} // namespace velumo::engine
