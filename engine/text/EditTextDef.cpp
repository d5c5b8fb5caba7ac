#include "engine/text/EditTextDef.h"

#include "engine/shape/VisiblePath.h"

#include "engine/text/DeviceFont.h"
#include "engine/text/FontData.h"
#include "engine/text/GlyphPainter.h"
#include "engine/text/HtmlText.h"
#include "engine/text/TextFieldState.h"
#include "engine/text/TextLayout.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace velumo::engine {

namespace {

// The field keeps two pixels between its edge and its text.
constexpr double Gutter = 2 * TwipsPerPixel;
// Device text taller than this many device pixels is filled as outlines.
constexpr double LargeTextPixels = 160;

class DeviceMeasure : public TextMeasure {
public:
    double advance(char16_t ch, const TextFormat& format) const override
    {
        return metrics(format).horizontalAdvance(QChar(ch));
    }
    double ascent(const TextFormat& format) const override { return metrics(format).ascent(); }
    double descent(const TextFormat& format) const override { return metrics(format).descent(); }

private:
    const QFontMetricsF& metrics(const TextFormat& format) const
    {
        for (const auto& [key, value] : m_metrics) {
            if (key == format)
                return value;
        }
        m_metrics.emplace_back(format, QFontMetricsF(DeviceFont::font(format)));
        return m_metrics.back().second;
    }
    mutable std::vector<std::pair<TextFormat, QFontMetricsF>> m_metrics;
};

// Without the GUI side of Qt no font can be measured: a plain estimate keeps scripts that ask
// for text sizes running (headless tools, tests).
class EstimatedMeasure : public TextMeasure {
public:
    double advance(char16_t, const TextFormat& format) const override { return std::floor(format.size * 0.5); }
    double ascent(const TextFormat& format) const override { return format.size * 0.9; }
    double descent(const TextFormat& format) const override { return format.size * 0.2; }
};

bool canMeasureDeviceFonts()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

class EmbeddedMeasure : public TextMeasure {
public:
    explicit EmbeddedMeasure(const EditTextDef& field)
        : m_field(field)
    {
    }
    // The player places glyphs on whole twips: a scaled advance is cut to a whole twip.
    double advance(char16_t ch, const TextFormat& format) const override
    {
        const FontData& font = m_field.fontFor(format);
        const int index = font.glyphFor(ch);
        if (index < 0)
            return 0; // the player skips characters the font lacks
        return std::floor(units(font, index) * format.size / font.emSize);
    }
    // The pair's adjustment joins the advance before it is cut to twips.
    double kerning(char16_t left, char16_t right, const TextFormat& format) const override
    {
        const FontData& font = m_field.fontFor(format);
        const int index = font.glyphFor(left);
        const double adjustment = font.kerningBetween(left, right);
        if (index < 0 || adjustment == 0)
            return 0;
        const double advance = units(font, index);
        return std::floor((advance + adjustment) * format.size / font.emSize)
            - std::floor(advance * format.size / font.emSize);
    }
    double ascent(const TextFormat& format) const override
    {
        const FontData& font = m_field.fontFor(format);
        return (font.hasLayout ? font.ascent / font.emSize : 0.9) * format.size;
    }
    double descent(const TextFormat& format) const override
    {
        const FontData& font = m_field.fontFor(format);
        return (font.hasLayout ? font.descent / font.emSize : 0.2) * format.size;
    }

private:
    static double units(const FontData& font, int index)
    {
        const FontGlyph& glyph = font.glyphs[std::size_t(index)];
        return font.hasLayout ? glyph.advance : glyph.path.boundingRect().right() + font.emSize / 16;
    }
    const EditTextDef& m_field;
};

// White background and a one-pixel black frame. The player's frame covers the pixel rows and
// columns of both edges but leaves the bottom-right corner pixel out.
Rgba rgb(std::uint32_t color)
{
    return Rgba{std::uint8_t(color >> 16), std::uint8_t(color >> 8), std::uint8_t(color), 255};
}

void drawBorder(QPainter& painter, const QRectF& bounds, const ColorTransform& transform, Rgba backgroundColor,
    std::optional<Rgba> frameColor)
{
    const QColor background = transform.apply(backgroundColor).toQColor();
    if (!frameColor) {
        painter.fillRect(bounds, background);
        return;
    }
    const QColor frame = transform.apply(*frameColor).toQColor();
    const QTransform world = painter.worldTransform();
    if (world.isRotating()) {
        painter.fillRect(bounds, background);
        QPen pen(frame);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bounds);
        return;
    }
    const QRectF device = world.mapRect(bounds);
    const int x0 = int(std::lround(device.left())), x1 = int(std::lround(device.right()));
    const int y0 = int(std::lround(device.top())), y1 = int(std::lround(device.bottom()));
    painter.save();
    painter.resetTransform();
    painter.fillRect(QRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1), background);
    painter.fillRect(QRect(x0, y0, x1 - x0 + 1, 1), frame);
    painter.fillRect(QRect(x0, y0, 1, y1 - y0 + 1), frame);
    painter.fillRect(QRect(x1, y0, 1, y1 - y0), frame);
    painter.fillRect(QRect(x0, y1, x1 - x0, 1), frame);
    painter.restore();
}

} // namespace

EditTextDef::EditTextDef(Properties properties, std::shared_ptr<const FontData> font,
    std::vector<std::shared_ptr<const FontData>> otherFonts)
    : m_props(std::move(properties))
    , m_font(std::move(font))
    , m_otherFonts(std::move(otherFonts))
{
}

const FontData& EditTextDef::fontFor(const TextFormat& format) const
{
    // HTML picks bold and italic faces (and other faces by name) among the embedded fonts.
    if (m_otherFonts.empty() || !m_font)
        return *m_font;
    const QString& face = format.face.isEmpty() ? m_font->name : format.face;
    const FontData* sameName = nullptr;
    auto consider = [&](const FontData& font) {
        if (font.glyphs.empty() || font.name.compare(face, Qt::CaseInsensitive) != 0)
            return false;
        if (font.bold == format.bold && font.italic == format.italic)
            return true;
        if (!sameName)
            sameName = &font;
        return false;
    };
    if (consider(*m_font))
        return *m_font;
    for (const auto& font : m_otherFonts) {
        if (consider(*font))
            return *font;
    }
    return sameName ? *sameName : *m_font;
}

std::vector<TextParagraph> EditTextDef::paragraphs(const QString& text, const Properties& props) const
{
    TextFormat base;
    base.color = props.color;
    base.size = props.fontHeight;
    if (m_font) {
        base.face = m_font->name;
        // HTML says itself what is bold and italic.
        base.bold = m_font->bold && !props.html;
        base.italic = m_font->italic && !props.html;
    } else if (!props.fontClass.isEmpty()) {
        base.face = props.fontClass;
    }
    const TextAlign align = TextAlign(std::uint8_t(props.align));
    std::vector<TextParagraph> result
        = props.html ? HtmlText::parse(text, base, align) : HtmlText::plain(text, base, align);
    if (props.password) {
        for (TextParagraph& paragraph : result) {
            for (TextSpan& span : paragraph.spans)
                span.text.fill(u'*');
        }
    }
    if (!props.multiline && result.size() > 1)
        result.resize(1); // a single-line field shows its first line only
    return result;
}

QRectF EditTextDef::textBox(const Properties& props)
{
    return props.bounds.toQRectF().adjusted(Gutter + props.leftMargin, Gutter, -(Gutter + props.rightMargin), -Gutter);
}

TextLayout::Options EditTextDef::layoutOptions(const Properties& props)
{
    TextLayout::Options options;
    options.box = textBox(props);
    options.wordWrap = props.wordWrap && props.multiline;
    options.indent = props.indent;
    options.leading = props.leading;
    for (int stop : props.tabStops)
        options.tabStops.push_back(stop * TwipsPerPixel);
    return options;
}

bool EditTextDef::embedded(const Properties& props) const
{
    return props.useOutlines && m_font && !m_font->glyphs.empty();
}

TextLayout::Result EditTextDef::layoutText(const QString& text, const Properties& props) const
{
    if (embedded(props))
        return TextLayout::layout(paragraphs(text, props), EmbeddedMeasure(*this), layoutOptions(props));
    if (!canMeasureDeviceFonts())
        return TextLayout::layout(paragraphs(text, props), EstimatedMeasure(), layoutOptions(props));
    return TextLayout::layout(paragraphs(text, props), DeviceMeasure(), layoutOptions(props));
}

std::shared_ptr<const std::vector<EditTextDef::GlyphRun>> EditTextDef::glyphRuns(
    const QString& text, const Properties& props, bool cache) const
{
    if (cache) {
        const std::lock_guard lock(m_cacheMutex);
        if (m_cachedRuns && m_cachedText == text)
            return m_cachedRuns;
    }
    auto runs = std::make_shared<std::vector<GlyphRun>>();
    const EmbeddedMeasure measure(*this);
    const TextLayout::Result laid = TextLayout::layout(paragraphs(text, props), measure, layoutOptions(props));
    for (const TextLayout::Line& line : laid.lines) {
        for (const TextLayout::Run& run : line.runs) {
            const FontData& font = fontFor(run.format);
            const double scale = run.format.size / font.emSize;
            QPainterPath path;
            for (qsizetype i = 0; i < run.text.size(); ++i) {
                const int index = font.glyphFor(run.text[i].unicode());
                if (index < 0)
                    continue;
                QTransform place;
                place.translate(run.x[std::size_t(i)], line.baseline);
                place.scale(scale, scale);
                path.addPath(place.map(font.glyphs[std::size_t(index)].path));
            }
            if (run.format.underline && !run.text.isEmpty()) {
                // Embedded glyphs carry no underline of their own.
                const double right = run.x.back() + measure.advance(run.text.back().unicode(), run.format);
                const double thickness = std::max(run.format.size / 20, 1.0);
                path.addRect(QRectF(run.x.front(), line.baseline + thickness, right - run.x.front(), thickness));
            }
            FillPieces pieces = FillPieces::build(path);
            runs->push_back(GlyphRun{std::move(path), run.format.color, std::move(pieces)});
        }
    }
    if (!cache)
        return runs;
    const std::lock_guard lock(m_cacheMutex);
    m_cachedText = text;
    m_cachedRuns = runs;
    return runs;
}

void EditTextDef::draw(RenderContext& context, const DrawParams& params) const
{
    // A field a script reached draws with the fonts its state knows.
    if (params.field && &params.field->def() != this)
        return params.field->def().draw(context, params);
    QPainter& painter = context.painter;
    const Properties& props = params.field ? params.field->props : m_props;
    const QRectF bounds = props.bounds.toQRectF();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, context.quality != Quality::Low);
    painter.setRenderHint(QPainter::TextAntialiasing, context.quality != Quality::Low);
    if (context.quality == Quality::Low)
        VisiblePath::nudgeForAliasing(painter);
    if (params.field) {
        const TextFieldState& field = *params.field;
        if (props.border || field.background)
            drawBorder(painter, bounds, params.colorTransform,
                field.background ? rgb(field.backgroundColor) : Rgba{0, 0, 0, 0},
                props.border ? std::optional<Rgba>(rgb(field.borderColor)) : std::nullopt);
    } else if (props.border) {
        drawBorder(painter, bounds, params.colorTransform, Rgba{255, 255, 255, 255}, Rgba{0, 0, 0, 255});
    }
    // Made before the field's clip, which it adds itself.
    GlyphPainter glyphs(painter, context.quality);
    // A field that sizes itself to its text shows all of it.
    if (!props.autoSize)
        glyphs.clipTo(bounds);

    const QString& text = params.field ? props.initialText : params.text ? *params.text : props.initialText;
    // A scrolled field shows its text from line `scroll` on and `hscroll` pixels in.
    if (params.field && (params.field->scroll > 1 || params.field->hscroll > 0)) {
        const TextLayout::Result laid = layoutText(text, props);
        const std::size_t first = std::size_t(params.field->scroll - 1);
        const double up = first < laid.lines.size() ? laid.lines[first].baseline - laid.lines.front().baseline : 0.0;
        painter.translate(-params.field->hscroll * TwipsPerPixel, -up);
    }
    if (embedded(props)) {
        painter.setPen(Qt::NoPen);
        // Held here: an uncached layout lives only as long as this pointer.
        const auto runs = glyphRuns(text, props, !params.field);
        for (const GlyphRun& run : *runs)
            glyphs.fill(
                run.path, run.pieces, params.colorTransform.apply(GlyphPainter::fieldColor(run.color)).toQColor());
    } else {
        const TextLayout::Result laid
            = TextLayout::layout(paragraphs(text, props), DeviceMeasure(), layoutOptions(props));
        // The larger axis scale: a squashed field still rasterises glyphs at the stretched size.
        const QTransform world = painter.worldTransform();
        const double deviceScale = std::max(std::hypot(world.m11(), world.m12()), std::hypot(world.m21(), world.m22()));
        for (const TextLayout::Line& line : laid.lines) {
            for (const TextLayout::Run& run : line.runs) {
                QFont font = DeviceFont::font(run.format);
                // The glyph cache antialiases whatever the render hints say unless the font forbids it.
                if (context.quality == Quality::Low)
                    font.setStyleStrategy(QFont::NoAntialias);
                const QColor color = params.colorTransform.apply(run.format.color).toQColor();
                const QPointF origin(run.x.front(), line.baseline);
                // Large text goes through outlines: the glyph cache would rasterise (and
                // allocate) every glyph at its full device size.
                if (run.format.size * deviceScale > LargeTextPixels) {
                    QPainterPath path;
                    path.addText(origin, font, run.text);
                    painter.fillPath(VisiblePath::forFill(painter, path), color);
                } else {
                    painter.setFont(font);
                    painter.setPen(color);
                    painter.drawText(origin, run.text);
                }
            }
        }
    }
    painter.restore();
}

bool EditTextDef::hitTest(QPointF point, const DrawParams& params) const
{
    const Properties& props = params.field ? params.field->props : m_props;
    return props.bounds.toQRectF().contains(point);
}

// A field in embedded glyphs masks with its glyphs (and its background when it has one); a
// device-font field has no outlines of its own and masks with its rectangle.
QPainterPath EditTextDef::clipPath(const DrawParams& params) const
{
    if (params.field && &params.field->def() != this)
        return params.field->def().clipPath(params);
    const Properties& props = params.field ? params.field->props : m_props;
    const QRectF bounds = props.bounds.toQRectF();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (!embedded(props) || props.border) {
        path.addRect(bounds);
        return path;
    }
    const QString& text = params.field ? props.initialText : params.text ? *params.text : props.initialText;
    const auto runs = glyphRuns(text, props, !params.field);
    for (const GlyphRun& run : *runs)
        path.addPath(run.path);
    if (!props.autoSize && !bounds.contains(path.controlPointRect())) {
        QPainterPath box;
        box.addRect(bounds);
        path = path.intersected(box);
    }
    return path;
}

} // namespace velumo::engine
