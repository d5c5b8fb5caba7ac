#pragma once

#include "engine/shape/ShapeData.h"

#include <QRectF>

#include <memory>
#include <mutex>
#include <optional>

namespace velumo::engine {

class MemoryBudget;
class ShapeDef;

// What a script draws into a clip (moveTo, lineTo, curveTo, lineStyle, beginFill, endFill,
// clear), kept as shape edges in twips and drawn below the clip's children like a shape.
class Drawing {
public:
    Drawing() = default;
    // A copy charges its own edges to the same budget; without room it starts empty.
    Drawing(const Drawing& other);
    Drawing& operator=(const Drawing& other);
    ~Drawing();

    // What the drawing keeps is held against `budget` from now on: a script drawing without end
    // stops adding edges once the movie's memory budget refuses them.
    void chargeTo(MemoryBudget* budget);

    void clear();
    // No style: lines stop being drawn.
    void lineStyle(std::optional<LineStyle> style);
    // lineGradientStyle: the line in force paints with `fill` from here on; nothing happens
    // without a line.
    void lineFill(const FillStyle& fill);
    // Ends any open fill, then starts one at the pen.
    void beginFill(const FillStyle& style);
    // Closes the open fill back to where it started.
    void endFill();
    void moveTo(QPointF point);
    void lineTo(QPointF point);
    void curveTo(QPointF control, QPointF point);

    bool empty() const { return m_data.edges.empty(); }
    // The drawn content as a shape; null when nothing was drawn. Cached until the next change.
    std::shared_ptr<const ShapeDef> shape() const;
    // What the content covers, lines included; empty when nothing was drawn.
    QRectF bounds() const;

private:
    void addEdge(QPointF control, QPointF to, bool curved);
    // Whether the budget holds one more edge (always without a budget).
    bool roomForEdge();
    void release();
    StyleLayer& layer();

    ShapeData m_data;
    QPointF m_pen;
    QPointF m_fillStart;
    std::uint32_t m_fill = 0; // index in the current layer, 0: none
    std::uint32_t m_line = 0;
    std::optional<LineStyle> m_lineStyle;
    bool m_newLayer = true; // the next style starts a layer of its own
    mutable std::shared_ptr<const ShapeDef> m_shape;
    mutable std::mutex m_shapeMutex; // the bands of a frame may ask for the shape at once
    MemoryBudget* m_budget = nullptr;
    std::size_t m_charged = 0; // bytes held against m_budget
};

} // namespace velumo::engine
