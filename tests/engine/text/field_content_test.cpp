// The formatted text of a field: text and HTML in, text and HTML out.
#include "engine/text/FieldContent.h"

#include <gtest/gtest.h>

using namespace velumo::engine;

namespace {

FieldFormat base()
{
    FieldFormat format;
    format.font = QStringLiteral("Serif");
    format.size = 12;
    return format;
}

const QString kOpen = QStringLiteral(
    "<P ALIGN=\"LEFT\"><FONT FACE=\"Serif\" SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\" KERNING=\"0\">");
const QString kClose = QStringLiteral("</FONT></P>");

} // namespace

TEST(FieldContent, HtmlInputGivesTextWithParagraphBreaks)
{
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"hello\nworld", "hello\rworld"},
        {"<p>a</p><p>b</p>", "ab"}, // a single-line field runs paragraphs together
        {"<p>a</p>", "a"},
        {"a<br>b", "a\rb"},
        {"a<br>", "a\r"},
        {"<b>x</b> &lt;y&gt; &amp;", "x <y> &"},
        {"<unknown>kept</unknown>", "kept"},
    };
    for (const Case& c : cases) {
        FieldContent content(base());
        content.setHtml(QString::fromUtf8(c.html), {});
        EXPECT_EQ(content.text(), QString::fromUtf8(c.text)) << c.html;
        EXPECT_EQ(content.formats().size(), std::size_t(content.length())) << c.html;
    }
}

TEST(FieldContent, CondensedWhiteSpaceCollapsesRuns)
{
    FieldContent content(base());
    content.setHtml(QStringLiteral("a  \n  b"), {.condenseWhite = true});
    EXPECT_EQ(content.text(), QStringLiteral("a b"));
}

TEST(FieldContent, HtmlOutputWritesOneParagraphPerLineAndNestedFonts)
{
    FieldContent content(base());
    content.setText(QStringLiteral("hello world\rnext"));
    EXPECT_EQ(content.html().toStdString(), (kOpen + "hello world" + kClose + kOpen + "next" + kClose).toStdString());

    content.changeFormat(6, 11, [](FieldFormat& f, bool paragraph) {
        if (!paragraph)
            f.bold = true;
    });
    content.changeFormat(0, 3, [](FieldFormat& f, bool paragraph) {
        if (!paragraph)
            f.size = 14;
    });
    // The outer FONT is the paragraph's first run; later runs nest what differs from it.
    const QString open14 = QString(kOpen).replace(QStringLiteral("SIZE=\"12\""), QStringLiteral("SIZE=\"14\""));
    EXPECT_EQ(content.html().toStdString(),
        (open14 + "hel<FONT SIZE=\"12\">lo <B>world</B></FONT>" + kClose + kOpen + "next" + kClose).toStdString());
}

TEST(FieldContent, ParagraphAttributesCoverWholeParagraphs)
{
    FieldContent content(base());
    content.setText(QStringLiteral("one\rtwo"));
    content.changeFormat(1, 2, [](FieldFormat& f, bool paragraph) {
        if (paragraph)
            f.align = TextAlign::Center;
    });
    EXPECT_EQ(content.formatAt(0).align, TextAlign::Center);
    EXPECT_EQ(content.formatAt(3).align, TextAlign::Center); // the paragraph's break
    EXPECT_EQ(content.formatAt(4).align, TextAlign::Left);
    EXPECT_TRUE(content.html().startsWith(QStringLiteral("<P ALIGN=\"CENTER\">")));
}

TEST(FieldContent, TextFormatMarginsAndLeadingRoundTrip)
{
    FieldContent content(base());
    content.setHtml(QStringLiteral("<textformat leftmargin=\"5\" leading=\"2\"><p align=\"right\">"
                                   "<font color=\"#ff0000\">red</font></p></textformat>"),
        {});
    EXPECT_EQ(content.text(), QStringLiteral("red"));
    EXPECT_EQ(content.formatAt(0).color, 0xFF0000u);
    EXPECT_EQ(content.html().toStdString(),
        std::string("<TEXTFORMAT LEFTMARGIN=\"5\" LEADING=\"2\"><P ALIGN=\"RIGHT\"><FONT FACE=\"Serif\" SIZE=\"12\" "
                    "COLOR=\"#FF0000\" LETTERSPACING=\"0\" KERNING=\"0\">red</FONT></P></TEXTFORMAT>"));
}

TEST(FieldContent, ReplaceTakesTheFormatOfTheReplacedText)
{
    FieldContent content(base());
    content.setText(QStringLiteral("abc"));
    content.changeFormat(1, 2, [](FieldFormat& f, bool paragraph) {
        if (!paragraph)
            f.italic = true;
    });
    content.replace(1, 2, QStringLiteral("XY"));
    EXPECT_EQ(content.text(), QStringLiteral("aXYc"));
    EXPECT_TRUE(content.formatAt(1).italic);
    EXPECT_TRUE(content.formatAt(2).italic);
    EXPECT_FALSE(content.formatAt(3).italic);
    content.replace(-5, 100, QStringLiteral("line\nend"));
    EXPECT_EQ(content.text(), QStringLiteral("line\rend"));
}

TEST(FieldContent, HtmlOptionsDecideWhiteSpaceAndTheLastBreak)
{
    struct Case {
        const char* html;
        FieldContent::HtmlOptions options;
        const char* text;
    } cases[] = {
        {"<p>test</p>", {}, "test"},
        {"<p>test</p>", {.multiline = true}, "test\r"},
        {"<p>a</p><p>b</p>", {.multiline = true}, "a\rb\r"},
        {"<p></p>", {.multiline = true}, "\r"},
        {"<b>test</b>\n", {}, "test\r"},
        {"<b>test</b>\n", {.dropWhiteRuns = true}, "test"},
        {"\ntest\n", {.dropWhiteRuns = true}, "\rtest\r"},
        {"<b>test</b> \n", {.condenseWhite = true}, "test "},
        {"<b>test</b> \n", {.condenseWhite = true, .dropWhiteRuns = true}, "test"},
    };
    for (const Case& c : cases) {
        FieldContent content(base());
        content.setHtml(QString::fromUtf8(c.html), c.options);
        EXPECT_EQ(content.text().toStdString(), c.text) << c.html;
    }
}

TEST(FieldContent, AFinalBreakWritesNoEmptyParagraph)
{
    FieldContent content(base());
    content.setText(QStringLiteral("test\r"));
    EXPECT_EQ(content.html().toStdString(), (kOpen + "test" + kClose).toStdString());
    content.setText(QString());
    EXPECT_EQ(content.html().toStdString(), "");
}
