#include "engine/core/Movie.h"
#include "engine/core/Player.h"
#include "engine/render/FilterRenderer.h"
#include "engine/swf/Filters.h"
#include "tests/engine/EngineFixture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using velumo::engine::applyFilters;
using velumo::engine::Filter;
using velumo::engine::parseFilterList;
using velumo::engine::Rgba;

namespace {

// A transparent layer with an opaque box (premultiplied).
QImage layerWithBox(QRect box, QRgb color = qRgba(255, 255, 255, 255), QSize size = QSize(80, 60))
{
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            layer.setPixel(x, y, color);
    return layer;
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

Filter blurFilter(double size, int passes = 1)
{
    Filter f;
    f.type = Filter::Type::Blur;
    f.blurX = f.blurY = size;
    f.passes = passes;
    return f;
}

Filter glow(bool inner, bool knockout, bool compositeSource)
{
    Filter f;
    f.type = Filter::Type::Glow;
    f.color = Rgba{255, 0, 0, 255};
    f.blurX = f.blurY = 5;
    f.inner = inner;
    f.knockout = knockout;
    f.compositeSource = compositeSource;
    return f;
}

TEST(FilterBlur, OddBoxIsAsWideAsTheSizeAndTruncates)
{
    // A box from column 40 on, tall enough that rows in the middle see a straight edge.
    QImage layer = layerWithBox(QRect(40, 0, 40, 60));
    applyFilters(layer, {blurFilter(5)}, 1.0);
    // Five pixels wide: each step adds a fifth, truncated, symmetric about the edge.
    const int expected[] = {0, 51, 102, 153, 204, 255};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(alphaAt(layer, 37 + i, 30), expected[i]) << "column " << 37 + i;
}

TEST(FilterBlur, EvenBoxHasHalfWeightEndsAndStaysCentred)
{
    QImage layer = layerWithBox(QRect(40, 0, 40, 60));
    applyFilters(layer, {blurFilter(4)}, 1.0);
    // Taps at -2..2 weighted 1/2, 1, 1, 1, 1/2 over 4: the edge sits between columns 39 and 40.
    const int expected[] = {0, 31, 95, 159, 223, 255};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(alphaAt(layer, 37 + i, 30), expected[i]) << "column " << 37 + i;
    EXPECT_EQ(alphaAt(layer, 38, 30) + alphaAt(layer, 41, 30), 254); // 31 + 223
}

TEST(FilterBlur, PassesWidenTheReachAndSizesFollowTheStageScale)
{
    QImage once = layerWithBox(QRect(40, 0, 40, 60));
    QImage twice = once;
    QImage scaled = once;
    applyFilters(once, {blurFilter(5, 1)}, 1.0);
    applyFilters(twice, {blurFilter(5, 2)}, 1.0);
    applyFilters(scaled, {blurFilter(5, 1)}, 2.0); // a ten-pixel box
    EXPECT_EQ(alphaAt(once, 37, 30), 0);
    EXPECT_GT(alphaAt(twice, 37, 30), 0); // a second pass reaches two more pixels
    EXPECT_EQ(alphaAt(twice, 35, 30), 0);
    EXPECT_GT(alphaAt(scaled, 36, 30), 0);
    EXPECT_EQ(alphaAt(scaled, 34, 30), 0);
}

TEST(FilterGlow, FlagsDecideWhereTheGlowAndTheInstanceShow)
{
    struct Case {
        const char* name;
        bool inner, knockout, composite;
        int insideAlpha; // in the middle of the box
        QRgb insideColor;
        int outsideAlpha; // one pixel left of the box
    };
    // The box is white, the glow red; one pixel outside a five-pixel glow has 2/5 of it.
    const Case cases[] = {
        {"outer", false, false, true, 255, qRgba(255, 255, 255, 255), 102},
        {"outer knockout", false, true, true, 0, 0, 102},
        {"outer hidden", false, false, false, 255, qRgba(255, 0, 0, 255), 102},
        {"inner", true, false, true, 255, qRgba(255, 255, 255, 255), 0},
        {"inner knockout", true, true, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        QImage layer = layerWithBox(QRect(20, 10, 40, 40));
        applyFilters(layer, {glow(c.inner, c.knockout, c.composite)}, 1.0);
        EXPECT_EQ(layer.pixel(40, 30), c.insideColor) << c.name;
        EXPECT_EQ(alphaAt(layer, 40, 30), c.insideAlpha) << c.name;
        EXPECT_EQ(alphaAt(layer, 19, 30), c.outsideAlpha) << c.name;
    }
    // An inner glow reddens the box's rim and leaves its middle.
    QImage layer = layerWithBox(QRect(20, 10, 40, 40));
    applyFilters(layer, {glow(true, false, true)}, 1.0);
    const QRgb rim = layer.pixel(20, 30);
    EXPECT_EQ(qRed(rim), 255);
    EXPECT_LT(qGreen(rim), 255);
    EXPECT_EQ(qGreen(layer.pixel(40, 30)), 255);
}

TEST(FilterGlow, StrengthScalesAndClampsTheBlurredAlpha)
{
    Filter f = glow(false, true, true);
    f.strength = 3;
    QImage layer = layerWithBox(QRect(20, 10, 40, 40));
    applyFilters(layer, {f}, 1.0);
    EXPECT_EQ(alphaAt(layer, 17, 30), 0);
    EXPECT_EQ(alphaAt(layer, 18, 30), 153); // 3 x 51
    EXPECT_EQ(alphaAt(layer, 19, 30), 255); // 3 x 102, clamped
}

TEST(FilterShadow, MovesByTheDistanceAlongTheAngle)
{
    Filter f;
    f.type = Filter::Type::DropShadow;
    f.color = Rgba{0, 0, 0, 255};
    f.blurX = f.blurY = 1;
    f.distance = 4;
    f.angle = 0; // to the right
    QImage layer = layerWithBox(QRect(20, 10, 20, 20));
    applyFilters(layer, {f}, 1.0);
    EXPECT_EQ(layer.pixel(43, 20), qRgba(0, 0, 0, 255)); // the shadow, right of the box
    EXPECT_EQ(alphaAt(layer, 44, 20), 0);
    EXPECT_EQ(alphaAt(layer, 18, 20), 0); // nothing on the left
    EXPECT_EQ(layer.pixel(30, 20), qRgba(255, 255, 255, 255)); // the box over its shadow
}

TEST(FilterBevel, InnerOuterAndFullDrawOnTheirSides)
{
    struct Case {
        const char* name;
        bool inner, onTop;
        bool lightInside, lightOutside;
    };
    const Case cases[] = {
        {"inner", true, false, true, false},
        {"outer", false, false, false, true},
        {"full", false, true, true, true},
    };
    for (const Case& c : cases) {
        Filter f;
        f.type = Filter::Type::Bevel;
        f.highlight = Rgba{255, 0, 0, 255};
        f.color = Rgba{0, 0, 255, 255}; // the shade
        f.blurX = f.blurY = 3;
        f.distance = 2;
        f.angle = 0; // light from the left: the left rim lit, the right one shaded
        f.inner = c.inner;
        f.onTop = c.onTop;
        f.knockout = true; // the bevel alone
        QImage layer = layerWithBox(QRect(20, 10, 40, 40));
        applyFilters(layer, {f}, 1.0);
        const QRgb inside = layer.pixel(21, 30), outside = layer.pixel(18, 30);
        EXPECT_EQ(qAlpha(inside) > 0 && qRed(inside) > qBlue(inside), c.lightInside) << c.name;
        EXPECT_EQ(qAlpha(outside) > 0, c.lightOutside) << c.name;
        const QRgb shadedInside = layer.pixel(58, 30);
        EXPECT_EQ(qAlpha(shadedInside) > 0 && qBlue(shadedInside) > qRed(shadedInside), c.lightInside) << c.name;
        EXPECT_EQ(alphaAt(layer, 40, 30), 0) << c.name; // flat in the middle
    }
}

TEST(FilterGradient, GlowIndexesTheRampByTheBlurredAlpha)
{
    Filter f;
    f.type = Filter::Type::GradientGlow;
    f.gradientColors = {Rgba{0, 0, 0, 0}, Rgba{0, 255, 0, 255}, Rgba{0, 0, 255, 255}};
    f.gradientRatios = {0, 128, 255};
    f.blurX = f.blurY = 5;
    f.knockout = false;
    f.compositeSource = false;
    QImage layer = layerWithBox(QRect(20, 10, 40, 40));
    applyFilters(layer, {f}, 1.0);
    EXPECT_EQ(layer.pixel(40, 30), qRgba(0, 0, 255, 255)); // full alpha: the last stop
    EXPECT_EQ(alphaAt(layer, 5, 30), 0); // no alpha: the first stop
    const QRgb edge = layer.pixel(20, 30); // 153 of 255: between the green and the blue stop
    EXPECT_GT(qGreen(edge), 0);
    EXPECT_GT(qBlue(edge), 0);
}

TEST(FilterGradient, BevelRunsFromHighlightToShade)
{
    Filter f;
    f.type = Filter::Type::GradientBevel;
    f.gradientColors = {Rgba{255, 0, 0, 255}, Rgba{0, 0, 0, 0}, Rgba{0, 0, 255, 255}};
    f.gradientRatios = {0, 128, 255};
    f.blurX = f.blurY = 3;
    f.distance = 2;
    f.angle = 0;
    f.inner = true;
    f.knockout = true;
    f.strength = 4;
    QImage layer = layerWithBox(QRect(20, 10, 40, 40));
    applyFilters(layer, {f}, 1.0);
    EXPECT_EQ(layer.pixel(21, 30), qRgba(255, 0, 0, 255));
    EXPECT_EQ(layer.pixel(58, 30), qRgba(0, 0, 255, 255));
    EXPECT_EQ(alphaAt(layer, 40, 30), 0);
}

TEST(FilterConvolution, MatrixDivisorBiasAndAlpha)
{
    Filter f;
    f.type = Filter::Type::Convolution;
    f.matrixX = f.matrixY = 3;
    // The pixel's left neighbour, halved, plus 10.
    f.convolution = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    f.divisor = 2;
    f.bias = 10;
    f.preserveAlpha = true;
    QImage layer = layerWithBox(QRect(20, 10, 20, 20), qRgba(200, 100, 0, 255));
    applyFilters(layer, {f}, 1.0);
    EXPECT_EQ(layer.pixel(30, 20), qRgba(110, 60, 10, 255));
    // The leftmost column repeats the edge (clamping is on), so it is filtered the same.
    EXPECT_EQ(layer.pixel(20, 20), qRgba(110, 60, 10, 255));

    f.clamp = false;
    f.color = Rgba{0, 0, 0, 255};
    f.preserveAlpha = false;
    f.bias = 0;
    f.divisor = 1;
    QImage edged = layerWithBox(QRect(20, 10, 20, 20), qRgba(200, 100, 0, 255));
    applyFilters(edged, {f}, 1.0);
    EXPECT_EQ(edged.pixel(20, 20), qRgba(0, 0, 0, 255)); // the filter's colour came in from outside
    EXPECT_EQ(edged.pixel(30, 20), qRgba(200, 100, 0, 255));
}

TEST(FilterColorMatrix, WorksOnStraightColours)
{
    Filter f;
    f.type = Filter::Type::ColorMatrix;
    f.matrix = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}; // red and blue swapped
    // Half-transparent orange, premultiplied.
    QImage layer = layerWithBox(QRect(20, 10, 20, 20), qPremultiply(qRgba(255, 128, 0, 128)));
    applyFilters(layer, {f}, 1.0);
    const QRgb straight = qUnpremultiply(layer.pixel(30, 20));
    EXPECT_EQ(qAlpha(straight), 128);
    EXPECT_EQ(qRed(straight), 0);
    EXPECT_NEAR(qBlue(straight), 255, 2);
    EXPECT_NEAR(qGreen(straight), 128, 2);
}

TEST(FilterGlow, TheInstancesColourTransformTintsTheGlowToo)
{
    Filter f = glow(false, false, true);
    f.color = Rgba{0, 0, 0, 255}; // a black glow
    velumo::engine::ColorTransform redder;
    redder.addR = 255;
    redder.multA = 128; // and half faded
    QImage layer = layerWithBox(QRect(20, 10, 40, 40), qRgba(0, 0, 255, 255));
    applyFilters(layer, {f}, 1.0, redder);
    const QRgb glowPixel = qUnpremultiply(layer.pixel(19, 30));
    EXPECT_EQ(qRed(glowPixel), 255);
    EXPECT_EQ(qGreen(glowPixel), 0);
    // Alpha times the 8.8 multiplier, rounded to the nearest.
    EXPECT_EQ(qAlpha(glowPixel), (102 * 128 + 128) / 256);
    const QRgb inside = qUnpremultiply(layer.pixel(40, 30));
    EXPECT_EQ(qRed(inside), 255);
    EXPECT_EQ(qBlue(inside), 255);
    EXPECT_EQ(qAlpha(inside), (255 * 128 + 128) / 256);
    EXPECT_EQ(alphaAt(layer, 5, 30), 0); // nothing appears where nothing was
}

void appendU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

void appendFloat(std::vector<std::uint8_t>& out, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    appendU32(out, bits);
}

TEST(FilterList, ReadsGradientAndConvolutionFilters)
{
    std::vector<std::uint8_t> data = {2};
    // GRADIENTGLOWFILTER: two stops, blur 4 x 2, angle 0, distance 3, strength 1.5, outer on top, 2 passes.
    data.insert(data.end(), {4, 2, 10, 20, 30, 0, 40, 50, 60, 255, 0, 255});
    appendU32(data, 4 << 16);
    appendU32(data, 2 << 16);
    appendU32(data, 0);
    appendU32(data, 3 << 16);
    data.insert(data.end(), {0x80, 0x01, 0x20 | 0x10 | 2});
    // CONVOLUTIONFILTER 2 x 1, divisor 2, bias 1, matrix {1, -1}, colour, clamp off, alpha kept.
    data.insert(data.end(), {5, 2, 1});
    appendFloat(data, 2);
    appendFloat(data, 1);
    appendFloat(data, 1);
    appendFloat(data, -1);
    data.insert(data.end(), {1, 2, 3, 4, 0x01});

    const auto filters = parseFilterList(data, 0);
    ASSERT_TRUE(filters.ok()) << filters.error().message;
    ASSERT_EQ(filters.value().size(), 2u);
    const Filter& g = filters.value()[0];
    EXPECT_EQ(g.type, Filter::Type::GradientGlow);
    ASSERT_EQ(g.gradientColors.size(), 2u);
    EXPECT_EQ(g.gradientColors[1], (Rgba{40, 50, 60, 255}));
    EXPECT_EQ(g.gradientRatios, (std::vector<std::uint8_t>{0, 255}));
    EXPECT_DOUBLE_EQ(g.blurX, 4);
    EXPECT_DOUBLE_EQ(g.distance, 3);
    EXPECT_DOUBLE_EQ(g.strength, 1.5);
    EXPECT_TRUE(g.onTop);
    EXPECT_TRUE(g.compositeSource);
    EXPECT_EQ(g.passes, 2);
    const Filter& c = filters.value()[1];
    EXPECT_EQ(c.type, Filter::Type::Convolution);
    EXPECT_EQ(c.matrixX, 2);
    EXPECT_EQ(c.convolution, (std::vector<float>{1, -1}));
    EXPECT_FLOAT_EQ(c.divisor, 2);
    EXPECT_EQ(c.color, (Rgba{1, 2, 3, 4}));
    EXPECT_FALSE(c.clamp);
    EXPECT_TRUE(c.preserveAlpha);

    // Cut anywhere inside, the list is refused rather than read past its end.
    for (std::size_t cut = 1; cut < data.size(); ++cut) {
        const std::vector<std::uint8_t> shorter(data.begin(), data.begin() + std::ptrdiff_t(cut));
        EXPECT_FALSE(parseFilterList(shorter, 0).ok()) << "cut at " << cut;
    }
}

TEST(FilterList, PlacedFiltersDrawInTheMovie)
{
    namespace sw = velumo::swfwriter;
    sw::SwfWriter swf(8, sw::Rect::pixels(60, 40), 12);
    velumo::test::defineBox(swf, 1, {0, 0, 255}, 20, 10, 20, 20);
    // GLOWFILTER: red, blur 5 x 5, strength 1, outer, without its source, one pass; then a
    // BLURFILTER of 1 (nothing) to show the list is read to its end.
    std::vector<std::uint8_t> list = {2, 2, 255, 0, 0, 255};
    appendU32(list, 5 << 16);
    appendU32(list, 5 << 16);
    list.insert(list.end(), {0x00, 0x01, 0x01, 1});
    appendU32(list, 1 << 16);
    appendU32(list, 1 << 16);
    list.push_back(1 << 3);
    swf.placeObject3({.depth = 1, .characterId = 1, .filters = list});
    swf.showFrame();
    velumo::engine::Player player(velumo::test::loadMovie(swf));
    // The blue box is hidden and its glow shows in its place; one pixel out, 2/5 of the glow
    // over the white stage.
    EXPECT_EQ(velumo::test::pixel(player, 30, 20), 0xff0000u);
    const QRgb near = velumo::test::pixel(player, 19, 20);
    EXPECT_EQ(qRed(near), 255);
    EXPECT_NEAR(qGreen(near), 255 - 102, 1);
    EXPECT_EQ(velumo::test::pixel(player, 10, 20), 0xffffffu);
}

// An instance with filters is drawn as a picture whose corner is on a whole pixel: the top left
// of its bounds moves to the nearest pixel corner. A square of 20.3 pixels placed at
// (20.35, 10.65) under a blur that changes nothing draws exactly as the plain square at
// (20, 11): 20 columns, where the plain one at the fractional place covers 21.
TEST(FilterList, FilteredInstancesPutTheirBoundsOnWholePixels)
{
    namespace sw = velumo::swfwriter;
    auto draw = [](bool filtered, std::int32_t x, std::int32_t y) {
        sw::SwfWriter swf(8, sw::Rect::pixels(60, 40), 12);
        sw::ShapeBuilder square;
        square.setFill1(square.addFill(sw::FillStyle::solid({0, 0, 255})));
        square.moveTo(0, 0);
        square.lineTo(406, 0);
        square.lineTo(406, 406);
        square.lineTo(0, 406);
        square.lineTo(0, 0);
        swf.defineShape(1, square);
        std::vector<std::uint8_t> list;
        if (filtered) {
            list = {1, 1}; // BLURFILTER of 1 x 1, one pass
            appendU32(list, 1 << 16);
            appendU32(list, 1 << 16);
            list.push_back(1 << 3);
        }
        swf.placeObject3({.depth = 1, .characterId = 1, .matrix = sw::Matrix::translate(x, y), .filters = list});
        swf.showFrame();
        velumo::engine::Player player(velumo::test::loadMovie(swf));
        return velumo::test::renderStage(player);
    };
    const QImage snapped = draw(false, 400, 220);
    EXPECT_EQ(draw(true, 407, 213), snapped);
    const QImage fractional = draw(false, 407, 213);
    EXPECT_EQ(fractional.pixel(40, 20) & 0xffffff, 0x0000ffu);
    EXPECT_EQ(snapped.pixel(40, 20) & 0xffffff, 0xffffffu);
}

// Filter layers are held against the movie's memory budget while drawn and given back after:
// a blurred instance whose layer fits is blurred; one whose layer does not is drawn plainly
// rather than taking memory past the budget.
TEST(FilterList, LayersAreHeldAgainstTheMoviesBudget)
{
    namespace sw = velumo::swfwriter;
    sw::SwfWriter swf(8, sw::Rect::pixels(200, 200), 12);
    velumo::test::defineBox(swf, 1, {0, 0, 255}, 50, 50, 100, 100);
    std::vector<std::uint8_t> list = {1, 1}; // BLURFILTER of 8 x 8, one pass
    appendU32(list, 8 << 16);
    appendU32(list, 8 << 16);
    list.push_back(1 << 3);
    swf.placeObject3({.depth = 1, .characterId = 1, .filters = list});
    swf.showFrame();
    const auto bytes = swf.finish();
    struct Case {
        std::size_t budget;
        bool blurred;
    };
    // A layer of the 200 x 200 picture and its filter planes take 320,000 bytes.
    const Case cases[] = {{640u << 20, true}, {bytes.size() + 100'000, false}};
    for (const Case& c : cases) {
        velumo::engine::Limits limits;
        limits.maxTotalMemory = c.budget;
        auto movie = velumo::engine::Movie::load(velumo::Bytes(bytes), limits);
        ASSERT_TRUE(movie.ok());
        velumo::engine::Player player(*movie);
        // The box's paths, built when it is first drawn, stay held; the layer's bytes do not.
        velumo::test::renderStage(player);
        const std::size_t before = (*movie)->budget().used();
        const QImage image = velumo::test::renderStage(player);
        EXPECT_EQ((*movie)->budget().used(), before) << "the layer's bytes are given back";
        // Just outside the box: blurred, some of the blue spreads there.
        const QRgb outside = image.pixel(48, 100);
        EXPECT_EQ(qRed(outside) < 255, c.blurred) << c.budget;
        EXPECT_EQ(image.pixel(100, 100) & 0xffffff, 0x0000ffu);
    }
}

} // namespace
