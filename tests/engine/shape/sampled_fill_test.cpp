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

namespace {

QPainterPath polygonPath(const QPolygonF& points)
{
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

bool painted(const QImage& image, int x, int y)
{
    return qRed(image.pixel(x, y)) == 0;
}

} // namespace

// One point per pixel at its centre: a centre on a left or top edge is inside, one on a right
// or bottom edge outside, also where the edge is slanted and its ends lie on twips, which do
// not sit exactly on binary fractions (computed plainly, the crossing lands a hair off the
// centre).
TEST(SampledFill, AliasedFillKeepsCentresOnLeftAndTopEdges)
{
    QImage image = white(12, 12);
    {
        QPainter painter(&image);
        ASSERT_TRUE(SampledFill::fill(painter, polygonPath(QRectF(2.5, 3.5, 5, 5)), Qt::black, 1));
    }
    EXPECT_TRUE(painted(image, 2, 5));
    EXPECT_FALSE(painted(image, 7, 5));
    EXPECT_TRUE(painted(image, 4, 3));
    EXPECT_FALSE(painted(image, 4, 8));
    EXPECT_FALSE(painted(image, 1, 5));
    EXPECT_TRUE(painted(image, 6, 7));

    // The edge from (31, 108) to (-57, 284) twips passes exactly through the centre (1.5, 5.5).
    const QPointF top(31 / 20.0, 108 / 20.0), bottom(-57 / 20.0, 284 / 20.0);
    struct Side {
        const char* name;
        QPolygonF outline;
        bool centreOnEdgePainted;
    };
    const Side sides[] = {
        {"edge on the left of the fill", QPolygonF({top, QPointF(12, 5.4), QPointF(12, 14.2), bottom}), true},
        {"edge on the right of the fill", QPolygonF({QPointF(-5, 5.4), top, bottom, QPointF(-5, 14.2)}), false},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        QImage slanted = white(12, 12);
        {
            QPainter painter(&slanted);
            ASSERT_TRUE(SampledFill::fill(painter, polygonPath(side.outline), Qt::black, 1));
        }
        EXPECT_EQ(painted(slanted, 1, 5), side.centreOnEdgePainted);
        EXPECT_EQ(painted(slanted, 0, 5), !side.centreOnEdgePainted);
        EXPECT_EQ(painted(slanted, 2, 5), side.centreOnEdgePainted);
    }
}

// Curves are flattened into chords whose ends lie on the curve, within 1/8 pixel of it: a
// centre between a convex curve and its chord stays unpainted.
TEST(SampledFill, AliasedFillFlattensCurvesIntoChords)
{
    QPainterPath path(QPointF(0, 7.7));
    path.lineTo(8.35, 7.7);
    path.quadTo(23, 22.35, 23, 43);
    path.lineTo(0, 43);
    path.closeSubpath();
    QImage image = white(30, 50);
    {
        QPainter painter(&image);
        ASSERT_TRUE(SampledFill::fill(painter, path, Qt::black, 1));
    }
    // In row 30 the curve passes x = 21.525 and its chord x = 21.464.
    EXPECT_TRUE(painted(image, 20, 30));
    EXPECT_FALSE(painted(image, 21, 30));
    EXPECT_TRUE(painted(image, 22, 42)); // near the end the curve runs at x = 23
    EXPECT_FALSE(painted(image, 23, 42));
}

// The number of chords is the smallest that keeps them within 1/8 pixel of the curve, whatever
// it is: this quadratic lies up to 5.41 pixels from its own chord, so 7 equal pieces (5.41 / 49
// < 1/8) are enough where halving would make 8. The centre (15.5, 8.5) lies inside the 8 chords
// and outside the 7.
TEST(SampledFill, AliasedFillUsesTheFewestChordsWithinAnEighthOfAPixel)
{
    QPainterPath path(QPointF(2.3, 2.3));
    path.quadTo(17.6, 2.3, 17.6, 17.6);
    path.lineTo(2.3, 17.6);
    path.closeSubpath();
    QImage image = white(24, 24);
    {
        QPainter painter(&image);
        ASSERT_TRUE(SampledFill::fill(painter, path, Qt::black, 1));
    }
    struct Centre {
        int x, y;
        bool painted;
    };
    // Beside the curve: inside the chords, and between the chords and the curve.
    const Centre centres[] = {{14, 8, true}, {15, 8, false}, {15, 9, true}, {16, 10, false}, {16, 11, true},
        {5, 2, false}, {5, 3, true}, {17, 15, false}, {17, 16, true}};
    for (const Centre& centre : centres)
        EXPECT_EQ(painted(image, centre.x, centre.y), centre.painted) << centre.x << "," << centre.y;
}
