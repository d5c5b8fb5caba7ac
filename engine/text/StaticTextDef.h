#pragma once

#include "engine/character/CharacterDef.h"
#include "engine/shape/BudgetCharge.h"
#include "engine/shape/FillPieces.h"

#include <QString>

#include <vector>

namespace velumo::engine {

// DefineText 1-2: glyph outlines placed once at definition, grouped by colour.
class StaticTextDef : public DrawableDef {
public:
    struct Run {
        Rgba color;
        QPainterPath path; // twips, the text matrix applied
        FillPieces pieces; // the path cut apart, made with the definition when it is long
    };

    // The glyphs of one TEXTRECORD run: indices into the font with this id.
    struct GlyphRecord {
        std::uint16_t fontId = 0;
        std::vector<std::uint32_t> glyphs;
    };

    StaticTextDef(TwipsRect bounds, std::vector<Run> runs, std::vector<GlyphRecord> records = {});

    CharacterKind kind() const override { return CharacterKind::StaticText; }
    QRectF bounds() const override { return m_bounds.toQRectF(); }
    const std::vector<Run>& runs() const { return m_runs; }
    // The characters the text shows, in record order (for TextSnapshot), with the fonts as
    // `lookup` has them (a font may be defined after the text); glyphs without a code are left
    // out.
    QString characters(const CharacterLookup& lookup) const;
    // Charges the placed outlines to the movie's budget; false when it is exhausted.
    bool chargeTo(MemoryBudget& budget);

    void draw(RenderContext& context, const DrawParams& params) const override;
    bool hitTest(QPointF point, const DrawParams& params) const override;
    QPainterPath clipPath(const DrawParams& params) const override;

private:
    TwipsRect m_bounds;
    std::vector<Run> m_runs;
    std::vector<GlyphRecord> m_records;
    BudgetCharge m_charge;
};

} // namespace velumo::engine
