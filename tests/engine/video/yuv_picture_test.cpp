// The conversion of decoded video pictures to RGB against pixels of the reference player's own
// pictures of H.263 and VP6 video (each taken where the chroma is flat, so the sample is exact).
#include "engine/codec/YuvPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace en = velumo::engine;

namespace {

struct Sample {
    int y, u, v;
    int r, g, b;
};

QImage convertFlat(const Sample& s, int width, int height, const std::uint8_t* alpha = nullptr)
{
    const std::vector<std::uint8_t> luma(std::size_t(width) * height, std::uint8_t(s.y));
    const std::vector<std::uint8_t> blue(std::size_t((width + 1) / 2) * ((height + 1) / 2), std::uint8_t(s.u));
    const std::vector<std::uint8_t> red(blue.size(), std::uint8_t(s.v));
    return en::yuvPictureToImage({width, height, luma.data(), width, blue.data(), (width + 1) / 2, red.data(),
        (width + 1) / 2, alpha, alpha ? width : 0});
}

} // namespace

TEST(YuvPicture, convertsAsTheReferencePlayerDoes)
{
    // Includes the two half-way cases (R 249.5 in floating point) that the reference rounds down,
    // black and white beyond studio range, and saturated colours.
    const Sample samples[] = {
        {159, 111, 180, 249, 131, 132},
        {159, 165, 180, 249, 110, 241},
        {87, 128, 128, 83, 83, 83},
        {211, 83, 143, 251, 232, 136},
        {162, 164, 180, 253, 114, 243},
        {132, 128, 128, 135, 135, 135},
        {47, 128, 128, 36, 36, 36},
        {195, 94, 89, 146, 253, 140},
        {16, 128, 128, 0, 0, 0},
        {243, 128, 128, 255, 255, 255},
        {86, 128, 128, 82, 82, 82},
    };
    for (const Sample& s : samples) {
        const QImage image = convertFlat(s, 3, 3);
        ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        const QRgb pixel = image.pixel(2, 2);
        EXPECT_EQ(qRed(pixel), s.r) << s.y << ' ' << s.u << ' ' << s.v;
        EXPECT_EQ(qGreen(pixel), s.g) << s.y << ' ' << s.u << ' ' << s.v;
        EXPECT_EQ(qBlue(pixel), s.b) << s.y << ' ' << s.u << ' ' << s.v;
        EXPECT_EQ(qAlpha(pixel), 255);
    }
}

TEST(YuvPicture, eachChromaSampleCoversItsBlockWithoutBlending)
{
    // A 4 x 2 picture of grey luma with two chroma columns: pure red chroma, then pure blue.
    const std::array<std::uint8_t, 8> luma{128, 128, 128, 128, 128, 128, 128, 128};
    const std::array<std::uint8_t, 2> blue{90, 240};
    const std::array<std::uint8_t, 2> red{240, 90};
    const QImage image = en::yuvPictureToImage({4, 2, luma.data(), 4, blue.data(), 2, red.data(), 2, nullptr, 0});
    ASSERT_FALSE(image.isNull());
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(image.pixel(0, y), image.pixel(1, y));
        EXPECT_EQ(image.pixel(2, y), image.pixel(3, y));
        EXPECT_NE(image.pixel(1, y), image.pixel(2, y));
    }
}

TEST(YuvPicture, oddSizesAndAlphaAreHandled)
{
    // Odd sides read the last chroma sample of a row or column once; alpha comes out premultiplied.
    const std::vector<std::uint8_t> alpha(5 * 3, 128);
    const QImage image = convertFlat({243, 128, 128, 255, 255, 255}, 5, 3, alpha.data());
    ASSERT_EQ(image.size(), QSize(5, 3));
    const QRgb pixel = image.pixel(4, 2);
    EXPECT_EQ(qAlpha(pixel), 128);
    EXPECT_EQ(qRed(pixel), 128);
    EXPECT_TRUE(en::yuvPictureToImage({0, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0}).isNull());
}
