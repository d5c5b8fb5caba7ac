#include "engine/text/EditTextDef.h"
#include "engine/text/FontDef.h"
#include "engine/text/GlyphPainter.h"
#include "engine/text/HtmlText.h"
#include "engine/text/StaticTextDef.h"
#include "engine/text/SwfString.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextTags.h"
#include "tests/engine/shape/ShapeFixture.h"

#include <gtest/gtest.h>

using namespace velumo;
using namespace velumo::engine;
using namespace velumo::test;

namespace {

const Rgba Red{255, 0, 0, 255};
const Rgba White{255, 255, 255, 255};

// A glyph: a box from x 100 to 700 and from 800 above the baseline to it, in 1024-unit ems.
ByteList boxGlyph(int unitScale)
{
    RecordWriter records;
    records.fillBits = 1;
    records.lineBits = 0;
    records.rect(100 * unitScale, -800 * unitScale, 600 * unitScale, 800 * unitScale, 0, 1);
    return records.finish();
}

// DefineFont2 (code 48) or DefineFont3 (75) with the box as 'A' and an empty 'B', with layout.
ByteList font2Body(std::uint16_t code, std::uint16_t id = 2, const std::string& name = "Box", bool bold = false)
{
    const int unitScale = code == 75 ? 20 : 1;
    const ByteList glyph = boxGlyph(unitScale);
    BodyWriter w;
    w.u16(id).u8(0x80 | 0x04 | (bold ? 0x01 : 0)).u8(0).u8(std::uint8_t(name.size()));
    for (char c : name)
        w.u8(std::uint8_t(c));
    w.u16(2);
    const std::uint16_t first = 2 * 2 + 2;
    w.u16(first).u16(std::uint16_t(first + glyph.size())); // offsets
    const ByteList empty = RecordWriter{}.finish();
    w.u16(std::uint16_t(first + glyph.size() + empty.size())); // code table offset
    w.bytes(glyph).bytes(empty);
    // The bold face has the box under 'B'.
    bold ? w.u16('B').u16('A') : w.u16('A').u16('B');
    w.u16(std::uint16_t(900 * unitScale)).u16(std::uint16_t(200 * unitScale)).s16(0);
    w.s16(std::int16_t(800 * unitScale)).s16(std::int16_t(500 * unitScale));
    w.rect(0, 0, 0, 0).rect(0, 0, 0, 0);
    w.u16(0);
    return w.data();
}

// DefineText (11) or DefineText2 (33) with "AA" at (x, y), 1024 twips high.
ByteList textBody(std::uint16_t code, std::uint16_t fontId = 2, std::int16_t x = 200, std::int16_t y = 1200,
    std::uint16_t height = 1024)
{
    BodyWriter w;
    w.u16(3).rect(0, 4000, 0, 2000).matrix().u8(8).u8(16);
    w.u8(0x8F).u16(fontId);
    code == 33 ? w.rgba(Red) : w.rgb(Red);
    w.s16(x).s16(y).u16(height).u8(2);
    BitPacker bits;
    bits.ub(8, 0);
    bits.sb(16, 1000);
    bits.ub(8, 0);
    bits.sb(16, 1000);
    w.bytes(bits.take()).u8(0);
    return w.data();
}

struct EditTextFields {
    std::uint16_t fontId = 0; // 0: none
    bool useOutlines = false;
    bool html = false;
    bool multiline = true;
    bool wordWrap = true;
    std::string variable = "field";
    std::string text;
    std::uint16_t height = 400;
    Rgba color = Red;
    std::uint16_t leftMargin = 0;
};

ByteList editTextBody(const EditTextFields& f)
{
    BodyWriter w;
    w.u16(4).rect(0, 4000, 0, 2000);
    const std::uint8_t first = std::uint8_t((f.text.empty() ? 0 : 0x80) | (f.wordWrap ? 0x40 : 0)
        | (f.multiline ? 0x20 : 0) | 0x04 | 0x02 | (f.fontId ? 0x01 : 0));
    const std::uint8_t second = std::uint8_t(0x20 | (f.html ? 0x02 : 0) | (f.useOutlines ? 0x01 : 0));
    w.u8(first).u8(second);
    if (f.fontId)
        w.u16(f.fontId).u16(f.height);
    w.rgba(f.color).u16(100);
    w.u8(0).u16(f.leftMargin).u16(0).u16(0).s16(0); // layout
    w.string(f.variable);
    if (!f.text.empty())
        w.string(f.text);
    return w.data();
}

QRgb at(const QImage& image, double xTwips, double yTwips)
{
    return image.pixel(int(xTwips / TwipsPerPixel), int(yTwips / TwipsPerPixel));
}

int inkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixel(x, y), White, 30) ? 0 : 1;
    }
    return count;
}

void defineFont(ParseEnv& env, std::uint16_t code, const ByteList& body)
{
    auto font = parseDefineFont(makeTag(code, body), env.context());
    ASSERT_TRUE(font.ok()) << font.error().describe();
    env.lookup.add(font->id, font->def);
}

} // namespace

TEST(StaticText, GlyphsDrawInTheirColourForEveryFontAndTextVersion)
{
    for (std::uint16_t fontCode : {48, 75}) {
        for (std::uint16_t textCode : {11, 33}) {
            SCOPED_TRACE(std::to_string(fontCode) + "/" + std::to_string(textCode));
            ParseEnv env;
            const ByteList fontBytes = font2Body(fontCode);
            defineFont(env, fontCode, fontBytes);
            const ByteList body = textBody(textCode);
            auto text = parseDefineText(makeTag(textCode, body), env.context());
            ASSERT_TRUE(text.ok()) << text.error().describe();
            const auto* def = dynamic_cast<const StaticTextDef*>(text->def.get());
            ASSERT_TRUE(def);
            const QImage image = renderDrawable(*def, 200, 100);
            // The first box spans x 300..900 and y 400..1200; the second starts 1000 later.
            EXPECT_TRUE(near(at(image, 600, 800), Red));
            EXPECT_TRUE(near(at(image, 1600, 800), Red));
            EXPECT_TRUE(near(at(image, 1100, 800), White));
            EXPECT_TRUE(near(at(image, 600, 1400), White));
            EXPECT_TRUE(def->clipPath({}).contains(QPointF(600, 800)));
        }
    }
}

// Aliased glyphs whose edges run through pixel centres: the centres on the left and top edges
// are inside, those on the right and bottom edges outside, as for shapes.
TEST(StaticText, AliasedGlyphEdgesOnPixelCentres)
{
    ParseEnv env;
    defineFont(env, 48, font2Body(48));
    // The first box spans x 310..910 and y 410..1210 twips: 15.5..45.5 and 20.5..60.5 pixels.
    auto text = parseDefineText(makeTag(11, textBody(11, 2, 210, 1210)), env.context());
    ASSERT_TRUE(text.ok()) << text.error().describe();
    const auto* def = dynamic_cast<const StaticTextDef*>(text->def.get());
    ASSERT_TRUE(def);
    const QImage image = renderDrawable(*def, 200, 100, {}, Quality::Low);
    EXPECT_TRUE(near(image.pixel(15, 40), Red, 0));
    EXPECT_TRUE(near(image.pixel(45, 40), White, 0));
    EXPECT_TRUE(near(image.pixel(30, 20), Red, 0));
    EXPECT_TRUE(near(image.pixel(30, 60), White, 0));
}

TEST(StaticText, MissingFontDrawsNothing)
{
    ParseEnv env;
    const ByteList body = textBody(11, 99);
    auto text = parseDefineText(makeTag(11, body), env.context());
    ASSERT_TRUE(text.ok());
    const auto* def = dynamic_cast<const StaticTextDef*>(text->def.get());
    ASSERT_TRUE(def);
    EXPECT_EQ(inkPixels(renderDrawable(*def, 200, 100)), 0);
}

// Static text set in a device font: the font has codes from its info but no outlines.
TEST(StaticText, DeviceFontTextShowsItsCharacters)
{
    ParseEnv env;
    const ByteList empty = RecordWriter{}.finish();
    BodyWriter font;
    font.u16(2).u16(2).bytes(empty);
    defineFont(env, 10, font.data());
    BodyWriter info;
    info.u16(2).u8(0).u8(0x01).u16(0x4E2D); // no name, wide codes: one Chinese character
    auto replaced = parseDefineFontInfo(makeTag(13, info.data()), env.context());
    ASSERT_TRUE(replaced.ok());
    env.lookup.add(2, replaced->def);
    const ByteList body = textBody(11);
    auto text = parseDefineText(makeTag(11, body), env.context());
    ASSERT_TRUE(text.ok());
    const auto* def = dynamic_cast<const StaticTextDef*>(text->def.get());
    ASSERT_TRUE(def);
    const QImage image = renderDrawable(*def, 200, 100);
    EXPECT_GT(inkPixels(image), 100);
    EXPECT_TRUE(near(at(image, 2000, 1500), White)); // nothing far from the two characters
}

TEST(Fonts, LayoutCodesAndKerningOfDefineFont2)
{
    ParseEnv env;
    defineFont(env, 48, font2Body(48));
    const auto* font = dynamic_cast<const FontDef*>(env.lookup.character(2));
    ASSERT_TRUE(font);
    const FontData& data = font->data();
    EXPECT_EQ(data.name, QStringLiteral("Box"));
    EXPECT_EQ(data.emSize, 1024);
    EXPECT_TRUE(data.hasLayout);
    EXPECT_EQ(data.ascent, 900);
    EXPECT_EQ(data.descent, 200);
    ASSERT_EQ(data.glyphs.size(), 2u);
    EXPECT_EQ(data.glyphFor(u'A'), 0);
    EXPECT_EQ(data.glyphFor(u'B'), 1);
    EXPECT_EQ(data.glyphFor(u'C'), -1);
    EXPECT_EQ(data.glyphs[0].advance, 800);
    EXPECT_TRUE(data.glyphs[0].path.contains(QPointF(400, -400)));
    EXPECT_TRUE(data.glyphs[1].path.isEmpty());
}

TEST(Fonts, FontInfoNamesTheGlyphsOfDefineFont)
{
    for (std::uint16_t infoCode : {13, 62}) {
        SCOPED_TRACE(infoCode);
        ParseEnv env;
        const ByteList glyph = boxGlyph(1);
        BodyWriter font;
        font.u16(5).u16(2).bytes(glyph);
        defineFont(env, 10, font.data());

        BodyWriter info;
        info.u16(5).u8(4);
        for (char c : std::string("Sans"))
            info.u8(std::uint8_t(c));
        info.u8(0x01 | 0x02); // wide codes, bold
        if (infoCode == 62)
            info.u8(1);
        info.u16(u'X');
        auto replaced = parseDefineFontInfo(makeTag(infoCode, info.data()), env.context());
        ASSERT_TRUE(replaced.ok()) << replaced.error().describe();
        EXPECT_EQ(replaced->id, 5);
        const auto* def = dynamic_cast<const FontDef*>(replaced->def.get());
        ASSERT_TRUE(def);
        EXPECT_EQ(def->data().name, QStringLiteral("Sans"));
        EXPECT_TRUE(def->data().bold);
        EXPECT_EQ(def->data().glyphFor(u'X'), 0);
        // The earlier definition is left as it was.
        EXPECT_EQ(dynamic_cast<const FontDef*>(env.lookup.character(5))->data().glyphFor(u'X'), -1);

        env.lookup.add(5, replaced->def);
        EditTextFields fields;
        fields.fontId = 5;
        fields.useOutlines = true;
        fields.text = "XX";
        fields.height = 1024;
        const ByteList body = editTextBody(fields);
        auto edit = parseDefineEditText(makeTag(37, body), env.context());
        ASSERT_TRUE(edit.ok());
        const auto* field = dynamic_cast<const EditTextDef*>(edit->def.get());
        ASSERT_TRUE(field);
        const QImage image = renderDrawable(*field, 200, 100);
        // Gutter 40, ascent 0.9 em: the baseline is at 40 + 922; the box covers x 140..740.
        EXPECT_TRUE(near(at(image, 400, 700), Red));
        EXPECT_GT(inkPixels(image), 2 * 25 * 35);
    }
    ParseEnv env;
    BodyWriter orphan;
    orphan.u16(77).u8(0).u8(0);
    EXPECT_FALSE(parseDefineFontInfo(makeTag(13, orphan.data()), env.context()).ok());
}

TEST(EditText, PropertiesAndInitialText)
{
    ParseEnv env;
    EditTextFields fields;
    fields.variable = "_root.score";
    fields.text = "12";
    const ByteList body = editTextBody(fields);
    auto edit = parseDefineEditText(makeTag(37, body), env.context());
    ASSERT_TRUE(edit.ok()) << edit.error().describe();
    EXPECT_EQ(edit->id, 4);
    const auto* field = dynamic_cast<const EditTextDef*>(edit->def.get());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->variableName(), QStringLiteral("_root.score"));
    EXPECT_EQ(field->initialText(), QStringLiteral("12"));
    EXPECT_EQ(field->maxLength(), 100);
    EXPECT_EQ(field->properties().color, Red);
    EXPECT_TRUE(field->isMultiline());
    EXPECT_EQ(field->bounds(), QRectF(0, 0, 4000, 2000));
    EXPECT_TRUE(field->hitTest(QPointF(100, 100), {}));
}

TEST(EditText, DeviceFontShowsChinese)
{
    ParseEnv env;
    // A font without glyphs that names a face this machine lacks.
    defineFont(env, 48, [] {
        BodyWriter w;
        w.u16(6).u8(0x04).u8(0).u8(6);
        for (char c : std::string("\xE5\xAE\x8B\xE4\xBD\x93"))
            w.u8(std::uint8_t(c));
        w.u16(0);
        return w.data();
    }());
    EditTextFields fields;
    fields.fontId = 6;
    fields.text = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE4\xBD\x93"; // four Chinese characters
    const ByteList body = editTextBody(fields);
    auto edit = parseDefineEditText(makeTag(37, body), env.context());
    ASSERT_TRUE(edit.ok()) << edit.error().describe();
    const auto* field = dynamic_cast<const EditTextDef*>(edit->def.get());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->initialText().size(), 4);
    const QImage image = renderDrawable(*field, 200, 100);
    EXPECT_GT(inkPixels(image), 60);

    // The instance's own text replaces the initial one.
    const QString none;
    DrawParams params;
    params.text = &none;
    EXPECT_EQ(inkPixels(renderDrawable(*field, 200, 100, params)), 0);
}

// DefineFont2 with one glyph 'A': a box over units 0..300 of a 1024-unit em, from 800 above the
// baseline to it, advancing `advance` units, with an A-A kerning pair when `kerning` is not 0.
ByteList spacedFontBody(std::uint16_t id, std::int16_t advance, std::int16_t kerning)
{
    RecordWriter records;
    records.fillBits = 1;
    records.lineBits = 0;
    records.rect(0, -800, 300, 800, 0, 1);
    const ByteList glyph = records.finish();
    BodyWriter w;
    w.u16(id).u8(0x80 | 0x04).u8(0).u8(6);
    for (char c : std::string("Spaced"))
        w.u8(std::uint8_t(c));
    w.u16(1).u16(4).u16(std::uint16_t(4 + glyph.size())).bytes(glyph);
    w.u16('A');
    w.u16(900).u16(200).s16(0).s16(advance).rect(0, 0, 0, 0);
    if (kerning != 0)
        w.u16(1).u16('A').u16('A').s16(kerning);
    else
        w.u16(0);
    return w.data();
}

// A scaled advance (and the kerning joined to it) is cut to whole twips, so fractions do not
// add up along a line. Each case's margin puts pixel `inked` just inside the tenth glyph's left
// edge and pixel `inked - 1` outside it; exact sums would land a fraction of a pixel elsewhere.
TEST(EditText, EmbeddedAdvancesAreCutToWholeTwips)
{
    struct Case {
        std::int16_t advance, kerning;
        std::uint16_t leftMargin;
        int inked;
    };
    // 1021 units at 400 twips: 398.83 cut to 398; the tenth glyph starts at 40 + 4 + 9 * 398 =
    // 3626 twips (181.3 px; 181.67 px uncut). With -80 units of kerning: 367.58 cut to 367 (not
    // 398 + the kerning cut apart, 366): 40 + 11 + 9 * 367 = 3354 twips, 167.7 px (167.25 px apart).
    for (const Case c : {Case{1021, 0, 4, 181}, Case{1021, -80, 11, 168}}) {
        ParseEnv env;
        defineFont(env, 48, spacedFontBody(6, c.advance, c.kerning));
        EditTextFields fields;
        fields.fontId = 6;
        fields.useOutlines = true;
        fields.html = true;
        fields.multiline = false;
        fields.wordWrap = false;
        fields.leftMargin = c.leftMargin;
        fields.text = "<p><font kerning=\"1\">AAAAAAAAAA</font></p>";
        auto edit = parseDefineEditText(makeTag(37, editTextBody(fields)), env.context());
        ASSERT_TRUE(edit.ok());
        const auto* field = dynamic_cast<const EditTextDef*>(edit->def.get());
        ASSERT_TRUE(field);
        const QImage image = renderDrawable(*field, 200, 100, {}, Quality::Low);
        EXPECT_TRUE(near(image.pixel(c.inked, 12), Red, 0)) << c.advance << " " << c.kerning;
        EXPECT_TRUE(near(image.pixel(c.inked - 1, 12), White, 0)) << c.advance << " " << c.kerning;
    }
}

// Field text is tinted through an 8.8 fixed-point multiplier: 153 shows as 152, 204 as 203.
TEST(EditText, EmbeddedTextColourGoesThroughTheFixedPointMultiplier)
{
    ParseEnv env;
    defineFont(env, 48, spacedFontBody(6, 1024, 0));
    EditTextFields fields;
    fields.fontId = 6;
    fields.useOutlines = true;
    fields.text = "A";
    fields.color = Rgba{255, 153, 204, 255};
    auto edit = parseDefineEditText(makeTag(37, editTextBody(fields)), env.context());
    ASSERT_TRUE(edit.ok());
    const auto* field = dynamic_cast<const EditTextDef*>(edit->def.get());
    ASSERT_TRUE(field);
    for (const Quality quality : {Quality::Low, Quality::High}) {
        const QImage image = renderDrawable(*field, 200, 100, {}, quality);
        EXPECT_TRUE(near(image.pixel(5, 12), Rgba{255, 152, 203, 255}, 0)) << int(quality);
    }
    EXPECT_EQ(GlyphPainter::fieldColor(Rgba{0, 128, 255, 255}), (Rgba{0, 127, 255, 255}));
}

// At High and Medium quality a glyph edge pixel is covered by the count of the points of a
// 4 x 4 (2 x 2) grid inside it, rounded down: red over white leaves green at 255 * (16 - n) / 16
// (255 * (4 - n) / 4). Qt's own antialiasing gives the area instead (an edge 0.1 px into a
// pixel: 26 for the area, 255 for the grid).
TEST(StaticText, AntialiasedGlyphEdgesCountTheSamplingGrid)
{
    struct Case {
        Quality quality;
        std::int16_t x, y; // text origin: the box spans x + 100 .. x + 700, y - 800 .. y twips
        int px, py, green;
    };
    const Case cases[] = {
        // Box 15.1..45.1 by 20.15..60.15 px.
        {Quality::High, 202, 1203, 15, 40, 0}, // all 16 points
        {Quality::High, 202, 1203, 45, 40, 255}, // none
        {Quality::High, 202, 1203, 30, 20, 63}, // 3 rows of 4
        {Quality::High, 202, 1203, 30, 60, 191}, // 1 row
        {Quality::High, 202, 1203, 15, 20, 63}, // 4 columns by 3 rows
        {Quality::Medium, 202, 1203, 15, 40, 0}, {Quality::Medium, 202, 1203, 45, 40, 255},
        {Quality::Medium, 202, 1203, 30, 60, 255},
        // Box 15.5..45.5 by 20.5..60.5 px: half of every edge pixel.
        {Quality::High, 210, 1210, 15, 40, 127}, {Quality::High, 210, 1210, 15, 20, 191}, // 2 by 2 of 16
        {Quality::Medium, 210, 1210, 45, 40, 127}, {Quality::Medium, 210, 1210, 45, 60, 191}, // 1 of 4
    };
    ParseEnv env;
    defineFont(env, 48, font2Body(48));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.quality)) + " at " + std::to_string(c.px) + "," + std::to_string(c.py));
        auto text = parseDefineText(makeTag(11, textBody(11, 2, c.x, c.y)), env.context());
        ASSERT_TRUE(text.ok()) << text.error().describe();
        const auto* def = dynamic_cast<const StaticTextDef*>(text->def.get());
        ASSERT_TRUE(def);
        const QRgb pixel = renderDrawable(*def, 200, 100, {}, c.quality).pixel(c.px, c.py);
        EXPECT_EQ(qRed(pixel), 255);
        EXPECT_EQ(qGreen(pixel), c.green);
    }
}

// A field's glyphs are sampled the same way, at any scale, and stop at the whole pixels Qt's
// clip keeps of the field: the field ends at 274.5 px here, the tenth glyph spans 270.4..278.4.
TEST(EditText, AntialiasedGlyphsCoverSixteenthsUpToTheFieldsClip)
{
    ParseEnv env;
    defineFont(env, 48, spacedFontBody(6, 1024, 0));
    EditTextFields fields;
    fields.fontId = 6;
    fields.useOutlines = true;
    fields.multiline = false;
    fields.wordWrap = false;
    fields.leftMargin = 300;
    fields.text = "AAAAAAAAAAAA";
    auto edit = parseDefineEditText(makeTag(37, editTextBody(fields)), env.context());
    ASSERT_TRUE(edit.ok());
    const auto* field = dynamic_cast<const EditTextDef*>(edit->def.get());
    ASSERT_TRUE(field);
    constexpr double Scale = 1.3725;
    for (const int grid : {4, 2}) {
        SCOPED_TRACE(grid);
        const QImage image = renderDrawable(*field, 300, 150, {}, grid == 4 ? Quality::High : Quality::Medium, Scale);
        const int samples = grid * grid;
        int partial = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int green = qGreen(image.pixel(x, y));
                bool onGrid = false;
                for (int n = 0; n <= samples && !onGrid; ++n)
                    onGrid = green == 255 * (samples - n) / samples;
                ASSERT_TRUE(onGrid) << green << " at " << x << "," << y;
                partial += green != 0 && green != 255 ? 1 : 0;
            }
        }
        EXPECT_GT(partial, 20); // edges do get partial coverage
        EXPECT_TRUE(near(image.pixel(274, 15), Red, 0));
        EXPECT_TRUE(near(image.pixel(275, 15), White, 0));
    }
}

// At Low quality a pixel is filled exactly when its centre is inside the curve. A round glyph of
// eight quadratics, at several sizes and offsets, matches the exact inside test at every pixel
// whose centre is farther than a twip from the outline; Qt draws such short curves as a few
// lines that stray up to an eighth of a pixel from them.
TEST(StaticText, AliasedCurvesFillThePixelsWhoseCentresAreInside)
{
    // The outline in glyph units: a ring of quadratics (control, end) around (512, -512).
    struct Quad {
        QPointF control, end;
    };
    std::vector<Quad> quads;
    const double pi = std::acos(-1.0);
    const QPointF centre(512, -512);
    for (int i = 0; i < 8; ++i) {
        const double a1 = pi / 4 * (i + 1), mid = a1 - pi / 8;
        const double outer = 500 / std::cos(pi / 8);
        quads.push_back(Quad{centre + QPointF(std::round(outer * std::cos(mid)), std::round(outer * std::sin(mid))),
            centre + QPointF(std::round(500 * std::cos(a1)), std::round(500 * std::sin(a1)))});
    }
    RecordWriter records;
    records.fillBits = 1;
    records.lineBits = 0;
    records.change(-1, 1, -1).moveTo(int(quads.back().end.x()), int(quads.back().end.y()));
    for (const Quad& q : quads)
        records.curveTo(int(q.control.x()), int(q.control.y()), int(q.end.x()), int(q.end.y()));
    const ByteList glyph = records.finish();
    BodyWriter font;
    font.u16(2).u8(0x04).u8(0).u8(1).u8('O').u16(1).u16(4).u16(std::uint16_t(4 + glyph.size()));
    font.bytes(glyph).u16('A');

    // The true outline, cut into pieces far shorter than any pixel.
    QPolygonF outline;
    QPointF from = quads.back().end;
    for (const Quad& q : quads) {
        for (int k = 1; k <= 400; ++k) {
            const double t = k / 400.0, u = 1 - t;
            outline << u * u * from + 2 * u * t * q.control + t * t * q.end;
        }
        from = q.end;
    }
    int checked = 0, wrong = 0;
    for (const std::uint16_t height : {1000, 400, 330, 240, 170}) {
        for (const std::int16_t x0 : {200, 207, 213}) {
            ParseEnv env;
            defineFont(env, 48, font.data());
            auto text = parseDefineText(makeTag(11, textBody(11, 2, x0, 1200, height)), env.context());
            ASSERT_TRUE(text.ok()) << text.error().describe();
            const auto* def = dynamic_cast<const StaticTextDef*>(text->def.get());
            ASSERT_TRUE(def);
            const QImage image = renderDrawable(*def, 200, 100, {}, Quality::Low);
            const double scale = height / 1024.0;
            const QPolygonF placed = QTransform(scale, 0, 0, scale, x0, 1200).map(outline);
            const QRectF box = placed.boundingRect().adjusted(-2, -2, 2, 2);
            // The second glyph starts 1000 twips to the right of the first.
            for (int py = 0; py < 100; ++py) {
                for (int px = 0; px < 60; ++px) {
                    const QPointF pixel(20 * (px + 0.5), 20 * (py + 0.5));
                    if (box.contains(pixel)) {
                        double nearest = 1e9;
                        for (const QPointF& p : placed)
                            nearest = std::min(nearest, std::hypot(p.x() - pixel.x(), p.y() - pixel.y()));
                        if (nearest < 1)
                            continue; // within a twip of the outline
                    }
                    const bool inside = box.contains(pixel) && placed.containsPoint(pixel, Qt::OddEvenFill);
                    ++checked;
                    if (!near(image.pixel(px, py), inside ? Red : White, 0)) {
                        ++wrong;
                        ADD_FAILURE() << "height " << height << " at " << x0 << ": pixel " << px << ", " << py;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 5000);
    EXPECT_EQ(wrong, 0);
}

// The laid-out glyphs of the last text are kept; a different text must still show itself.
TEST(EditText, EachDrawShowsTheTextItIsGiven)
{
    ParseEnv env;
    defineFont(env, 48, spacedFontBody(6, 1024, 0));
    EditTextFields fields;
    fields.fontId = 6;
    fields.useOutlines = true;
    fields.text = "A";
    auto edit = parseDefineEditText(makeTag(37, editTextBody(fields)), env.context());
    ASSERT_TRUE(edit.ok());
    const auto* field = dynamic_cast<const EditTextDef*>(edit->def.get());
    ASSERT_TRUE(field);
    const QString one = QStringLiteral("A"), three = QStringLiteral("AAA"), none;
    // Each 'A' is a box of 117 by 312 twips: about 6 by 16 pixels.
    for (const QString* text : {&one, &three, &none, &one, &three}) {
        DrawParams params;
        params.text = text;
        const int ink = inkPixels(renderDrawable(*field, 200, 100, params, Quality::Low));
        EXPECT_NEAR(ink, 6 * 16 * text->size(), 12 * text->size()) << text->toStdString();
    }
    const int initial = inkPixels(renderDrawable(*field, 200, 100, {}, Quality::Low));
    EXPECT_NEAR(initial, 6 * 16, 12);
}

// As a mask, a field in embedded glyphs covers its glyphs only; a device-font field, or one
// with a background, covers its rectangle.
TEST(EditText, MaskOfAFieldIsItsGlyphs)
{
    ParseEnv env;
    defineFont(env, 48, spacedFontBody(6, 1024, 0));
    for (const bool outlines : {true, false}) {
        EditTextFields fields;
        fields.fontId = 6;
        fields.useOutlines = outlines;
        fields.text = "AA";
        auto edit = parseDefineEditText(makeTag(37, editTextBody(fields)), env.context());
        ASSERT_TRUE(edit.ok());
        const auto* field = dynamic_cast<const EditTextDef*>(edit->def.get());
        ASSERT_TRUE(field);
        const QString three = QStringLiteral("AAA");
        DrawParams params;
        params.text = &three;
        const QPainterPath mask = field->clipPath(params);
        // The first box spans x 40..157 twips, the third 840..957; y about 79..391.
        EXPECT_TRUE(mask.contains(QPointF(100, 300))) << outlines;
        EXPECT_TRUE(mask.contains(QPointF(900, 300))) << outlines;
        EXPECT_EQ(mask.contains(QPointF(300, 300)), !outlines); // between glyphs
        EXPECT_EQ(mask.contains(QPointF(3000, 1500)), !outlines); // empty part of the field
    }
}

// Low quality draws device text aliased too: every pixel is the text colour or the background.
TEST(EditText, DeviceTextIsAliasedAtLowQuality)
{
    ParseEnv env;
    EditTextFields fields;
    fields.text = "KIWI wave";
    fields.height = 580;
    auto edit = parseDefineEditText(makeTag(37, editTextBody(fields)), env.context());
    ASSERT_TRUE(edit.ok());
    const auto* field = dynamic_cast<const EditTextDef*>(edit->def.get());
    ASSERT_TRUE(field);
    const QImage image = renderDrawable(*field, 200, 100, {}, Quality::Low);
    int red = 0, other = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            red += near(p, Red, 0) ? 1 : 0;
            other += near(p, Red, 0) || near(p, White, 0) ? 0 : 1;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_EQ(other, 0);
}

TEST(EditText, HtmlColourShows)
{
    ParseEnv env;
    EditTextFields fields;
    fields.html = true;
    fields.text = "<p><font color=\"#0000FF\" size=\"30\">WWW</font></p>";
    const ByteList body = editTextBody(fields);
    auto edit = parseDefineEditText(makeTag(37, body), env.context());
    ASSERT_TRUE(edit.ok());
    const auto* field = dynamic_cast<const EditTextDef*>(edit->def.get());
    const QImage image = renderDrawable(*field, 200, 100);
    int blue = 0, red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            blue += qBlue(p) > 200 && qRed(p) < 60 ? 1 : 0;
            red += qRed(p) > 200 && qBlue(p) < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 40);
    EXPECT_EQ(red, 0);
}

// The regular face has a box under 'A' and nothing under 'B'; the bold one the other way round.
TEST(EditText, HtmlBoldPicksTheBoldEmbeddedFont)
{
    ParseEnv env;
    defineFont(env, 48, font2Body(48, 2, "Box", false));
    defineFont(env, 48, font2Body(48, 8, "Box", true));
    struct Case {
        std::string html;
        bool ink;
    };
    for (const Case& c :
        {Case{"<b>B</b>", true}, Case{"B", false}, Case{"<b>A</b>", false}, Case{"A", true}, Case{"<u>B</u>", true}}) {
        SCOPED_TRACE(c.html);
        EditTextFields fields;
        fields.fontId = 2;
        fields.useOutlines = true;
        fields.html = true;
        fields.text = c.html;
        fields.height = 1024;
        const ByteList body = editTextBody(fields);
        auto edit = parseDefineEditText(makeTag(37, body), env.context());
        ASSERT_TRUE(edit.ok());
        const auto* field = dynamic_cast<const EditTextDef*>(edit->def.get());
        EXPECT_EQ(inkPixels(renderDrawable(*field, 200, 100)) > 0, c.ink);
    }
}

TEST(HtmlText, ParagraphsFormatsAndEntities)
{
    TextFormat base;
    base.color = Red;
    const auto paragraphs
        = HtmlText::parse(QStringLiteral("<p align=\"center\"><font color=\"#00ff00\" size=\"20\" kerning=\"1\">"
                                         "A&amp;B</font>c<unknown>d</unknown></p><p>x<br>y&#20013;</p>"),
            base, TextAlign::Left);
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0].align, TextAlign::Center);
    ASSERT_EQ(paragraphs[0].spans.size(), 2u);
    EXPECT_EQ(paragraphs[0].spans[0].text, QStringLiteral("A&B"));
    EXPECT_EQ(paragraphs[0].spans[0].format.color, (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(paragraphs[0].spans[0].format.size, 400);
    EXPECT_TRUE(paragraphs[0].spans[0].format.kerning);
    EXPECT_EQ(paragraphs[0].spans[1].text, QStringLiteral("cd"));
    EXPECT_EQ(paragraphs[0].spans[1].format.color, Red);
    EXPECT_EQ(paragraphs[1].align, TextAlign::Left);
    EXPECT_EQ(paragraphs[1].spans[0].text, QStringLiteral("x"));
    EXPECT_EQ(paragraphs[2].spans[0].text, QString::fromUtf8("y\xE4\xB8\xAD"));

    const auto plain = HtmlText::plain(QStringLiteral("one\r\ntwo\rthree<b>"), base, TextAlign::Right);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[2].spans[0].text, QStringLiteral("three<b>"));
    EXPECT_EQ(plain[2].align, TextAlign::Right);
}

// Attributes come quoted either way or bare, in any case, spaced around '='; a name that only
// appears inside another attribute's value is not an attribute.
TEST(HtmlText, AttributeForms)
{
    struct Case {
        const char* html;
        Rgba color;
        double size;
        QString face;
    };
    const Rgba green{0, 255, 0, 255};
    const Case cases[] = {
        {"<font color=\"#00ff00\" size=\"20\">x</font>", green, 400, {}},
        {"<FONT COLOR='#00FF00' SIZE='20'>x</FONT>", green, 400, {}},
        {"<font color = #00ff00 size=20>x</font>", green, 400, {}},
        {"<font face=\"size=9 color=#0000ff\">x</font>", Red, 240, QStringLiteral("size=9 color=#0000ff")},
        {"<font face='Arial Bold'/>x", Red, 240, QStringLiteral("Arial Bold")},
        {"<font size=\"+5\" face>x</font>", Red, 340, {}},
    };
    for (const Case& c : cases) {
        TextFormat base;
        base.color = Red;
        const auto paragraphs = HtmlText::parse(QString::fromUtf8(c.html), base, TextAlign::Left);
        ASSERT_EQ(paragraphs.size(), 1u) << c.html;
        ASSERT_EQ(paragraphs[0].spans.size(), 1u) << c.html;
        const TextFormat& format = paragraphs[0].spans[0].format;
        EXPECT_EQ(format.color, c.color) << c.html;
        EXPECT_EQ(format.size, c.size) << c.html;
        EXPECT_EQ(format.face, c.face) << c.html;
    }
}

namespace {

// Every character is 100 twips wide, ascent 80, descent 20.
class FixedMeasure : public TextMeasure {
public:
    double advance(char16_t, const TextFormat&) const override { return 100; }
    double ascent(const TextFormat&) const override { return 80; }
    double descent(const TextFormat&) const override { return 20; }
    double kerning(char16_t left, char16_t right, const TextFormat&) const override
    {
        return left == u'a' && right == u'b' ? -30 : 0;
    }
};

QStringList lineTexts(const TextLayout::Result& result)
{
    QStringList lines;
    for (const auto& line : result.lines) {
        QString text;
        for (const auto& run : line.runs)
            text += run.text;
        lines << text;
    }
    return lines;
}

} // namespace

TEST(TextLayout, WrapsAtSpacesAndBetweenChineseCharacters)
{
    TextLayout::Options options;
    options.box = QRectF(0, 0, 1000, 1000); // ten characters a line
    options.wordWrap = true;
    const TextFormat format;
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {QStringLiteral("aaaa bbbb cccc"), {QStringLiteral("aaaa bbbb "), QStringLiteral("cccc")}},
        {QStringLiteral("abcdefghijklm"), {QStringLiteral("abcdefghij"), QStringLiteral("klm")}},
        {QString::fromUtf8("ab\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4"
                           "\xB8\xAD\xE4\xB8\xAD"),
            {QString::fromUtf8(
                 "ab\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4"
                 "\xB8\xAD"),
                QString::fromUtf8("\xE4\xB8\xAD")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto result
            = TextLayout::layout({TextParagraph{TextAlign::Left, {TextSpan{c.text, format}}}}, FixedMeasure(), options);
        EXPECT_EQ(lineTexts(result), c.lines);
    }
    // Baselines step by ascent + descent + leading; alignment moves the line.
    options.leading = 10;
    const auto result
        = TextLayout::layout({TextParagraph{TextAlign::Right, {TextSpan{QStringLiteral("ab"), format}}},
                                 TextParagraph{TextAlign::Center, {}},
                                 TextParagraph{TextAlign::Center, {TextSpan{QStringLiteral("ab"), format}}}},
            FixedMeasure(), options);
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(result.lines[0].baseline, 80);
    EXPECT_EQ(result.lines[1].baseline, 80 + 20 + 10 + 80);
    EXPECT_EQ(result.lines[0].runs[0].x.front(), 800);
    EXPECT_EQ(result.lines[2].runs[0].x.front(), 400);
    // Justified: the wrapped line spreads over the width, the paragraph's last line does not.
    const auto justified
        = TextLayout::layout({TextParagraph{TextAlign::Justify, {TextSpan{QStringLiteral("aa bb cc dd"), format}}}},
            FixedMeasure(), options);
    ASSERT_EQ(justified.lines.size(), 2u);
    EXPECT_EQ(lineTexts(justified), (QStringList{QStringLiteral("aa bb cc "), QStringLiteral("dd")}));
    EXPECT_EQ(justified.lines[0].runs[0].x[7], 900); // "aa bb cc" (800) ends at 1000
    EXPECT_EQ(justified.lines[1].runs[0].x.front(), 0);
    // Kerning pairs apply only where the format asks for them.
    for (const bool kerning : {false, true}) {
        TextFormat kerned;
        kerned.kerning = kerning;
        const auto pair = TextLayout::layout(
            {TextParagraph{TextAlign::Left, {TextSpan{QStringLiteral("ab"), kerned}}}}, FixedMeasure(), options);
        EXPECT_EQ(pair.lines[0].runs[0].x[1], kerning ? 70 : 100);
    }
    options.wordWrap = false;
    EXPECT_EQ(lineTexts(TextLayout::layout(
                  {TextParagraph{TextAlign::Left, {TextSpan{QStringLiteral("abcdefghijklm"), format}}}}, FixedMeasure(),
                  options)),
        QStringList{QStringLiteral("abcdefghijklm")});
}

TEST(SwfString, OlderMoviesMayCarryGbk)
{
    const std::uint8_t gbk[] = {0xD6, 0xD0, 0xCE, 0xC4}; // two Chinese characters in GBK
    const std::uint8_t utf8[] = {0xE4, 0xB8, 0xAD};
    EXPECT_EQ(decodeSwfString(Bytes(utf8, 3), 5), QString::fromUtf8("\xE4\xB8\xAD"));
    EXPECT_EQ(decodeSwfString(Bytes(utf8, 3), 8), QString::fromUtf8("\xE4\xB8\xAD"));
    EXPECT_EQ(decodeSwfString(Bytes(gbk, 4), 5), QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"));
}

TEST(TextReading, EveryTruncationFailsCleanly)
{
    ParseEnv env;
    defineFont(env, 48, font2Body(48));
    EditTextFields fields;
    fields.fontId = 2;
    fields.text = "abc";
    struct Case {
        std::uint16_t code;
        ByteList body;
    };
    const Case cases[] = {
        {48, font2Body(48)}, {75, font2Body(75)}, {11, textBody(11)}, {33, textBody(33)}, {37, editTextBody(fields)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto parse = [&](const ByteList& body) {
            const Tag tag = makeTag(c.code, body);
            if (c.code == 48 || c.code == 75)
                return parseDefineFont(tag, env.context());
            if (c.code == 37)
                return parseDefineEditText(tag, env.context());
            return parseDefineText(tag, env.context());
        };
        ASSERT_TRUE(parse(c.body).ok());
        // A font may stop after its glyphs and codes; everything before must be there.
        const std::size_t optionalTail = (c.code == 48 || c.code == 75) ? 2 : 0;
        for (std::size_t length = 0; length + optionalTail < c.body.size(); ++length) {
            const ByteList prefix(c.body.begin(), c.body.begin() + std::ptrdiff_t(length));
            EXPECT_FALSE(parse(prefix).ok()) << length;
        }
    }
}

TEST(TextReading, FontsAndTextsChargeTheMemoryBudget)
{
    ParseEnv env;
    defineFont(env, 48, font2Body(48));
    const std::size_t afterFont = env.budget.used();
    EXPECT_GT(afterFont, 0u);
    const ByteList body = textBody(11);
    {
        auto text = parseDefineText(makeTag(11, body), env.context());
        ASSERT_TRUE(text.ok());
        EXPECT_GT(env.budget.used(), afterFont);
    }
    EXPECT_EQ(env.budget.used(), afterFont);

    env.budget.reserve(env.budget.limit() - env.budget.used() - 16);
    const ByteList fontBytes = font2Body(48, 9);
    for (const auto& result :
        {parseDefineFont(makeTag(48, fontBytes), env.context()), parseDefineText(makeTag(11, body), env.context())}) {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, ErrorKind::Limit);
    }
}
