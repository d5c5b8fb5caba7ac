// Content under a mask shows on exactly the pixels the mask's shape would fill: the mask is
// sampled by the fill's own rule (at Low, a pixel is in when its centre is), so masks whose
// edges fall on pixel centres or run at a slant cut the content where a fill of them would end.
#include "engine/core/StageRenderer.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace velumo::test {
namespace {

using engine::Player;

constexpr sw::Rgba White{255, 255, 255};
constexpr sw::Rgba Black{0, 0, 0};
constexpr sw::Rgba Red{255, 0, 0};

using Points = std::vector<sw::ShapeBuilder::Point>;

struct MaskCase {
    const char* name;
    Points outline; // twips
};

// Edges on pixel centres (odd multiples of 10 twips), slanted edges, and a sliver.
const MaskCase MaskCases[] = {
    {"rectangle on pixel centres", {{210, 150}, {1010, 150}, {1010, 890}, {210, 890}}},
    {"triangle", {{130, 110}, {1770, 410}, {530, 1630}}},
    {"rotated square", {{1000, 95}, {1785, 1000}, {1000, 1815}, {215, 1000}}},
    {"thin slanted sliver", {{300, 300}, {1700, 1500}, {1690, 1530}, {290, 330}}},
};

// The 100 x 100 stage with a red fill of `outline` on white, or with the whole stage filled
// red under a mask of `outline`.
QImage draw(const Points& outline, bool asMask, const sw::Matrix& matrix)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 100), 12);
    swf.setBackgroundColor(White);
    sw::ShapeBuilder shape;
    shape.polygon(outline, shape.addFill(sw::FillStyle::solid(asMask ? Black : Red)));
    swf.defineShape(1, shape);
    if (asMask) {
        defineBox(swf, 2, Red, -10, -10, 120, 120);
        swf.placeObject2({.depth = 1, .characterId = 1, .matrix = matrix, .clipDepth = 2});
        swf.placeObject2({.depth = 2, .characterId = 2});
    } else {
        swf.placeObject2({.depth = 1, .characterId = 1, .matrix = matrix});
    }
    swf.showFrame();
    Player player(loadMovie(swf));
    return renderStage(player);
}

TEST(MaskCoverage, MaskedContentShowsWhereTheMaskWouldFill)
{
    // Whole pixels, a quarter and three quarters of one, scaled.
    const sw::Matrix placements[] = {sw::Matrix::translate(0, 0), sw::Matrix::translate(5, 15),
        sw::Matrix::translate(15, 5), sw::Matrix::scale(1.3, 0.9)};
    for (const MaskCase& c : MaskCases) {
        for (const sw::Matrix& placement : placements) {
            SCOPED_TRACE(c.name);
            const QImage filled = draw(c.outline, false, placement);
            const QImage masked = draw(c.outline, true, placement);
            int red = 0;
            for (int y = 0; y < 100; ++y) {
                for (int x = 0; x < 100; ++x) {
                    red += filled.pixel(x, y) == qRgb(255, 0, 0);
                    ASSERT_EQ(masked.pixel(x, y), filled.pixel(x, y)) << x << "," << y;
                }
            }
            EXPECT_GT(red, 0);
        }
    }
}

TEST(MaskCoverage, NestedMasksShowWhereBothCover)
{
    // Two overlapping squares on pixel centres: the sprite's mask, and one inside it.
    sw::SwfWriter swf(8, sw::Rect::pixels(60, 60), 12);
    swf.setBackgroundColor(White);
    sw::ShapeBuilder outer;
    outer.polygon({{110, 110}, {810, 110}, {810, 810}, {110, 810}}, outer.addFill(sw::FillStyle::solid(Black)));
    swf.defineShape(1, outer);
    sw::ShapeBuilder inner;
    inner.polygon({{410, 410}, {1110, 410}, {1110, 1110}, {410, 1110}}, inner.addFill(sw::FillStyle::solid(Black)));
    swf.defineShape(2, inner);
    defineBox(swf, 3, Red, 0, 0, 60, 60);
    sw::SpriteWriter sprite;
    sprite.placeObject2({.depth = 1, .characterId = 2, .clipDepth = 2});
    sprite.placeObject2({.depth = 2, .characterId = 3});
    sprite.showFrame();
    swf.defineSprite(4, sprite);
    swf.placeObject2({.depth = 1, .characterId = 1, .clipDepth = 2});
    swf.placeObject2({.depth = 2, .characterId = 4});
    swf.showFrame();
    Player player(loadMovie(swf));
    const QImage image = renderStage(player);
    // The outer square holds the centres of pixels 5 to 39, the inner one those of 20 to 54 (a
    // centre on a left or top edge is in, one on a right or bottom edge out).
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool inside = x >= 20 && x <= 39 && y >= 20 && y <= 39;
            ASSERT_EQ(image.pixel(x, y), inside ? qRgb(255, 0, 0) : qRgb(255, 255, 255)) << x << "," << y;
        }
    }
}

TEST(MaskCoverage, BlendedContentUnderAMaskBlendsWithWhatIsBelow)
{
    // A grey stage-sized box, then under a triangle mask a box in multiply mode.
    sw::SwfWriter swf(8, sw::Rect::pixels(60, 60), 12);
    defineBox(swf, 1, {100, 100, 100}, 0, 0, 60, 60);
    sw::ShapeBuilder mask;
    mask.polygon({{110, 110}, {1110, 110}, {110, 1110}}, mask.addFill(sw::FillStyle::solid(Black)));
    swf.defineShape(2, mask);
    defineBox(swf, 3, {128, 255, 0}, 0, 0, 60, 60);
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.placeObject2({.depth = 2, .characterId = 2, .clipDepth = 3});
    swf.placeObject3({.depth = 3, .characterId = 3, .blendMode = 3});
    swf.showFrame();
    Player player(loadMovie(swf));
    const QImage image = renderStage(player);
    const QRgb grey = image.pixel(50, 50);
    EXPECT_EQ(grey & 0xffffff, 0x646464u);
    const QRgb multiplied = image.pixel(10, 10);
    EXPECT_NEAR(qRed(multiplied), 50, 1);
    EXPECT_EQ(qGreen(multiplied), 100);
    EXPECT_EQ(qBlue(multiplied), 0);
}

} // namespace
} // namespace velumo::test
