#include "BitmapFixture.h"

#include "engine/core/Player.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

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
