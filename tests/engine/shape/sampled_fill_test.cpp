#include "engine/shape/SampledFill.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using velumo::engine::SampledFill;

namespace {

QImage white(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QPainterPath square(double left, double top, double size)
{
    QPainterPath path;
    path.addRect(left, top, size, size);
    return path;
}

} // namespace

// A clip on whole pixels (a stage-sized mask) only bounds the fill; a clip cutting pixels, or
// a clip of another shape, is left to the painter.
TEST(SampledFill, ClipsOnWholePixelsBoundTheFill)
{
    QImage image = white(20, 20);
    {
        QPainter painter(&image);
        painter.setClipRect(QRect(0, 0, 10, 20));
        ASSERT_TRUE(SampledFill::fill(painter, square(2.3, 2, 14), Qt::black, 4));
    }
    EXPECT_EQ(qRed(image.pixel(2, 8)), 63); // 12 of 16 points: the edge 0.3 px in
    EXPECT_EQ(qRed(image.pixel(9, 8)), 0);
    EXPECT_EQ(qRed(image.pixel(10, 8)), 255); // beyond the clip

    QImage other = white(20, 20);
    QPainter painter(&other);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath partPixels;
    partPixels.addRect(0, 0, 10.5, 20);
    painter.setClipPath(partPixels);
    EXPECT_FALSE(SampledFill::fill(painter, square(2, 2, 14), Qt::black, 4));
    painter.setClipPath(square(0, 0, 10).united(square(5, 5, 10)));
    EXPECT_FALSE(SampledFill::fill(painter, square(2, 2, 14), Qt::black, 4));
    painter.end();
    EXPECT_EQ(other, white(20, 20));
}

TEST(SampledFill, PainterStatesItCannotHonourAreRefused)
{
    QImage image = white(20, 20);
    QPainter painter(&image);
    painter.setOpacity(0.5);
    EXPECT_FALSE(SampledFill::fill(painter, square(2, 2, 10), Qt::black, 4));
    painter.setOpacity(1);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    EXPECT_FALSE(SampledFill::fill(painter, square(2, 2, 10), Qt::black, 4));

    QImage rgb(20, 20, QImage::Format_RGB32);
    QPainter other(&rgb);
    EXPECT_FALSE(SampledFill::fill(other, square(2, 2, 10), Qt::black, 4));
}
