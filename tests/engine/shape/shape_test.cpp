#include "engine/shape/MorphShapeDef.h"
#include "engine/shape/ShapeDef.h"
#include "engine/shape/ShapeTags.h"
#include "tests/engine/shape/ShapeFixture.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace velumo;
using namespace velumo::engine;
using namespace velumo::test;

namespace {

const Rgba Red{255, 0, 0, 255};
const Rgba Blue{0, 0, 255, 255};
const Rgba Green{0, 255, 0, 255};
const Rgba White{255, 255, 255, 255};

// A DefineShape body: id 1, bounds, styles, records.
ByteList shapeBody(int version, const ByteList& styles, const ByteList& records, TwipsRect bounds = {0, 4000, 0, 4000})
{
    BodyWriter w;
    w.u16(1).rect(bounds.xMin, bounds.xMax, bounds.yMin, bounds.yMax);
    if (version == 4)
        w.rect(bounds.xMin, bounds.xMax, bounds.yMin, bounds.yMax).u8(0);
    w.bytes(styles).bytes(records);
    return w.data();
}

std::uint16_t shapeCode(int version)
{
    static const std::uint16_t codes[] = {0, 2, 22, 32, 83};
    return codes[version];
}

std::shared_ptr<const DrawableDef> parseShape(int version, const ByteList& body, ParseEnv& env)
{
    auto result = parseDefineShape(makeTag(shapeCode(version), body), env.context());
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().describe());
    if (!result.ok())
        return nullptr;
    EXPECT_EQ(result->id, 1);
    return std::dynamic_pointer_cast<const DrawableDef>(result->def);
}

QRgb at(const QImage& image, double xTwips, double yTwips)
{
    return image.pixel(int(xTwips / TwipsPerPixel), int(yTwips / TwipsPerPixel));
}

} // namespace

TEST(ShapeDrawing, SolidSquareInEveryShapeVersion)
{
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        ParseEnv env;
        RecordWriter records;
        records.rect(400, 400, 1200, 1200, 0, 1);
        const ByteList body = shapeBody(version, styleArrays({solidFill(Red, version >= 3)}, {}), records.finish());
        auto shape = parseShape(version, body, env);
        ASSERT_TRUE(shape);
        const QImage image = renderDrawable(*shape, 100, 100);
        EXPECT_TRUE(near(at(image, 1000, 1000), Red));
        EXPECT_TRUE(near(at(image, 200, 200), White));
        EXPECT_TRUE(near(at(image, 1800, 1000), White));
        EXPECT_EQ(shape->bounds(), QRectF(0, 0, 4000, 4000));
    }
}

TEST(ShapeDrawing, InnerSquareOfTheOtherSideIsAHole)
{
    ParseEnv env;
    RecordWriter records;
    records.rect(0, 0, 2000, 2000, 0, 1); // fill on the right: inside
    records.rect(600, 600, 800, 800, 1, 0); // fill on the left: outside, so a hole
    const ByteList body = shapeBody(3, styleArrays({solidFill(Red, true)}, {}), records.finish());
    auto shape = parseShape(3, body, env);
    ASSERT_TRUE(shape);
    const QImage image = renderDrawable(*shape, 100, 100);
    EXPECT_TRUE(near(at(image, 300, 1000), Red));
    EXPECT_TRUE(near(at(image, 1000, 1000), White));
    EXPECT_TRUE(shape->hitTest(QPointF(300, 1000), {}));
    EXPECT_FALSE(shape->hitTest(QPointF(1000, 1000), {}));
    EXPECT_TRUE(shape->clipPath({}).contains(QPointF(300, 1000)));
    EXPECT_FALSE(shape->clipPath({}).contains(QPointF(1000, 1000)));
}

// Two fills share a curved edge: the left square (red) bulges into the right one (blue). The
// shared edge carries blue as fillStyle0 and red as fillStyle1; both fills must be closed with
// it, the blue one with the edge reversed.
TEST(ShapeDrawing, SharedEdgeServesBothFillSides)
{
    ParseEnv env;
    RecordWriter records;
    records.fillBits = 2;
    records.lineBits = 0;
    records.moveTo(1000, 0).change(2, 1, -1).curveTo(1800, 500, 1000, 1000);
    records.change(0, 1, -1).lineTo(0, 1000).lineTo(0, 0).lineTo(1000, 0);
    records.moveTo(1000, 0).change(0, 2, -1).lineTo(2000, 0).lineTo(2000, 1000).lineTo(1000, 1000);
    const ByteList body
        = shapeBody(3, styleArrays({solidFill(Red, true), solidFill(Blue, true)}, {}), records.finish());
    auto shape = parseShape(3, body, env);
    ASSERT_TRUE(shape);
    const QImage image = renderDrawable(*shape, 120, 60);
    EXPECT_TRUE(near(at(image, 500, 500), Red));
    EXPECT_TRUE(near(at(image, 1250, 500), Red)); // inside the bulge
    EXPECT_TRUE(near(at(image, 1700, 500), Blue));
    EXPECT_TRUE(near(at(image, 1400, 40), Blue)); // beside the bulge, near the top
    EXPECT_TRUE(near(at(image, 2200, 500), White));
}

// Zoomed in far beyond the device, a shape is cut to what shows before it is filled; the cut
// keeps holes and lines.
TEST(ShapeDrawing, HugeScaleDrawsWhatShows)
{
    ParseEnv env;
    RecordWriter records;
    records.lineBits = 1;
    records.rect(0, 0, 2000, 2000, 0, 1, 1);
    records.rect(600, 600, 800, 800, 1, 0, 1);
    auto shape = parseShape(
        3, shapeBody(3, styleArrays({solidFill(Red, true)}, {lineStyle(1, Blue, true)}), records.finish()), env);
    ASSERT_TRUE(shape);
    // 20 device pixels per twip: the square is 40000 pixels wide. The view is centred on the
    // hole's left edge (600, 1000).
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-600 * 20 + 50, -1000 * 20 + 50);
    painter.scale(20, 20);
    TestLookup lookup;
    RenderContext context{painter, Quality::High, lookup};
    shape->draw(context, {});
    painter.end();
    EXPECT_TRUE(near(image.pixel(20, 50), Red)); // left of the hole's edge
    EXPECT_TRUE(near(image.pixel(80, 50), White)); // in the hole
    EXPECT_TRUE(near(image.pixel(50, 50), Blue, 60)); // the hairline on the edge
}

TEST(ShapeDrawing, GradientsShowTheirEndColours)
{
    struct Case {
        std::uint8_t type;
        QPointF first, last; // where the first and the last stop show
    };
    // The shape is 0..3200 twips square; the gradient square is scaled onto it.
    const double scale = 3200.0 / 32768.0;
    const Case cases[] = {
        {0x10, {100, 1600}, {3100, 1600}},
        {0x12, {1600, 1600}, {100, 100}},
        {0x13, {1600, 1600}, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        ParseEnv env;
        RecordWriter records;
        records.rect(0, 0, 3200, 3200, 0, 1);
        const ByteList fill = gradientFill(c.type, scale, 1600, 1600, {{0, Red}, {255, Blue}});
        const ByteList body = shapeBody(4, styleArrays({fill}, {}), records.finish());
        auto shape = parseShape(4, body, env);
        ASSERT_TRUE(shape);
        const QImage image = renderDrawable(*shape, 160, 160);
        EXPECT_TRUE(near(at(image, c.first.x(), c.first.y()), Red, 40))
            << std::hex << at(image, c.first.x(), c.first.y());
        EXPECT_TRUE(near(at(image, c.last.x(), c.last.y()), Blue, 40)) << std::hex << at(image, c.last.x(), c.last.y());
    }
}

// A stop at the ratio of the one before it takes the next ramp entry, so every stop shows; one
// pushed past the last entry is dropped. The gradient spans 256 pixels, one entry each.
TEST(ShapeDrawing, GradientStopsWithSharedRatios)
{
    const Rgba Black{0, 0, 0, 255};
    ParseEnv env;
    RecordWriter records;
    records.rect(0, 0, 5120, 200, 0, 1);
    const ByteList fill = gradientFill(0x10, 5120.0 / 32768.0, 2560, 100,
        {{0, Red}, {0, Blue}, {128, Green}, {128, Black}, {128, Red}, {255, Green}, {255, Black}});
    auto shape = parseShape(4, shapeBody(4, styleArrays({fill}, {}), records.finish(), {0, 5120, 0, 200}), env);
    ASSERT_TRUE(shape);
    const QImage image = renderDrawable(*shape, 256, 10, {}, Quality::Low);
    const std::pair<int, Rgba> expected[] = {{0, Red}, {1, Blue}, {128, Green}, {129, Black}, {130, Red}, {255, Green}};
    for (const auto& [x, color] : expected)
        EXPECT_TRUE(near(image.pixel(x, 5), color, 0)) << x << " " << std::hex << image.pixel(x, 5);
}

// The gradient square spread over 128 pixels: ramp entry i covers positions i/256..(i+1)/256,
// so the centre of pixel x lies at entry position 2x + 1, on the border of entries 2x and 2x + 1.
// Aliased drawing blends the two entries (their centres are at 2x + 0.5 and 2x + 1.5);
// antialiased drawing takes entry 2x + 1. A steep ramp (eight levels an entry) shows any shift.
TEST(ShapeDrawing, GradientRampIsSampledAtPixelCentres)
{
    const Rgba Black{0, 0, 0, 255};
    struct Case {
        Quality quality;
        double entry; // where pixel x is coloured, as an entry position times two
    };
    for (const Case& c : {Case{Quality::Low, 0.5}, Case{Quality::High, 1.0}}) {
        SCOPED_TRACE(int(c.quality));
        ParseEnv env;
        RecordWriter records;
        records.rect(0, 0, 2560, 200, 0, 1);
        const ByteList fill = gradientFill(0x10, 2560.0 / 32768.0, 1280, 100, {{0, Black}, {32, White}});
        auto shape = parseShape(4, shapeBody(4, styleArrays({fill}, {}), records.finish(), {0, 2560, 0, 200}), env);
        ASSERT_TRUE(shape);
        const QImage image = renderDrawable(*shape, 128, 10, {}, c.quality);
        for (int x = 0; x < 24; ++x) {
            const int grey = std::min(255, int(255 * (2 * x + c.entry) / 32));
            ASSERT_EQ(image.pixel(x, 5), qRgb(grey, grey, grey)) << x;
        }
    }
}

// A line filled with a gradient (LINESTYLE2) takes its colours from the same ramp.
TEST(ShapeDrawing, AliasedGradientLineUsesTheRamp)
{
    const Rgba Black{0, 0, 0, 255};
    BodyWriter line;
    line.u16(160).u8(0x40 | 0x08).u8(0x01); // flat caps, has a fill
    line.bytes(gradientFill(0x10, 5120.0 / 32768.0, 2560, 100, {{0, Black}, {32, White}}));
    ParseEnv env;
    RecordWriter records;
    records.change(-1, -1, 1).moveTo(0, 100).lineTo(5120, 100);
    auto shape = parseShape(4, shapeBody(4, styleArrays({}, {line.data()}), records.finish(), {0, 5120, 0, 200}), env);
    ASSERT_TRUE(shape);
    const QImage image = renderDrawable(*shape, 256, 10, {}, Quality::Low);
    for (int x = 0; x < 48; ++x) {
        const int grey = std::min(255, 255 * x / 32);
        ASSERT_EQ(image.pixel(x, 5), qRgb(grey, grey, grey)) << x;
    }
}

TEST(ShapeDrawing, GradientSpreadModesBeyondTheSquare)
{
    // The gradient square covers only the left half (0..1600); red to blue.
    const double scale = 1600.0 / 32768.0;
    struct Case {
        std::uint8_t spread;
        Rgba atLeftOfSecondHalf; // just past the end of the square
    };
    const Case cases[] = {{0, Blue}, {1, Blue}, {2, Red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.spread));
        ParseEnv env;
        RecordWriter records;
        records.rect(0, 0, 3200, 800, 0, 1);
        const ByteList fill = gradientFill(0x10, scale, 800, 400, {{0, Red}, {255, Blue}}, c.spread);
        auto shape = parseShape(4, shapeBody(4, styleArrays({fill}, {}), records.finish()), env);
        ASSERT_TRUE(shape);
        const QImage image = renderDrawable(*shape, 160, 40);
        EXPECT_TRUE(near(at(image, 1640, 400), c.atLeftOfSecondHalf, 50)) << std::hex << at(image, 1640, 400);
    }
}

TEST(ShapeDrawing, ColorTransformAppliesToFills)
{
    ParseEnv env;
    RecordWriter records;
    records.rect(0, 0, 2000, 2000, 0, 1);
    auto shape = parseShape(3, shapeBody(3, styleArrays({solidFill(Red, true)}, {}), records.finish()), env);
    ASSERT_TRUE(shape);
    DrawParams params;
    params.colorTransform.multR = 0;
    params.colorTransform.addB = 255;
    const QImage image = renderDrawable(*shape, 100, 100, params);
    EXPECT_TRUE(near(at(image, 1000, 1000), Blue));
}

TEST(ShapeDrawing, BitmapFillsRepeatOrClip)
{
    QImage pixels(2, 1, QImage::Format_ARGB32);
    pixels.setPixel(0, 0, qRgb(255, 0, 0));
    pixels.setPixel(1, 0, qRgb(0, 255, 0));
    struct Case {
        std::uint8_t type;
        bool repeats;
    };
    for (const Case c : {Case{0x40, true}, Case{0x42, true}, Case{0x41, false}, Case{0x43, false}}) {
        SCOPED_TRACE(int(c.type));
        ParseEnv env;
        env.lookup.add(7, std::make_shared<FakeBitmap>(pixels));
        RecordWriter records;
        records.rect(0, 0, 1600, 400, 0, 1);
        // 200 twips (10 pixels) per bitmap pixel: the bitmap covers 0..400 twips.
        const ByteList body = shapeBody(3, styleArrays({bitmapFill(c.type, 7, 200, 0, 0)}, {}), records.finish());
        auto shape = parseShape(3, body, env);
        ASSERT_TRUE(shape);
        const QImage image = renderDrawable(*shape, 80, 20, {}, Quality::High, 1.0, &env.lookup);
        EXPECT_TRUE(near(at(image, 100, 100), Red, 30)) << std::hex << at(image, 100, 100);
        EXPECT_TRUE(near(at(image, 300, 100), Green, 30)) << std::hex << at(image, 300, 100);
        // Past the bitmap a repeating fill starts over; a clipped one spreads its edge pixels.
        EXPECT_TRUE(near(at(image, 500, 100), c.repeats ? Red : Green, 30)) << std::hex << at(image, 500, 100);
        EXPECT_TRUE(near(at(image, 1500, 300), Green, 30)) << std::hex << at(image, 1500, 300);
        EXPECT_TRUE(near(at(image, 1300, 300), c.repeats ? Red : Green, 30)) << std::hex << at(image, 1300, 300);

        DrawParams tinted;
        tinted.colorTransform.multR = 0;
        tinted.colorTransform.multG = 0;
        tinted.colorTransform.addB = 255;
        const QImage blue = renderDrawable(*shape, 80, 20, tinted, Quality::High, 1.0, &env.lookup);
        EXPECT_TRUE(near(at(blue, 100, 100), Blue, 30));
    }
}

TEST(ShapeDrawing, MissingBitmapLeavesTheAreaEmpty)
{
    ParseEnv env;
    RecordWriter records;
    records.rect(0, 0, 1600, 400, 0, 1);
    auto shape = parseShape(3, shapeBody(3, styleArrays({bitmapFill(0x41, 9, 20, 0, 0)}, {}), records.finish()), env);
    ASSERT_TRUE(shape);
    const QImage image = renderDrawable(*shape, 80, 20);
    EXPECT_TRUE(near(at(image, 100, 200), White));
}

TEST(ShapeDrawing, LineWidthAndCaps)
{
    struct Case {
        std::uint8_t cap;
        bool beyondEnd; // whether the cap reaches 4 px past the end point
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(int(c.cap));
        ParseEnv env;
        RecordWriter records;
        records.fillBits = 0;
        records.lineBits = 1;
        records.moveTo(400, 1000).change(-1, -1, 1).lineTo(1600, 1000);
        // 10 pixels wide.
        const ByteList body = shapeBody(4, styleArrays({}, {lineStyle2(200, Red, c.cap, 0, c.cap)}), records.finish());
        auto shape = parseShape(4, body, env);
        ASSERT_TRUE(shape);
        const QImage image = renderDrawable(*shape, 100, 100);
        EXPECT_TRUE(near(at(image, 1000, 1000), Red));
        EXPECT_TRUE(near(at(image, 1000, 1080), Red)); // 4 px off the centre line
        EXPECT_TRUE(near(at(image, 1000, 1140), White)); // 7 px off
        EXPECT_EQ(near(at(image, 1660, 1000), Red, 40), c.beyondEnd) << std::hex << at(image, 1660, 1000);
        EXPECT_TRUE(shape->hitTest(QPointF(1000, 1050), {}));
        EXPECT_FALSE(shape->hitTest(QPointF(1000, 1400), {}));
    }
}

TEST(ShapeDrawing, StartAndEndCapsMayDiffer)
{
    ParseEnv env;
    RecordWriter records;
    records.fillBits = 0;
    records.lineBits = 1;
    records.moveTo(400, 1000).change(-1, -1, 1).lineTo(1600, 1000);
    // Square at the start, none at the end; 10 pixels wide.
    const ByteList body = shapeBody(4, styleArrays({}, {lineStyle2(200, Red, 2, 0, 1)}), records.finish());
    auto shape = parseShape(4, body, env);
    ASSERT_TRUE(shape);
    const QImage image = renderDrawable(*shape, 100, 100);
    EXPECT_TRUE(near(at(image, 340, 1060), Red, 40)) << std::hex << at(image, 340, 1060); // inside the square cap
    EXPECT_TRUE(near(at(image, 1660, 1000), White, 40)) << std::hex << at(image, 1660, 1000); // no cap
    EXPECT_TRUE(near(at(image, 1000, 1000), Red));
}

TEST(ShapeDrawing, HairlineStaysOnePixelWhenScaledDown)
{
    ParseEnv env;
    RecordWriter records;
    records.fillBits = 0;
    records.lineBits = 1;
    records.moveTo(0, 1000).change(-1, -1, 1).lineTo(4000, 1000);
    auto shape = parseShape(3, shapeBody(3, styleArrays({}, {lineStyle(0, Red, true)}), records.finish()), env);
    ASSERT_TRUE(shape);
    // A quarter of the size: the line still darkens a row of pixels.
    const QImage image = renderDrawable(*shape, 60, 60, {}, Quality::Low, 0.25);
    int red = 0;
    for (int x = 0; x < 40; ++x) {
        for (int y = 10; y < 15; ++y)
            red += near(image.pixel(x, y), Red, 60) ? 1 : 0;
    }
    EXPECT_GE(red, 40);
}

TEST(ShapeDrawing, NewStylesDrawOverEarlierOnes)
{
    ParseEnv env;
    RecordWriter records;
    records.fillBits = 1;
    records.lineBits = 0;
    records.rect(0, 0, 2000, 2000, 0, 1);
    records.newStyles(styleArrays({solidFill(Blue, true)}, {}), 1, 0, -1, -1, -1);
    records.rect(500, 500, 1000, 1000, 0, 1);
    auto shape = parseShape(3, shapeBody(3, styleArrays({solidFill(Red, true)}, {}), records.finish()), env);
    ASSERT_TRUE(shape);
    const QImage image = renderDrawable(*shape, 100, 100);
    EXPECT_TRUE(near(at(image, 200, 200), Red));
    EXPECT_TRUE(near(at(image, 1000, 1000), Blue));
}

TEST(ShapeDrawing, LowQualityIsAliased)
{
    ParseEnv env;
    RecordWriter records;
    records.moveTo(0, 0).change(-1, 1, -1).lineTo(2000, 300).lineTo(300, 2000).lineTo(0, 0);
    auto shape = parseShape(3, shapeBody(3, styleArrays({solidFill(Red, true)}, {}), records.finish()), env);
    ASSERT_TRUE(shape);
    auto blended = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += !near(image.pixel(x, y), Red, 2) && !near(image.pixel(x, y), White, 2);
        }
        return count;
    };
    EXPECT_EQ(blended(renderDrawable(*shape, 100, 100, {}, Quality::Low)), 0);
    EXPECT_GT(blended(renderDrawable(*shape, 100, 100, {}, Quality::High)), 10);
    EXPECT_GT(blended(renderDrawable(*shape, 100, 100, {}, Quality::Medium)), 10);
}

// Low quality paints the pixels whose centres are inside; a centre on a left or top edge
// counts as inside, one on a right or bottom edge as outside, for solid and gradient fills.
TEST(ShapeDrawing, AliasedFillTakesCentresOnLeftAndTopEdges)
{
    const Rgba Black{0, 0, 0, 255};
    for (const bool gradient : {false, true}) {
        SCOPED_TRACE(gradient ? "gradient" : "solid");
        ParseEnv env;
        RecordWriter records;
        records.rect(50, 70, 100, 100, 0, 1); // x 2.5 .. 7.5, y 3.5 .. 8.5 px
        const ByteList fill
            = gradient ? gradientFill(0x10, 0.05, 100, 100, {{0, Black}, {255, Black}}) : solidFill(Black, true);
        auto shape = parseShape(3, shapeBody(3, styleArrays({fill}, {}), records.finish()), env);
        ASSERT_TRUE(shape);
        const QImage image = renderDrawable(*shape, 12, 12, {}, Quality::Low);
        auto painted = [&](int x, int y) { return near(image.pixel(x, y), Black, 0); };
        EXPECT_TRUE(painted(2, 5)) << "left";
        EXPECT_FALSE(painted(1, 5));
        EXPECT_FALSE(painted(7, 5)) << "right";
        EXPECT_TRUE(painted(6, 5));
        EXPECT_TRUE(painted(5, 3)) << "top";
        EXPECT_FALSE(painted(5, 2));
        EXPECT_FALSE(painted(5, 8)) << "bottom";
        EXPECT_TRUE(painted(5, 7));
    }
}

// Edge pixels are covered by the share of a 4 x 4 (High) or 2 x 2 (Medium) grid of points
// inside the fill, rounded down: an edge 0.05 px into a pixel misses every point, one 0.3 px in
// covers a column of them.
TEST(ShapeDrawing, EdgeCoverageCountsGridPoints)
{
    struct Case {
        Quality quality;
        int rightEdge; // twips; the pixel checked is column 10 (200..220 twips)
        int gray;
        bool gradient = false; // the same black from a gradient's ramp
    };
    const Case cases[] = {
        {Quality::High, 201, 255}, // 0.05 px: no point
        {Quality::High, 206, 191}, // 0.3 px: 4 of 16 points, 255 * 12 / 16
        {Quality::High, 211, 127}, // 0.55 px: 8 of 16
        {Quality::High, 219, 0}, // 0.95 px: all 16
        {Quality::Medium, 206, 127}, // 2 of 4 points
        {Quality::Medium, 204, 255}, // 0.2 px: none of the 2 x 2
        {Quality::High, 201, 255, true},
        {Quality::High, 206, 191, true},
    };
    const Rgba Black{0, 0, 0, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rightEdge << (c.gradient ? " gradient" : ""));
        ParseEnv env;
        RecordWriter records;
        records.rect(0, 0, c.rightEdge, 400, 0, 1);
        const ByteList fill
            = c.gradient ? gradientFill(0x10, 0.05, 100, 100, {{0, Black}, {255, Black}}) : solidFill(Black, true);
        auto shape = parseShape(3, shapeBody(3, styleArrays({fill}, {}), records.finish()), env);
        ASSERT_TRUE(shape);
        const QImage image = renderDrawable(*shape, 40, 40, {}, c.quality);
        EXPECT_EQ(qRed(image.pixel(10, 5)), c.gray);
        EXPECT_EQ(qRed(image.pixel(9, 5)), 0);
    }
}

// An aliased one-pixel line on a pixel boundary covers the pixels above and left of it: their
// centres lie on the top and left side of the line's width, which counts as inside.
TEST(ShapeDrawing, AliasedLineOnPixelBoundaryTakesPixelsAboveAndLeft)
{
    for (const std::uint16_t width : {std::uint16_t(20), std::uint16_t(0), std::uint16_t(60)}) {
        SCOPED_TRACE(width);
        ParseEnv env;
        RecordWriter records;
        records.rect(200, 200, 1000, 1000, 0, 0, 1); // edges at pixels 10 and 60
        auto shape = parseShape(3, shapeBody(3, styleArrays({}, {lineStyle(width, Red, true)}), records.finish()), env);
        ASSERT_TRUE(shape);
        const QImage image = renderDrawable(*shape, 80, 80, {}, Quality::Low);
        const int reach = std::max(1, width / 20) / 2; // pixels each side of the centre pixel
        for (int offset = -reach - 1; offset <= reach + 1; ++offset) {
            const bool inside = offset >= -reach && offset <= reach;
            const int near0 = 9 + offset, far = 59 + offset;
            SCOPED_TRACE(offset);
            EXPECT_EQ(near(image.pixel(30, near0), Red, 0), inside) << "top";
            EXPECT_EQ(near(image.pixel(near0, 30), Red, 0), inside) << "left";
            EXPECT_EQ(near(image.pixel(30, far), Red, 0), inside) << "bottom";
            EXPECT_EQ(near(image.pixel(far, 30), Red, 0), inside) << "right";
        }
    }
}

TEST(ShapeReading, EveryTruncationFailsCleanly)
{
    RecordWriter records;
    records.fillBits = 1;
    records.lineBits = 1;
    records.moveTo(100, 100).change(0, 1, 1).lineTo(900, 100).curveTo(900, 900, 100, 900).lineTo(100, 100);
    const ByteList full = shapeBody(4,
        styleArrays({gradientFill(0x13, 0.1, 0, 0, {{0, Red}, {255, Blue}})}, {lineStyle2(40, Red, 1, 2, 2)}),
        records.finish());
    ParseEnv env;
    ASSERT_TRUE(parseDefineShape(makeTag(83, full), env.context()).ok());
    for (std::size_t length = 0; length < full.size(); ++length) {
        const ByteList prefix(full.begin(), full.begin() + std::ptrdiff_t(length));
        const auto result = parseDefineShape(makeTag(83, prefix), env.context());
        EXPECT_FALSE(result.ok()) << length;
    }
}

TEST(ShapeReading, RejectsBadInput)
{
    ParseEnv env;
    {
        SCOPED_TRACE("too many records");
        env.limits.maxShapeRecords = 3;
        RecordWriter records;
        records.rect(0, 0, 100, 100, 0, 1);
        const ByteList body = shapeBody(3, styleArrays({solidFill(Red, true)}, {}), records.finish());
        const auto result = parseDefineShape(makeTag(32, body), env.context());
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, ErrorKind::Limit);
        env.limits = Limits{};
    }
    {
        SCOPED_TRACE("unknown fill type");
        BodyWriter styles;
        styles.u8(1).u8(0x20).u8(0);
        RecordWriter records;
        const ByteList body = shapeBody(3, styles.data(), records.finish());
        const auto result = parseDefineShape(makeTag(32, body), env.context());
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, ErrorKind::Corrupt);
    }
    {
        SCOPED_TRACE("style count beyond the bytes");
        BodyWriter styles;
        styles.u8(0xFF).u16(60000);
        const ByteList body = shapeBody(3, styles.data(), {});
        EXPECT_FALSE(parseDefineShape(makeTag(32, body), env.context()).ok());
    }
}

TEST(ShapeReading, StyleIndexBeyondTheArrayIsIgnored)
{
    ParseEnv env;
    RecordWriter records;
    records.rect(0, 0, 1000, 1000, 0, 5, 7);
    auto shape = parseShape(3, shapeBody(3, styleArrays({solidFill(Red, true)}, {}), records.finish()), env);
    ASSERT_TRUE(shape);
    const QImage image = renderDrawable(*shape, 60, 60);
    EXPECT_TRUE(near(at(image, 500, 500), White));
}

namespace {

// DefineMorphShape(2): a red square at x 0..1000 becomes a blue one at x 2000..3000. `gap` junk
// bytes lie between the start and end edges; `zeroOffset` writes 0 for the end edges' offset.
ByteList morphBody(int version, std::size_t gap = 0, bool zeroOffset = false)
{
    BodyWriter styles;
    styles.u8(1).u8(0x00).rgba(Red).rgba(Blue);
    if (version == 2)
        styles.u8(1).u16(20).u16(100).u8(0x10).u8(0).rgba(Green).rgba(Green); // round caps, bevel joins
    else
        styles.u8(1).u16(20).u16(100).rgba(Green).rgba(Green);
    RecordWriter start;
    start.fillBits = 1;
    start.lineBits = 1;
    start.rect(0, 0, 1000, 1000, 0, 1, 0);
    const ByteList startEdges = start.finish();
    RecordWriter end;
    end.fillBits = 0;
    end.lineBits = 0;
    end.moveTo(2000, 0).lineTo(3000, 0).lineTo(3000, 1000).lineTo(2000, 1000).lineTo(2000, 0);
    const ByteList endEdges = end.finish();

    BodyWriter w;
    w.u16(1).rect(0, 1000, 0, 1000).rect(2000, 3000, 0, 1000);
    if (version == 2)
        w.rect(0, 1000, 0, 1000).rect(2000, 3000, 0, 1000).u8(1);
    w.u32(zeroOffset ? 0u : std::uint32_t(styles.size() + startEdges.size() + gap));
    w.bytes(styles.data()).bytes(startEdges).bytes(ByteList(gap, 0xff)).bytes(endEdges);
    return w.data();
}

} // namespace

TEST(MorphShape, DrawsAtItsRatio)
{
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        ParseEnv env;
        const ByteList body = morphBody(version);
        auto result = parseDefineMorphShape(makeTag(version == 2 ? 84 : 46, body), env.context());
        ASSERT_TRUE(result.ok()) << result.error().describe();
        const auto* morph = dynamic_cast<const MorphShapeDef*>(result->def.get());
        ASSERT_TRUE(morph);
        struct Case {
            std::uint16_t ratio;
            double insideX;
            Rgba color;
        };
        for (const Case c : {Case{0, 500, Red}, Case{32768, 1500, Rgba{128, 0, 127, 255}}, Case{65535, 2500, Blue}}) {
            SCOPED_TRACE(c.ratio);
            DrawParams params;
            params.ratio = c.ratio;
            const QImage image = renderDrawable(*morph, 200, 60, params);
            EXPECT_TRUE(near(at(image, c.insideX, 500), c.color, 3)) << std::hex << at(image, c.insideX, 500);
            EXPECT_TRUE(near(at(image, c.insideX + 1300, 500), White));
            EXPECT_TRUE(morph->hitTest(QPointF(c.insideX, 500), params));
            EXPECT_FALSE(morph->hitTest(QPointF(c.insideX + 1300, 500), params));
        }
        // Going back to an earlier ratio gives the same picture again.
        DrawParams first;
        EXPECT_EQ(renderDrawable(*morph, 160, 60, first), renderDrawable(*morph, 160, 60, first));
        EXPECT_EQ(morph->boundsAt(65535), QRectF(2000, 0, 1000, 1000));
    }
}

// The edges are read again from the kept records for every ratio not cached: wherever the end
// edges lie, each ratio draws as it did the first time.
TEST(MorphShape, RatiosDrawnAgainReadTheKeptRecords)
{
    struct Case {
        std::size_t gap;
        bool zeroOffset;
    };
    for (const Case c : {Case{0, false}, Case{0, true}, Case{7, false}}) {
        SCOPED_TRACE(testing::Message() << c.gap << " " << c.zeroOffset);
        ParseEnv env;
        const ByteList body = morphBody(2, c.gap, c.zeroOffset);
        auto result = parseDefineMorphShape(makeTag(84, body), env.context());
        ASSERT_TRUE(result.ok()) << result.error().describe();
        const auto* morph = dynamic_cast<const MorphShapeDef*>(result->def.get());
        ASSERT_TRUE(morph);
        std::vector<QImage> first;
        for (int round = 0; round < 2; ++round) {
            // More ratios than are cached, so the second round builds each again.
            for (int step = 0; step <= 8; ++step) {
                DrawParams params;
                params.ratio = std::uint16_t(step * 65535 / 8);
                const QImage image = renderDrawable(*morph, 160, 60, params);
                if (round == 0)
                    first.push_back(image);
                else
                    EXPECT_EQ(image, first[std::size_t(step)]) << step;
            }
        }
        EXPECT_TRUE(near(at(first.front(), 500, 500), Red));
        EXPECT_TRUE(near(at(first.back(), 2500, 500), Blue));
        EXPECT_TRUE(near(at(first.back(), 500, 500), White));
    }
}

TEST(MorphShape, EveryTruncationFailsCleanly)
{
    const ByteList full = morphBody(2);
    ParseEnv env;
    for (std::size_t length = 0; length < full.size(); ++length) {
        const ByteList prefix(full.begin(), full.begin() + std::ptrdiff_t(length));
        EXPECT_FALSE(parseDefineMorphShape(makeTag(84, prefix), env.context()).ok()) << length;
    }
}

TEST(ShapeReading, ChargesTheMemoryBudget)
{
    RecordWriter records;
    records.rect(0, 0, 1000, 1000, 0, 1);
    const ByteList shapeBytes = shapeBody(3, styleArrays({solidFill(Red, true)}, {}), records.finish());
    const ByteList morphBytes = morphBody(2);
    struct Case {
        std::uint16_t code;
        const ByteList* body;
    };
    for (const Case& c : {Case{32, &shapeBytes}, Case{84, &morphBytes}}) {
        SCOPED_TRACE(c.code);
        auto parse = [&](ParseEnv& env) {
            const Tag tag = makeTag(c.code, *c.body);
            return c.code == 84 ? parseDefineMorphShape(tag, env.context()) : parseDefineShape(tag, env.context());
        };
        ParseEnv env;
        {
            auto result = parse(env);
            ASSERT_TRUE(result.ok());
            EXPECT_GT(env.budget.used(), 0u);
        }
        EXPECT_EQ(env.budget.used(), 0u); // given back with the definition

        ParseEnv tight;
        tight.budget.reserve(tight.budget.limit() - 16);
        auto refused = parse(tight);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().kind, ErrorKind::Limit);
        EXPECT_EQ(tight.budget.used(), tight.budget.limit() - 16);
    }
}
