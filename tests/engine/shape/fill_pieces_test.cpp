#include "engine/shape/FillPieces.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using velumo::engine::FillPieces;

namespace {

// Two rows of glyph-like contours (a ring with a curved side), in twips: some far apart, some
// closer than a pixel, some overlapping their neighbour.
QPainterPath glyphRows(Qt::FillRule rule)
{
    QPainterPath path;
    path.setFillRule(rule);
    for (int row = 0; row < 2; ++row) {
        double x = 10;
        for (int i = 0; i < 40; ++i) {
            const double y = 10 + row * 260;
            path.moveTo(x, y);
            path.lineTo(x + 150, y);
            path.quadTo(x + 190, y + 100, x + 150, y + 200);
            path.lineTo(x, y + 200);
            path.closeSubpath();
            path.addRect(x + 40, y + 50, 60, 100); // a hole by the even-odd rule
            const double gaps[] = {45, 12, -30, 90};
            x += 150 + gaps[i % 4];
        }
    }
    return path;
}

QImage paint(const QPainterPath& path, const QTransform& transform, bool antialiased, const FillPieces* pieces)
{
    QImage image(420, 140, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setTransform(transform);
    const QBrush brush(QColor(20, 90, 200, 220));
    if (!pieces || !pieces->fill(painter, brush))
        painter.fillPath(path, brush);
    return image;
}

} // namespace

TEST(FillPieces, PiecesGiveTheSamePixelsAsTheWholePath)
{
    for (Qt::FillRule rule : {Qt::OddEvenFill, Qt::WindingFill}) {
        const QPainterPath path = glyphRows(rule);
        const FillPieces pieces = FillPieces::build(path);
        ASSERT_FALSE(pieces.isEmpty());
        // Scales where every cut holds, where the narrow gaps fall under a pixel and where even
        // the rows touch; fractional offsets; a mirrored one.
        const QTransform transforms[] = {
            QTransform::fromScale(0.05, 0.05) * QTransform::fromTranslate(0.3, 0.6),
            QTransform::fromScale(0.031, 0.027) * QTransform::fromTranslate(2.45, 1.2),
            QTransform::fromScale(0.004, 0.004) * QTransform::fromTranslate(10.5, 10.5),
            QTransform(-0.05, 0, 0, 0.05, 410.7, 3.2),
        };
        for (const QTransform& transform : transforms) {
            for (bool antialiased : {true, false}) {
                const QImage whole = paint(path, transform, antialiased, nullptr);
                EXPECT_EQ(paint(path, transform, antialiased, &pieces), whole)
                    << "rule " << rule << " scale " << transform.m11() << " aa " << antialiased;
            }
        }
    }
}

TEST(FillPieces, RotationAndSmallPathsAreLeftWhole)
{
    const QPainterPath path = glyphRows(Qt::OddEvenFill);
    const FillPieces pieces = FillPieces::build(path);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setTransform(QTransform().rotate(30).scale(0.05, 0.05));
    EXPECT_FALSE(pieces.fill(painter, Qt::black));

    QPainterPath small;
    small.addRect(0, 0, 10, 10);
    small.addRect(100, 0, 10, 10);
    EXPECT_TRUE(FillPieces::build(small).isEmpty());
}
