#include "engine/text/TextFieldState.h"

#include "engine/text/FontData.h"
#include "engine/text/TextLayout.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

#include "engine/text/DeviceFont.h"

namespace velumo::engine {

namespace {

constexpr double Gutter = 2 * TwipsPerPixel;

FieldFormat formatOf(const EditTextDef& def)
{
    const EditTextDef::Properties& p = def.properties();
    FieldFormat format;
    if (const FontData* font = def.font()) {
        format.font = font->name;
        format.bold = font->bold;
        format.italic = font->italic;
    } else if (!p.fontClass.isEmpty()) {
        format.font = p.fontClass;
    }
    format.size = p.fontHeight / TwipsPerPixel;
    format.color = (std::uint32_t(p.color.r) << 16) | (std::uint32_t(p.color.g) << 8) | p.color.b;
    format.align = TextAlign(std::uint8_t(p.align));
    format.leftMargin = p.leftMargin / TwipsPerPixel;
    format.rightMargin = p.rightMargin / TwipsPerPixel;
    format.indent = p.indent / TwipsPerPixel;
    format.leading = p.leading / TwipsPerPixel;
    return format;
}

} // namespace

TwipsRect toTwips(const QRectF& rect)
{
    return TwipsRect{std::int32_t(std::lround(rect.left())), std::int32_t(std::lround(rect.right())),
        std::int32_t(std::lround(rect.top())), std::int32_t(std::lround(rect.bottom()))};
}

TextFieldState::TextFieldState(
    const EditTextDef& def, int swfVersion, std::vector<std::shared_ptr<const FontData>> fonts)
    : props(def.properties())
    , content(formatOf(def))
    , m_swfVersion(swfVersion)
    , m_def(&def)
{
    if (!fonts.empty()) {
        std::shared_ptr<const FontData> font = def.sharedFont() ? def.sharedFont() : fonts.front();
        m_ownDef = std::make_shared<EditTextDef>(def.properties(), std::move(font), std::move(fonts));
        m_def = m_ownDef.get();
    }
    html = props.html;
    autoSize = props.autoSize ? AutoSize::Left : AutoSize::None;
    selectable = !props.noSelect;
    embedFonts = props.useOutlines;
    if (html) {
        setHtmlText(props.initialText);
        // A single-line field drops the break that ends its initial text.
        if (!props.multiline && content.text().endsWith(u'\r'))
            content.replace(content.length() - 1, content.length(), QString());
    } else
        content.setText(props.initialText);
    contentChanged();
}

void TextFieldState::setHtmlText(const QString& html)
{
    FieldContent::HtmlOptions options;
    options.condenseWhite = condenseWhite;
    // SWF 6 ends the last paragraph with a break in every field, later versions in multiline
    // fields only.
    options.multiline = props.multiline || m_swfVersion < 7;
    // Before SWF 8 white space alone between tags is no text.
    options.dropWhiteRuns = m_swfVersion < 8;
    options.spacingAttributes = m_swfVersion >= 8;
    content.setHtml(html, options);
}

void TextFieldState::chargeTo(MemoryBudget* budget)
{
    m_charge.setBudget(budget);
    const qsizetype before = content.length();
    limitToBudget();
    if (content.length() != before)
        contentChanged();
}

void TextFieldState::limitToBudget()
{
    const std::size_t length = std::size_t(content.length());
    if (m_charge.hold(length * BytesPerCharacter))
        return;
    // A script made the text larger than the movie may hold: the field keeps what fits.
    const std::size_t fits = std::min(length, m_charge.available() / BytesPerCharacter);
    content.replace(qsizetype(fits), content.length(), QString());
    m_charge.hold(fits * BytesPerCharacter);
}

void TextFieldState::contentChanged()
{
    limitToBudget();
    // Layout takes the paragraph attributes of the first paragraph for the whole field.
    const FieldFormat& first = content.formatAt(0);
    props.leading = std::int16_t(std::clamp(first.leading * TwipsPerPixel, -32768.0, 32767.0));
    props.leftMargin = std::uint16_t(std::clamp((first.leftMargin + first.blockIndent) * TwipsPerPixel, 0.0, 65535.0));
    props.rightMargin = std::uint16_t(std::clamp(first.rightMargin * TwipsPerPixel, 0.0, 65535.0));
    props.indent = std::uint16_t(std::clamp(first.indent * TwipsPerPixel, 0.0, 65535.0));
    props.tabStops = first.tabStops;
    props.html = true;
    props.initialText = content.html();
    props.useOutlines = embedFonts;
    props.autoSize = autoSize != AutoSize::None;
    fitToText();
}

QSizeF TextFieldState::textExtent() const
{
    const TextLayout::Result laid = m_def->layoutText(props.initialText, props);
    double width = 0;
    for (const TextLayout::Line& line : laid.lines)
        width = std::max(width, line.width);
    // Leading goes between lines; a single line counts its leading below it.
    const double trailing = laid.lines.size() == 1 ? props.leading : 0.0;
    return {width, laid.lines.empty() ? 0.0 : std::max(0.0, laid.height + trailing)};
}

double TextFieldState::lineHeight() const
{
    const FieldFormat& format = content.formatAt(0);
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return (format.size * 1.1 + format.leading) * TwipsPerPixel;
    TextFormat measured;
    measured.face = format.font;
    measured.size = format.size * TwipsPerPixel;
    const QFontMetricsF metrics(DeviceFont::font(measured));
    return metrics.ascent() + metrics.descent() + format.leading * TwipsPerPixel;
}

int TextFieldState::lineCount() const
{
    return std::max<int>(1, int(m_def->layoutText(props.initialText, props).lines.size()));
}

int TextFieldState::maxScroll() const
{
    const TextLayout::Result laid = m_def->layoutText(props.initialText, props);
    const double visible = props.bounds.toQRectF().height() - 2 * Gutter;
    const int lines = int(laid.lines.size());
    // The last first line from which the remaining lines all fit.
    for (int first = 0; first < lines; ++first) {
        const double top = first == 0 ? 0.0 : laid.lines[std::size_t(first - 1)].baseline;
        const double bottom = laid.lines.back().baseline;
        if (bottom - top <= visible + 1)
            return first + 1;
    }
    return std::max(1, lines);
}

int TextFieldState::bottomScroll() const
{
    const TextLayout::Result laid = m_def->layoutText(props.initialText, props);
    const int lines = int(laid.lines.size());
    if (lines == 0)
        return 1;
    const double visible = props.bounds.toQRectF().height() - 2 * Gutter;
    // The same measure as maxScroll: the lines from the first shown whose baselines fit.
    const int first = std::clamp(scroll, 1, lines) - 1;
    const double top = first == 0 ? 0.0 : laid.lines[std::size_t(first - 1)].baseline;
    int last = first;
    while (last + 1 < lines && laid.lines[std::size_t(last + 1)].baseline - top <= visible + 1)
        ++last;
    return last + 1;
}

void TextFieldState::fitToText()
{
    if (autoSize == AutoSize::None)
        return;
    const QSizeF extent = textExtent();
    QRectF bounds = props.bounds.toQRectF();
    const double height = std::ceil((extent.height() + 2 * Gutter) / TwipsPerPixel) * TwipsPerPixel;
    if (!(props.wordWrap && props.multiline)) {
        const double width = extent.width() + 2 * Gutter + props.leftMargin + props.rightMargin;
        switch (autoSize) {
        case AutoSize::Left:
        case AutoSize::None:
            bounds.setWidth(width);
            break;
        case AutoSize::Right:
            bounds.setLeft(bounds.right() - width);
            break;
        case AutoSize::Center:
            bounds = QRectF(bounds.center().x() - width / 2, bounds.top(), width, bounds.height());
            break;
        }
    }
    bounds.setHeight(height);
    props.bounds = toTwips(bounds);
}

} // namespace velumo::engine
