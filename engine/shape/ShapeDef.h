#pragma once

#include "engine/character/CharacterDef.h"
#include "engine/shape/BudgetCharge.h"
#include "engine/shape/ShapeGeometry.h"

#include <mutex>

namespace velumo::engine {

// DefineShape 1-4: styles and the paths built from the records once, at definition.
class ShapeDef : public DrawableDef {
public:
    ShapeDef(TwipsRect bounds, TwipsRect edgeBounds, ShapeData data, bool windingFill);

    CharacterKind kind() const override { return CharacterKind::Shape; }
    QRectF bounds() const override { return m_bounds.toQRectF(); }
    QRectF edgeBounds() const { return m_edgeBounds.toQRectF(); }

    void draw(RenderContext& context, const DrawParams& params) const override;
    bool hitTest(QPointF point, const DrawParams& params) const override;
    QPainterPath clipPath(const DrawParams& params) const override;
    std::size_t drawCost() const override { return m_drawCost; }

    // Charges the memory the paths take to the movie's budget; false when it is exhausted.
    bool chargeTo(MemoryBudget& budget);

    const std::vector<StyleLayer>& styles() const { return m_styles; }
    const ShapeGeometry& geometry() const { return m_geometry; }

private:
    TwipsRect m_bounds;
    TwipsRect m_edgeBounds;
    std::vector<StyleLayer> m_styles;
    ShapeGeometry m_geometry;
    BudgetCharge m_charge;
    mutable std::once_flag m_clipOnce;
    mutable QPainterPath m_clip;
    std::size_t m_drawCost = 1;
};

} // namespace velumo::engine
