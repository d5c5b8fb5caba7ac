#include "engine/text/EditTextDef.h"

#include <QPainter>

namespace velumo::engine {

EditTextDef::EditTextDef(Properties properties, std::shared_ptr<const FontData> font)
    : m_props(std::move(properties))
    , m_font(std::move(font))
{
}

// FIXME: interim drawing (device font, no layout) until the text layout lands.
void EditTextDef::draw(RenderContext& context, const DrawParams& params) const
{
    const QString& text = params.text ? *params.text : m_props.initialText;
    QPainter& painter = context.painter;
    painter.save();
    QFont font;
    font.setPixelSize(std::max<int>(1, m_props.fontHeight));
    painter.setFont(font);
    painter.setPen(params.colorTransform.apply(m_props.color).toQColor());
    painter.drawText(m_props.bounds.toQRectF(), Qt::TextWordWrap, text);
    painter.restore();
}

bool EditTextDef::hitTest(QPointF point, const DrawParams&) const
{
    return m_props.bounds.toQRectF().contains(point);
}

QPainterPath EditTextDef::clipPath(const DrawParams&) const
{
    QPainterPath path;
    path.addRect(m_props.bounds.toQRectF());
    return path;
}

} // namespace velumo::engine
