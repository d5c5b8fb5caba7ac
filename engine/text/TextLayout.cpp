#include "engine/text/TextLayout.h"

#include <algorithm>

namespace velumo::engine {

namespace {

struct Item {
    char16_t ch;
    std::size_t span;
    double advance;
};

bool isSpace(char16_t ch)
{
    return ch == u' ' || ch == u'\t' || ch == 0x3000;
}

// Chinese and Japanese text wraps between any two characters.
bool isCjk(char16_t ch)
{
    return ch >= 0x2E80 && !(ch >= 0xD800 && ch <= 0xDFFF) && ch < 0xFF00;
}

} // namespace

TextLayout::Result TextLayout::layout(
    const std::vector<TextParagraph>& paragraphs, const TextMeasure& measure, const Options& options)
{
    Result result;
    double previousBottom = options.box.top(); // bottom of the previous line (its descent included)
    bool firstLine = true;

    for (const TextParagraph& paragraph : paragraphs) {
        std::vector<Item> items;
        for (std::size_t s = 0; s < paragraph.spans.size(); ++s) {
            const TextSpan& span = paragraph.spans[s];
            for (qsizetype i = 0; i < span.text.size(); ++i) {
                const char16_t ch = span.text[i].unicode();
                double advance = measure.advance(ch, span.format);
                if (span.format.kerning && i + 1 < span.text.size())
                    advance += measure.kerning(ch, span.text[i + 1].unicode(), span.format);
                items.push_back(Item{ch, s, advance});
            }
        }
        // With tab stops a tab reaches the next stop after `position` (from the box's left, on
        // the line it is on); past the last stop it moves nothing.
        auto tabAdvance = [&options](double position) {
            const auto stop = std::find_if(options.tabStops.begin(), options.tabStops.end(),
                [position](double candidate) { return candidate > position; });
            return stop == options.tabStops.end() ? 0.0 : *stop - position;
        };
        const TextFormat& fallback = paragraph.spans.empty() ? TextFormat{} : paragraph.spans.front().format;

        std::size_t begin = 0;
        bool paragraphStart = true;
        do {
            const double indent = paragraphStart ? options.indent : 0.0;
            const double available = options.box.width() - indent;
            // Find where this line ends.
            std::size_t end = begin;
            double width = 0;
            std::size_t lastBreak = begin; // a line may end before this item
            while (end < items.size()) {
                Item& item = items[end];
                if (item.ch == u'\t' && !options.tabStops.empty())
                    item.advance = tabAdvance(indent + width);
                if (options.wordWrap && end > begin && width + item.advance > available && !isSpace(item.ch)) {
                    if (lastBreak > begin)
                        end = lastBreak;
                    break;
                }
                width += item.advance;
                ++end;
                if (isSpace(item.ch) || isCjk(item.ch) || (end < items.size() && isCjk(items[end].ch)))
                    lastBreak = end;
            }
            // Build the line.
            Line line;
            double ascent = 0, descent = 0;
            double lineWidth = 0;
            // Spaces ending a line take no width; a tab there still does (it reached its stop).
            std::size_t visibleEnd = end;
            while (visibleEnd > begin && isSpace(items[visibleEnd - 1].ch) && items[visibleEnd - 1].ch != u'\t')
                --visibleEnd;
            for (std::size_t k = begin; k < visibleEnd; ++k)
                lineWidth += items[k].advance;
            if (begin == end) {
                ascent = measure.ascent(fallback);
                descent = measure.descent(fallback);
            }
            double offset = 0;
            switch (paragraph.align) {
            case TextAlign::Right:
                offset = available - lineWidth;
                break;
            case TextAlign::Center:
                offset = (available - lineWidth) / 2;
                break;
            default:
                break;
            }
            // Justified lines, all but a paragraph's last, share the free width among their spaces.
            double perSpace = 0;
            if (paragraph.align == TextAlign::Justify && end < items.size()) {
                const auto spaces = std::count_if(items.begin() + std::ptrdiff_t(begin),
                    items.begin() + std::ptrdiff_t(visibleEnd), [](const Item& item) { return isSpace(item.ch); });
                if (spaces > 0 && available > lineWidth)
                    perSpace = (available - lineWidth) / double(spaces);
            }
            double x = options.box.left() + indent + offset;
            for (std::size_t k = begin; k < end; ++k) {
                const Item& item = items[k];
                const TextFormat& format = paragraph.spans[item.span].format;
                ascent = std::max(ascent, measure.ascent(format));
                descent = std::max(descent, measure.descent(format));
                if (line.runs.empty() || !(line.runs.back().format == format))
                    line.runs.push_back(Run{format, {}, {}});
                line.runs.back().text += QChar(item.ch);
                line.runs.back().x.push_back(x);
                x += item.advance;
                if (isSpace(item.ch) && k < visibleEnd)
                    x += perSpace;
            }
            line.width = lineWidth;
            line.baseline = previousBottom + (firstLine ? 0.0 : options.leading) + ascent;
            previousBottom = line.baseline + descent;
            firstLine = false;
            result.lines.push_back(std::move(line));
            // Spaces that caused the break do not start the next line.
            begin = end;
            while (options.wordWrap && begin < items.size() && isSpace(items[begin].ch) && begin > 0)
                ++begin;
            paragraphStart = false;
        } while (begin < items.size());
    }
    result.height = previousBottom - options.box.top();
    return result;
}

} // namespace velumo::engine
