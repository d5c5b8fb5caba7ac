#pragma once

#include "engine/character/CharacterDef.h"
#include "engine/shape/BudgetCharge.h"
#include "engine/shape/BuiltShape.h"
#include "engine/shape/ShapeSource.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace velumo::engine {

// DefineShape 1-4. Loading keeps the header's bounds and the records, read once to check them;
// the styles and paths are built when the shape is first drawn, hit or used as a mask, and shared
// by every instance. Under the movie's budget, paths not drawn for a while are given back and
// built again when next needed.
class ShapeDef final : public DrawableDef, public Reclaimable {
public:
    ShapeDef(TwipsRect bounds, TwipsRect edgeBounds, ShapeSource source, std::size_t edgeCount, bool windingFill);
    // A shape of edges already made (drawing calls), built on first use and never given back.
    ShapeDef(TwipsRect bounds, TwipsRect edgeBounds, ShapeData data, bool windingFill);
    ~ShapeDef() override;

    CharacterKind kind() const override { return CharacterKind::Shape; }
    QRectF bounds() const override { return m_bounds.toQRectF(); }
    QRectF edgeBounds() const { return m_edgeBounds.toQRectF(); }

    void draw(RenderContext& context, const DrawParams& params) const override;
    bool hitTest(QPointF point, const DrawParams& params) const override;
    QPainterPath clipPath(const DrawParams& params) const override;
    std::size_t drawCost() const override { return m_drawCost; }

    // Charges the kept records to the movie's budget (false when it is exhausted); the paths
    // built later are charged as they are built and given back when the budget runs short.
    bool chargeTo(MemoryBudget& budget);

    // The styles and paths, built when they are not there (safe from any thread); null when the
    // budget has no room for them even after giving back others.
    std::shared_ptr<const BuiltShape> built() const;
    bool isBuilt() const;

    std::size_t reclaim() override;
    bool takeRecentUse() override;

private:
    TwipsRect m_bounds;
    TwipsRect m_edgeBounds;
    ShapeSource m_source;
    bool m_windingFill = false;
    std::size_t m_drawCost = 1;
    BudgetCharge m_charge;
    MemoryBudget* m_budget = nullptr; // set by chargeTo at load, before any drawing

    // Shared by the drawing threads; guarded by m_mutex.
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<const BuiltShape> m_built;
    mutable BudgetCharge m_builtCharge;
    mutable bool m_failed = false;
    // Set whenever the paths are used, cleared when the budget looks for memory to take back.
    mutable std::atomic<bool> m_used{false};
};

} // namespace velumo::engine
