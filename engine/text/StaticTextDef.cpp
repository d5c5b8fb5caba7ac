#include "engine/text/StaticTextDef.h"

#include "engine/text/FontDef.h"

#include "engine/shape/VisiblePath.h"
#include "engine/text/GlyphPainter.h"

#include <QPainter>

namespace velumo::engine {

StaticTextDef::StaticTextDef(TwipsRect bounds, std::vector<Run> runs, std::vector<GlyphRecord> records)
    : m_bounds(bounds)
    , m_runs(std::move(runs))
    , m_records(std::move(records))
{
    for (Run& run : m_runs)
        run.pieces = FillPieces::build(run.path);
}

bool StaticTextDef::chargeTo(MemoryBudget& budget)
{
    std::size_t bytes = sizeof(*this) + m_runs.size() * sizeof(Run);
    for (const Run& run : m_runs)
        bytes += (std::size_t(run.path.elementCount()) + run.pieces.elementCount()) * sizeof(QPainterPath::Element);
    return m_charge.reserve(budget, bytes);
}

void StaticTextDef::draw(RenderContext& context, const DrawParams& params) const
{
    QPainter& painter = context.painter;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, context.quality != Quality::Low);
    if (context.quality == Quality::Low)
        VisiblePath::nudgeForAliasing(painter);
    const GlyphPainter glyphs(painter, context.quality);
    for (const Run& run : m_runs)
        glyphs.fill(run.path, run.pieces, params.colorTransform.apply(run.color).toQColor());
    painter.restore();
}

bool StaticTextDef::hitTest(QPointF point, const DrawParams&) const
{
    return m_bounds.toQRectF().contains(point);
}

QPainterPath StaticTextDef::clipPath(const DrawParams&) const
{
    QPainterPath all;
    all.setFillRule(Qt::WindingFill);
    for (const Run& run : m_runs)
        all.addPath(run.path);
    return all;
}

QString StaticTextDef::characters(const CharacterLookup& lookup) const
{
    QString text;
    for (const GlyphRecord& record : m_records) {
        const auto* font = dynamic_cast<const FontDef*>(lookup.character(record.fontId));
        if (!font)
            continue;
        const FontData& data = font->data();
        for (std::uint32_t index : record.glyphs) {
            if (index < data.glyphs.size() && data.glyphs[index].code != 0)
                text += QChar(data.glyphs[index].code);
        }
    }
    return text;
}

} // namespace velumo::engine
