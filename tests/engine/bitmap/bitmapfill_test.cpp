#include "BitmapFixture.h"

#include "engine/core/Player.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <malloc.h>

namespace sw = velumo::swfwriter;
using namespace velumo::test::bitmap;

// The decoded pixels reach the stage through a shape's bitmap fill, whichever tag defined them.
TEST(BitmapFill, DefinedBitmapsPaintThroughShapes)
{
    const std::vector<QRgb> picture{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    std::vector<QRgb> big(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            big[y * 16 + x] = picture[(y / 8) * 2 + x / 8];
    std::vector<std::uint8_t> tables, image;
    splitJpegTables(encodeJpeg(16, 16, big, JpegColors::Rgb), tables, image);

    struct Case {
        const char* name;
        std::function<void(sw::SwfWriter&)> define;
        int bitmapSide;
    };
    const Case cases[] = {
        {"lossless, 32-bit",
            [](sw::SwfWriter& w) {
                w.defineBitsLossless(1, 2, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, 2);
            },
            2},
        {"lossless, palette",
            [](sw::SwfWriter& w) {
                w.defineBitsLosslessIndexed(
                    1, 2, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, {0, 1, 2, 3}, 1);
            },
            2},
        {"DefineBits with the movie's JPEGTables",
            [&](sw::SwfWriter& w) {
                w.jpegTables(tables);
                w.defineBits(1, image);
            },
            16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sw::SwfWriter swf(8, sw::Rect::pixels(60, 60), 12);
        swf.setBackgroundColor({0, 0, 0});
        c.define(swf);
        // The fill matrix maps one bitmap pixel to 20 stage pixels; a 16-pixel JPEG is scaled down.
        sw::ShapeBuilder square;
        const double scale = 400.0 * 2 / c.bitmapSide;
        square.rect(200, 200, 800, 800,
            square.addFill(sw::FillStyle::bitmap(1, sw::Matrix{scale, 0, 0, scale, 200, 200}, true, false)));
        swf.defineShape(2, square);
        swf.placeObject2({.depth = 1, .characterId = 2});
        swf.showFrame();

        velumo::engine::Player player(velumo::test::loadMovie(swf));
        const QImage stage = velumo::test::renderStage(player);
        EXPECT_TRUE(near(stage.pixel(20, 20), picture[0], 12)) << std::hex << stage.pixel(20, 20);
        EXPECT_TRUE(near(stage.pixel(40, 20), picture[1], 12)) << std::hex << stage.pixel(40, 20);
        EXPECT_TRUE(near(stage.pixel(20, 40), picture[2], 12)) << std::hex << stage.pixel(20, 40);
        EXPECT_TRUE(near(stage.pixel(40, 40), picture[3], 12)) << std::hex << stage.pixel(40, 40);
        EXPECT_EQ(stage.pixel(5, 5) & 0xffffff, 0u); // background outside the square
    }
}

namespace {

// Bytes the C heap holds now, mapped blocks included (0 where the allocator does not say).
std::size_t heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

// One bitmap under clipped fills of many shapes: the shapes share one padded copy, and the
// copy is charged to the movie's budget. A copy per shape made 24 such pictures.
TEST(BitmapFill, ShapesShareOneChargedCopyOfAClippedBitmap)
{
    constexpr int Side = 1024;
    constexpr int Shapes = 24;
    sw::SwfWriter swf(8, sw::Rect::pixels(240, 100), 12);
    swf.defineBitsLossless(1, Side, Side, std::vector<sw::Rgba>(std::size_t(Side) * Side, sw::Rgba{0, 128, 255}), 2);
    for (int i = 0; i < Shapes; ++i) {
        sw::ShapeBuilder square;
        const int x = (i % 12) * 400;
        const int y = (i / 12) * 1000;
        // Scaled down and reaching past the bitmap, so the fill needs the padded copy.
        square.rect(x, y, x + 380, y + 900,
            square.addFill(sw::FillStyle::bitmap(1, sw::Matrix{0.2, 0, 0, 0.2, x, y}, true, false)));
        swf.defineShape(std::uint16_t(2 + i), square);
        swf.placeObject2({.depth = std::uint16_t(1 + i), .characterId = std::uint16_t(2 + i)});
    }
    swf.showFrame();

    velumo::engine::Player player(velumo::test::loadMovie(swf));
    const std::size_t heapBefore = heapInUse();
    if (heapBefore == 0)
        GTEST_SKIP() << "skipped: the allocator reports no heap figures";
    const QImage stage = velumo::test::renderStage(player);
    // The first and the last shape show the bitmap.
    EXPECT_TRUE(near(stage.pixel(3, 3), qRgb(0, 128, 255), 4)) << std::hex << stage.pixel(3, 3);
    EXPECT_TRUE(near(stage.pixel(223, 53), qRgb(0, 128, 255), 4)) << std::hex << stage.pixel(223, 53);

    const std::size_t picture = std::size_t(Side) * Side * 4;
    const std::size_t padded = std::size_t(Side + 128) * (Side + 128) * 4;
    // The decoded bitmap and one padded copy, give or take the stage picture.
    EXPECT_LT(heapInUse() - heapBefore, picture + padded + (std::size_t(4) << 20));
    EXPECT_GE(player.movie().budget().used(), picture + padded);
}
