// Tabs move the text to the next tab stop; past the last stop they move nothing.
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

using namespace velumo::engine;

namespace {

// Every character 100 twips wide, tabs too.
class FixedMeasure : public TextMeasure {
public:
    double advance(char16_t, const TextFormat&) const override { return 100; }
    double ascent(const TextFormat&) const override { return 200; }
    double descent(const TextFormat&) const override { return 50; }
};

std::vector<double> positions(const QString& text, std::vector<double> stops)
{
    TextParagraph paragraph;
    paragraph.spans.push_back(TextSpan{text, TextFormat{}});
    TextLayout::Options options;
    options.box = QRectF(0, 0, 100000, 1000);
    options.tabStops = std::move(stops);
    const TextLayout::Result laid = TextLayout::layout({paragraph}, FixedMeasure(), options);
    std::vector<double> x;
    for (const TextLayout::Run& run : laid.lines.at(0).runs)
        x.insert(x.end(), run.x.begin(), run.x.end());
    return x;
}

} // namespace

TEST(TabStops, TabsGoToTheNextStopAndStopAfterTheLast)
{
    // a \t b \t c \t d with stops at 250 and 400: b at 250, c at 400, d right after the tab.
    const std::vector<double> x = positions(QStringLiteral("a\tb\tc\td"), {250, 400});
    EXPECT_EQ(x, (std::vector<double>{0, 100, 250, 350, 400, 500, 500}));
    // A stop the text has passed is skipped.
    EXPECT_EQ(positions(QStringLiteral("abc\td"), {250, 600}), (std::vector<double>{0, 100, 200, 300, 600}));
    // Without stops a tab is as wide as the font makes it.
    EXPECT_EQ(positions(QStringLiteral("a\tb"), {}), (std::vector<double>{0, 100, 200}));
}

TEST(TabStops, AWrappedLineCountsItsStopsFromItsOwnStartAndKeepsItsLastTab)
{
    // "ab\tcd\tef\tg" in a 600-twip wrapping box with stops at 250 and 550: the tab after "cd"
    // reaches 550, so "ef" would end past the box and starts the second line, where the stops
    // count from that line's start.
    TextParagraph paragraph;
    paragraph.spans.push_back(TextSpan{QStringLiteral("ab\tcd\tef\tg"), TextFormat{}});
    TextLayout::Options options;
    options.box = QRectF(0, 0, 600, 1000);
    options.wordWrap = true;
    options.tabStops = {250, 550};
    const TextLayout::Result laid = TextLayout::layout({paragraph}, FixedMeasure(), options);
    ASSERT_EQ(laid.lines.size(), 2u);
    auto xs = [](const TextLayout::Line& line) {
        std::vector<double> x;
        for (const TextLayout::Run& run : line.runs)
            x.insert(x.end(), run.x.begin(), run.x.end());
        return x;
    };
    EXPECT_EQ(xs(laid.lines[0]), (std::vector<double>{0, 100, 200, 250, 350, 450}));
    EXPECT_EQ(xs(laid.lines[1]), (std::vector<double>{0, 100, 200, 250}));
    // A tab ending a line is part of its width.
    EXPECT_EQ(laid.lines[0].width, 550);
    EXPECT_EQ(laid.lines[1].width, 350);
}
