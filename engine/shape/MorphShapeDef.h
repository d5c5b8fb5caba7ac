#pragma once

#include "engine/character/CharacterDef.h"
#include "engine/shape/BudgetCharge.h"
#include "engine/shape/MorphRecords.h"
#include "engine/shape/MorphStyles.h"
#include "engine/shape/ShapeGeometry.h"

#include <list>
#include <memory>
#include <mutex>

namespace velumo::engine {

// DefineMorphShape 1-2: drawn between its start and end shapes at the placement's ratio. The
// edges are read from the kept records when a ratio not cached is drawn.
class MorphShapeDef : public DrawableDef {
public:
    MorphShapeDef(
        TwipsRect startBounds, TwipsRect endBounds, MorphStylePair styles, MorphRecords records, std::size_t edgeCount);

    CharacterKind kind() const override { return CharacterKind::MorphShape; }
    QRectF bounds() const override { return m_startBounds.toQRectF(); }
    QRectF boundsAt(std::uint16_t ratio) const;
    // Charges the edges and the cached ratios' paths to the movie's budget; false when it is
    // exhausted.
    bool chargeTo(MemoryBudget& budget);

    void draw(RenderContext& context, const DrawParams& params) const override;
    bool hitTest(QPointF point, const DrawParams& params) const override;
    QPainterPath clipPath(const DrawParams& params) const override;
    std::size_t drawCost() const override { return 1 + m_edgeCount; }

    // The styles and paths at a ratio, null when the records cannot be read again (a machine
    // out of memory); the last few ratios are kept.
    struct Frame {
        std::uint16_t ratio = 0;
        std::vector<StyleLayer> styles;
        ShapeGeometry geometry;
    };
    std::shared_ptr<const Frame> frameAt(std::uint16_t ratio) const;

private:
    TwipsRect m_startBounds, m_endBounds;
    MorphStylePair m_styles;
    MorphRecords m_records;
    std::size_t m_edgeCount = 0;
    BudgetCharge m_charge;

    static constexpr std::size_t MaxCachedRatios = 4;
    mutable std::mutex m_mutex;
    mutable std::list<std::shared_ptr<const Frame>> m_frames; // most recently used first
};

} // namespace velumo::engine
