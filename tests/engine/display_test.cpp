// Display features the stage renderer composes: masks, colour transforms down a sprite tree,
// buttons and their states, morph ratios, instance names.
#include "engine/core/ButtonInstance.h"
#include "engine/core/StageRenderer.h"
#include "engine/render/Viewport.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

namespace velumo::test {
namespace {

using engine::Player;

constexpr sw::Rgba Red{255, 0, 0};
constexpr sw::Rgba Green{0, 255, 0};
constexpr sw::Rgba Blue{0, 0, 255};

TEST(Display, ClipDepthMasksTheDepthsAboveIt)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(40, 40), 12);
    defineBox(swf, 1, Blue, 10, 10, 10, 10); // the mask
    defineBox(swf, 2, Red, 0, 0, 40, 40);
    defineBox(swf, 3, Green, 0, 30, 40, 10);
    swf.placeObject2({.depth = 1, .characterId = 1, .clipDepth = 2});
    swf.placeObject2({.depth = 2, .characterId = 2});
    swf.placeObject2({.depth = 3, .characterId = 3}); // above the masked range
    swf.showFrame();
    Player player(loadMovie(swf));
    EXPECT_EQ(pixel(player, 15, 15), 0xff0000u); // inside the mask: the masked box
    EXPECT_EQ(pixel(player, 5, 5), 0xffffffu); // outside: nothing, and the mask itself is not drawn
    EXPECT_EQ(pixel(player, 5, 35), 0x00ff00u); // depth 3 is not masked
}

// Masks whose ranges overlap end in their own order: the first ends while the second still
// holds, and what lies under both is cut by both.
TEST(Display, OverlappingMasksEndInTheirOwnOrder)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(40, 10), 12);
    defineBox(swf, 1, Blue, 0, 0, 20, 10); // mask A, over depth 3
    defineBox(swf, 2, Blue, 10, 0, 30, 10); // mask B, over depths 3 to 6
    defineBox(swf, 3, Red, 0, 0, 40, 10);
    defineBox(swf, 4, Green, 25, 0, 15, 10);
    swf.placeObject2({.depth = 1, .characterId = 1, .clipDepth = 3});
    swf.placeObject2({.depth = 2, .characterId = 2, .clipDepth = 6});
    swf.placeObject2({.depth = 3, .characterId = 3});
    swf.placeObject2({.depth = 5, .characterId = 4});
    swf.showFrame();
    Player player(loadMovie(swf));
    EXPECT_EQ(pixel(player, 5, 5), 0xffffffu); // red outside B
    EXPECT_EQ(pixel(player, 15, 5), 0xff0000u); // red inside A and B
    EXPECT_EQ(pixel(player, 22, 5), 0xffffffu); // red outside A
    EXPECT_EQ(pixel(player, 30, 5), 0x00ff00u); // green: A has ended, B alone cuts it
}

// Two nested masks made of pixel rows (a clip built from a region): what lies under both shows
// in their rows only, after the masks end everything shows again, and the masks are undone
// for later frames.
TEST(Display, NestedRowMasksCutExactly)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(40, 40), 12);
    for (std::uint16_t mask = 1; mask <= 2; ++mask) {
        sw::ShapeBuilder rows;
        const std::uint32_t fill = rows.addFill(sw::FillStyle::solid(Blue));
        for (int row = 0; row < 10; ++row)
            rows.rect((mask == 1 ? 0 : 10) * 20, row * 4 * 20, 30 * 20, 2 * 20, fill);
        swf.defineShape(mask, rows);
    }
    defineBox(swf, 3, Red, 0, 0, 40, 40);
    defineBox(swf, 4, Green, 0, 0, 40, 40);
    swf.placeObject2({.depth = 1, .characterId = 1, .clipDepth = 3});
    swf.placeObject2({.depth = 2, .characterId = 2, .clipDepth = 3});
    swf.placeObject2({.depth = 3, .characterId = 3});
    swf.showFrame();
    swf.removeObject2(1);
    swf.removeObject2(2);
    swf.removeObject2(3);
    swf.placeObject2({.depth = 4, .characterId = 4});
    swf.showFrame();
    Player player(loadMovie(swf));
    EXPECT_EQ(pixel(player, 15, 1), 0xff0000u); // in a row of both masks
    EXPECT_EQ(pixel(player, 15, 3), 0xffffffu); // between rows
    EXPECT_EQ(pixel(player, 5, 1), 0xffffffu); // in a row of the first mask only
    EXPECT_EQ(pixel(player, 35, 1), 0xffffffu); // beyond both
    player.tick();
    EXPECT_EQ(pixel(player, 15, 3), 0x00ff00u);
    EXPECT_EQ(pixel(player, 35, 39), 0x00ff00u);
}

TEST(Display, ColourTransformsMultiplyDownTheTree)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    defineBox(swf, 1, {255, 255, 255}, 0, 0, 20, 20);
    sw::SpriteWriter sprite;
    // Child: keep red only.
    sprite.placeObject2({.depth = 1, .characterId = 1, .colorTransform = sw::ColorTransform{256, 0, 0, 256}});
    sprite.showFrame();
    swf.defineSprite(2, sprite);
    // Parent: half the red, and add blue.
    swf.placeObject2(
        {.depth = 1, .characterId = 2, .colorTransform = sw::ColorTransform{128, 256, 256, 256, 0, 0, 255, 0}});
    swf.showFrame();
    Player player(loadMovie(swf));
    const QRgb c = pixel(player, 10, 10);
    EXPECT_NEAR(qRed(c), 128, 1);
    EXPECT_EQ(qGreen(c), 0);
    EXPECT_EQ(qBlue(c), 255);
}

TEST(Display, HugeColourFactorsDownADeepTreeSaturate)
{
    // Three levels of the largest factors a file can hold multiply past 32 bits.
    engine::ColorTransform boost{16384, 16384, -16384, 256, 0, 0, 0, 0};
    const engine::ColorTransform deep = boost * boost * boost;
    const engine::Rgba c = deep.apply(engine::Rgba{10, 0, 10, 255});
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0); // the sign of the product: -^3 is negative
    EXPECT_EQ(c.a, 255);
    const engine::ColorTransform shift{0, 256, 256, 256, 200, 0, 0, 0};
    EXPECT_EQ((shift * deep).apply(engine::Rgba{0, 0, 0, 255}).r, 200); // outer adds still apply
}

TEST(Display, AlphaTransformBlendsWithTheBackground)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    defineBox(swf, 1, {0, 0, 0}, 0, 0, 20, 20);
    swf.placeObject2({.depth = 1, .characterId = 1, .colorTransform = sw::ColorTransform{256, 256, 256, 128}});
    swf.showFrame();
    Player player(loadMovie(swf));
    EXPECT_NEAR(qRed(pixel(player, 10, 10)), 127, 2);
}

TEST(Display, InstanceNamesAndRatiosAreKept)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    defineBox(swf, 1, Red, 0, 0, 5, 5);
    swf.placeObject2({.depth = 1, .characterId = 1, .ratio = 100, .name = std::string("box")});
    swf.showFrame();
    swf.placeObject2({.depth = 1, .move = true, .matrix = sw::Matrix::translate(20, 20)});
    swf.showFrame();
    Player player(loadMovie(swf));
    player.tick();
    const engine::DisplayObject* box = player.root().children().at(1);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->properties().name, "box");
    EXPECT_EQ(box->properties().ratio, 100);
    EXPECT_EQ(box->properties().matrix.tx, 20);
}

TEST(Display, MorphShapeDrawsAtItsRatio)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    sw::MorphShape morph;
    morph.fills.push_back(sw::MorphFillStyle::solid(Red, Blue));
    morph.start.rect(0, 0, 400, 400, 1);
    morph.end.rect(0, 0, 400, 400, 0);
    swf.defineMorphShape(1, morph);
    swf.placeObject2({.depth = 1, .characterId = 1, .ratio = 0});
    swf.showFrame();
    swf.placeObject2({.depth = 1, .move = true, .ratio = 65535});
    swf.showFrame();
    Player player(loadMovie(swf));
    EXPECT_EQ(pixel(player, 10, 10), 0xff0000u);
    player.tick();
    EXPECT_EQ(pixel(player, 10, 10), 0x0000ffu);
}

// A button 20 x 20 at (20, 20): red up, green over, blue down; its hit area is the square.
sw::ByteVector buttonMovie()
{
    sw::SwfWriter swf(8, sw::Rect::pixels(60, 60), 12);
    defineBox(swf, 1, Red, 0, 0, 20, 20);
    defineBox(swf, 2, Green, 0, 0, 20, 20);
    defineBox(swf, 3, Blue, 0, 0, 20, 20);
    swf.defineButton2(10,
        {
            {.states = sw::ButtonUp, .characterId = 1, .depth = 1},
            {.states = sw::ButtonOver, .characterId = 2, .depth = 1},
            {.states = sw::ButtonDown, .characterId = 3, .depth = 1},
            {.states = sw::ButtonHit, .characterId = 1, .depth = 2},
        });
    swf.placeObject2({.depth = 1, .characterId = 10, .matrix = sw::Matrix::translate(400, 400)});
    swf.showFrame();
    return swf.finish();
}

TEST(Display, ButtonStatesFollowTheMouse)
{
    Player player(loadMovie(buttonMovie()));
    EXPECT_EQ(pixel(player, 30, 30), 0xff0000u);
    EXPECT_FALSE(player.overButton());

    EXPECT_TRUE(player.mouseMove(QPointF(30 * 20, 30 * 20)));
    EXPECT_TRUE(player.overButton());
    EXPECT_EQ(pixel(player, 30, 30), 0x00ff00u);

    player.mouseDown();
    EXPECT_EQ(pixel(player, 30, 30), 0x0000ffu);
    player.mouseUp();
    EXPECT_EQ(pixel(player, 30, 30), 0x00ff00u);

    player.mouseMove(QPointF(5 * 20, 5 * 20)); // outside the hit area
    EXPECT_FALSE(player.overButton());
    EXPECT_EQ(pixel(player, 30, 30), 0xff0000u);
}

TEST(Display, ButtonInsideAButtonIsRebuiltWithItsOuterButton)
{
    // The outer button shows an inner button in its up state only: going over the outer one
    // destroys the inner one, which must not be touched afterwards.
    sw::SwfWriter swf(8, sw::Rect::pixels(40, 40), 12);
    defineBox(swf, 1, Red, 0, 0, 40, 40);
    defineBox(swf, 2, Green, 0, 0, 40, 40);
    swf.defineButton2(10, {{.states = sw::ButtonUp | sw::ButtonHit, .characterId = 1, .depth = 1}});
    swf.defineButton2(11,
        {
            {.states = sw::ButtonUp, .characterId = 10, .depth = 1},
            {.states = sw::ButtonOver | sw::ButtonDown, .characterId = 2, .depth = 1},
            {.states = sw::ButtonHit, .characterId = 1, .depth = 2},
        });
    swf.placeObject2({.depth = 1, .characterId = 11});
    swf.showFrame();
    Player player(loadMovie(swf));
    EXPECT_EQ(pixel(player, 20, 20), 0xff0000u);
    EXPECT_TRUE(player.mouseMove(QPointF(400, 400)));
    EXPECT_EQ(pixel(player, 20, 20), 0x00ff00u);
    player.mouseLeave();
    EXPECT_EQ(pixel(player, 20, 20), 0xff0000u);
}

TEST(Display, MaskHidesWhatItCoversFromTheMouseToo)
{
    // A button filling the stage under a mask of the centre: only the visible part reacts,
    // whether the button is masked itself or sits in a masked sprite.
    for (bool inSprite : {false, true}) {
        SCOPED_TRACE(inSprite ? "in a sprite" : "on the root");
        sw::SwfWriter swf(8, sw::Rect::pixels(40, 40), 12);
        defineBox(swf, 1, Blue, 10, 10, 20, 20); // the mask
        defineBox(swf, 2, Red, 0, 0, 40, 40);
        swf.defineButton2(10, {{.characterId = 2, .depth = 1}});
        sw::SpriteWriter sprite;
        sprite.placeObject2({.depth = 1, .characterId = 10});
        sprite.showFrame();
        swf.defineSprite(11, sprite);
        swf.placeObject2({.depth = 1, .characterId = 1, .clipDepth = 3});
        swf.placeObject2({.depth = 2, .characterId = std::uint16_t(inSprite ? 11 : 10)});
        swf.showFrame();
        Player player(loadMovie(swf));
        player.mouseMove(QPointF(5 * 20, 5 * 20)); // outside the mask: nothing shows there
        EXPECT_FALSE(player.overButton());
        EXPECT_EQ(pixel(player, 5, 5), 0xffffffu);
        player.mouseMove(QPointF(35 * 20, 20 * 20));
        EXPECT_FALSE(player.overButton());
        player.mouseMove(QPointF(15 * 20, 25 * 20)); // inside
        EXPECT_TRUE(player.overButton());
        EXPECT_EQ(pixel(player, 15, 25), 0xff0000u);
    }
}

TEST(Display, OldButtonWithColourTransformTag)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    defineBox(swf, 1, {255, 255, 255}, 0, 0, 20, 20);
    swf.defineButton(10, {{.states = sw::ButtonUp | sw::ButtonHit, .characterId = 1, .depth = 1}});
    // DefineButtonCxform: id, CXFORM with multiply terms only (green and blue to zero).
    sw::BitWriter bits;
    bits.flag(false);
    bits.flag(true);
    bits.ub(4, 10);
    bits.sb(10, 256);
    bits.sb(10, 0);
    bits.sb(10, 0);
    sw::ByteWriter body;
    body.u16(10);
    body.bytes(bits.data());
    swf.tag(23, body.data());
    swf.placeObject2({.depth = 1, .characterId = 10});
    swf.showFrame();
    Player player(loadMovie(swf));
    EXPECT_EQ(pixel(player, 10, 10), 0xff0000u);
}

TEST(Display, BlendModesCompositeWithWhatIsBelow)
{
    struct Case {
        std::uint8_t mode;
        int r, g, b;
    };
    // (50, 200, 10) drawn over (100, 100, 100).
    const Case cases[] = {
        {1, 50, 200, 10}, // normal
        {3, 20, 78, 4}, // multiply
        {5, 100, 200, 100}, // lighten
        {6, 50, 100, 10}, // darken
        {7, 50, 100, 90}, // difference
        {8, 150, 255, 110}, // add
        {9, 50, 0, 90}, // subtract
        {10, 155, 155, 155}, // invert
    };
    for (const Case& c : cases) {
        sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
        defineBox(swf, 1, {100, 100, 100}, 0, 0, 20, 20);
        defineBox(swf, 2, {50, 200, 10}, 0, 0, 10, 20);
        swf.placeObject2({.depth = 1, .characterId = 1});
        swf.placeObject3({.depth = 2, .characterId = 2, .blendMode = c.mode});
        swf.showFrame();
        Player player(loadMovie(swf));
        const QRgb blended = pixel(player, 5, 10);
        EXPECT_NEAR(qRed(blended), c.r, 2) << "mode " << int(c.mode);
        EXPECT_NEAR(qGreen(blended), c.g, 2) << "mode " << int(c.mode);
        EXPECT_NEAR(qBlue(blended), c.b, 2) << "mode " << int(c.mode);
        EXPECT_EQ(pixel(player, 15, 10), 0x646464u) << "mode " << int(c.mode);
    }
}

TEST(Display, EraseCutsIntoItsLayeredParentOnly)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(30, 20), 12);
    defineBox(swf, 1, Blue, 0, 0, 30, 20);
    defineBox(swf, 2, Red, 0, 0, 20, 20);
    defineBox(swf, 3, Green, 0, 0, 10, 20);
    sw::SpriteWriter layer;
    layer.placeObject2({.depth = 1, .characterId = 2});
    layer.placeObject3({.depth = 2, .characterId = 3, .blendMode = 12}); // erase
    layer.showFrame();
    swf.defineSprite(4, layer);
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.placeObject3({.depth = 2, .characterId = 4, .blendMode = 2}); // layer
    swf.showFrame();
    Player player(loadMovie(swf));
    EXPECT_EQ(pixel(player, 5, 10), 0x0000ffu); // erased: the stage's box shows through
    EXPECT_EQ(pixel(player, 15, 10), 0xff0000u);
    EXPECT_EQ(pixel(player, 25, 10), 0x0000ffu);
}

TEST(Display, EditTextShowsItsBoundVariable)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(200, 40), 12);
    sw::EditText field;
    field.bounds = sw::Rect{0, 200 * 20, 0, 40 * 20};
    field.initialText = std::string("");
    field.variableName = "_root.msg";
    field.fontClass = std::string("_sans");
    field.fontHeight = 30 * 20;
    field.color = sw::Rgba{0, 0, 0};
    field.readOnly = true;
    swf.defineEditText(1, field);
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.showFrame();
    swf.showFrame();
    Player player(loadMovie(swf));
    auto darkPixels = [&] {
        const QImage image = renderStage(player);
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_EQ(darkPixels(), 0);
    player.setVariable(QStringLiteral("msg"), QStringLiteral("HELLO"));
    EXPECT_EQ(player.variable(QStringLiteral("/:msg")), QStringLiteral("HELLO"));
    EXPECT_GT(darkPixels(), 50);
}

// FILTERLIST bytes: one filter of `id` with `body`.
sw::ByteVector filterList(std::uint8_t id, const sw::ByteVector& body)
{
    sw::ByteWriter out;
    out.u8(1);
    out.u8(id);
    out.bytes(body);
    return out.take();
}

TEST(Display, FiltersShadowGlowAndRecolour)
{
    sw::ByteWriter shadow; // DROPSHADOWFILTER: black, no blur, 10 px at angle 0, strength 1
    shadow.rgba({0, 0, 0, 255});
    shadow.fixed16(1);
    shadow.fixed16(1);
    shadow.fixed16(0);
    shadow.fixed16(10);
    shadow.fixed8(1);
    shadow.u8(0x21); // composite source, one pass
    sw::ByteWriter glow; // GLOWFILTER: blue, 8 px blur, strength 2
    glow.rgba({0, 0, 255, 255});
    glow.fixed16(8);
    glow.fixed16(8);
    glow.fixed8(2);
    glow.u8(0x21);
    sw::ByteWriter swapRedBlue; // COLORMATRIXFILTER
    const float matrix[20] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    for (float v : matrix)
        swapRedBlue.f32(v);

    struct Case {
        sw::ByteVector filters;
        QPoint inside, outside;
        QRgb insideColour, outsideColour;
    };
    const Case cases[] = {
        {filterList(0, shadow.data()), {15, 15}, {25, 15}, 0xff0000, 0x000000}, // shadow 10 px right
        {filterList(2, glow.data()), {15, 15}, {21, 15}, 0xff0000, 0x0000ff}, // glow just outside
        {filterList(6, swapRedBlue.data()), {15, 15}, {35, 15}, 0x0000ff, 0xffffff},
    };
    for (const Case& c : cases) {
        sw::SwfWriter swf(8, sw::Rect::pixels(40, 30), 12);
        defineBox(swf, 1, Red, 10, 10, 10, 10);
        swf.placeObject3({.depth = 1, .characterId = 1, .filters = c.filters});
        swf.showFrame();
        Player player(loadMovie(swf));
        const QImage image = renderStage(player);
        EXPECT_EQ(image.pixel(c.inside) & 0xffffff, c.insideColour) << std::hex << image.pixel(c.inside);
        const QRgb out = image.pixel(c.outside) & 0xffffff;
        if (c.outsideColour == 0x0000ff) // a glow fades: blue, not white
            EXPECT_TRUE(qBlue(out) > 200 && qRed(out) < 200) << std::hex << out;
        else
            EXPECT_EQ(out, c.outsideColour) << std::hex << out;
    }
}

TEST(Display, BlurReachesHalfItsSizeToEitherSide)
{
    // A one-pixel white line on black, blurred across: the box reaches half the blur size,
    // rounded down, to each side of a pixel, the same on the left and the right.
    struct Case {
        double blurX;
        int reach;
    };
    for (const Case c : {Case{4, 2}, Case{5, 2}, Case{8, 4}}) {
        sw::ByteWriter blur; // BLURFILTER: blurX, no vertical blur, one pass
        blur.fixed16(c.blurX);
        blur.fixed16(0);
        blur.u8(1 << 3);
        sw::SwfWriter swf(8, sw::Rect::pixels(40, 10), 12);
        swf.setBackgroundColor({0, 0, 0});
        defineBox(swf, 1, {255, 255, 255}, 20, 0, 1, 10);
        swf.placeObject3({.depth = 1, .characterId = 1, .filters = filterList(1, blur.data())});
        swf.showFrame();
        Player player(loadMovie(swf));
        const QImage image = renderStage(player);
        for (int side : {-1, 1}) {
            EXPECT_GT(qRed(image.pixel(20 + side * c.reach, 5)), 0) << c.blurX << " side " << side;
            EXPECT_EQ(qRed(image.pixel(20 + side * (c.reach + 1), 5)), 0) << c.blurX << " side " << side;
        }
    }
}

TEST(Display, BevelLightsOneSideAndShadesTheOther)
{
    sw::ByteWriter bevel; // BEVELFILTER: white highlight, black shadow, 4 px blur, 3 px at 45 degrees
    bevel.rgba({255, 255, 255, 255});
    bevel.rgba({0, 0, 0, 255});
    bevel.fixed16(4);
    bevel.fixed16(4);
    bevel.fixed16(0.785398);
    bevel.fixed16(3);
    bevel.fixed8(1);
    bevel.u8(0xa1); // inner, composite source, one pass
    sw::SwfWriter swf(8, sw::Rect::pixels(40, 40), 12);
    defineBox(swf, 1, Red, 10, 10, 20, 20);
    swf.placeObject3({.depth = 1, .characterId = 1, .filters = filterList(3, bevel.data())});
    swf.showFrame();
    Player player(loadMovie(swf));
    const QImage image = renderStage(player);
    const QRgb centre = image.pixel(20, 20), topLeft = image.pixel(11, 11), bottomRight = image.pixel(28, 28);
    EXPECT_EQ(centre & 0xffffff, 0xff0000u);
    EXPECT_GT(qGreen(topLeft), 40) << std::hex << topLeft; // lit: towards white
    EXPECT_LT(qRed(bottomRight), 215) << std::hex << bottomRight; // shaded: towards black
    EXPECT_EQ(image.pixel(5, 5) & 0xffffff, 0xffffffu); // an inner bevel stays inside
}

TEST(Display, ViewportShowAllAndZoom)
{
    engine::Viewport view(engine::TwipsRect{0, 200 * 20, 0, 100 * 20}, QSize(400, 400));
    // Show all: scale 2, letterboxed vertically and centred.
    EXPECT_EQ(view.stageToOutput().map(QPointF(0, 0)), QPointF(0, 100));
    EXPECT_EQ(view.stageToOutput().map(QPointF(4000, 2000)), QPointF(400, 300));
    view.zoom(50); // twice as large around the centre
    EXPECT_EQ(view.stageToOutput().map(QPointF(2000, 1000)), QPointF(200, 200));
    EXPECT_EQ(view.stageToOutput().map(QPointF(1000, 1000)), QPointF(0, 200));
    view.zoom(200);
    view.zoom(200); // half the size of the stage now
    EXPECT_EQ(view.stageToOutput().map(QPointF(0, 0)), QPointF(100, 150));
    view.zoom(0);
    EXPECT_FALSE(view.zoomed());
}

} // namespace
} // namespace velumo::test
