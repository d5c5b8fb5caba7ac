// Lines at low quality are aliased, yet a hairline or a stroke thinner than a pixel keeps
// every pixel along its length: no gaps, whatever its position within the pixels or the scale.
#include "engine/core/StageRenderer.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velumo::test {
namespace {

using engine::Player;

constexpr sw::Rgba Black{0, 0, 0};

struct Segment {
    int x0, y0, x1, y1; // twips in the shape
};

// One shape of straight lines of one width, placed with `matrix` on a 100 x 100 stage; with
// `masked`, under a mask that is not a rectangle (a triangle with the whole stage inside), so
// the lines are drawn through the clip.
QImage drawLines(const std::vector<Segment>& segments, std::uint16_t width, const sw::Matrix& matrix, bool masked)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 100), 12);
    if (masked) {
        sw::ShapeBuilder mask;
        mask.setFill1(mask.addFill(sw::FillStyle::solid(Black)));
        mask.moveTo(-2000, -2000);
        mask.lineTo(8000, -2000);
        mask.lineTo(-2000, 8000);
        mask.lineTo(-2000, -2000);
        swf.defineShape(2, mask);
        swf.placeObject2({.depth = 1, .characterId = 2, .clipDepth = 5});
    }
    sw::ShapeBuilder shape;
    shape.setLine(shape.addLine(sw::LineStyle::solid(width, Black)));
    for (const Segment& s : segments) {
        shape.moveTo(s.x0, s.y0);
        shape.lineTo(s.x1, s.y1);
    }
    swf.defineShape(1, shape);
    swf.placeObject2({.depth = 2, .characterId = 1, .matrix = matrix});
    swf.showFrame();
    Player player(loadMovie(swf));
    return renderStage(player);
}

bool inked(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && (image.pixel(x, y) & 0xffffff) == 0;
}

// Inked pixels in column x (or row y when `rows`) of the image.
int inkAcross(const QImage& image, int index, bool rows)
{
    int count = 0;
    for (int i = 0; i < (rows ? image.width() : image.height()); ++i)
        count += rows ? inked(image, i, index) : inked(image, index, i);
    return count;
}

struct Thin {
    const char* name;
    std::uint16_t width; // twips; 0 is a hairline
    double scale; // of the placement
};
// Hairlines, and strokes that the placement makes thinner than a pixel.
constexpr Thin Thins[] = {{"hairline", 0, 1.0}, {"1 px", 20, 1.0}, {"half a pixel", 20, 0.5},
    {"a fifth of a pixel", 40, 0.1}, {"scaled hairline", 0, 0.37}};

// Each drawn straight into the picture and through a mask's clip.
const std::vector<std::pair<Thin, bool>> Variants = [] {
    std::vector<std::pair<Thin, bool>> all;
    for (const Thin& thin : Thins) {
        all.push_back({thin, false});
        all.push_back({thin, true});
    }
    return all;
}();

// A horizontal and a vertical line at every offset within a pixel: each column the horizontal
// one spans holds exactly one of its pixels, and each row of the vertical one as well.
TEST(AliasedLine, StraightLinesKeepOnePixelAtEveryStep)
{
    for (const auto& [thin, masked] : Variants) {
        for (int offset = 0; offset < 20; offset += 3) {
            SCOPED_TRACE(testing::Message() << thin.name << (masked ? " masked" : "") << ", offset " << offset);
            const double s = thin.scale;
            // In stage twips: the horizontal line at y = 400 + offset from x = 211 to 1613.
            const auto at = [s](double stage) { return int(std::lround(stage / s)); };
            const QImage image = drawLines({{at(211), at(400 + offset), at(1613), at(400 + offset)},
                                               {at(600 + offset), at(1011), at(600 + offset), at(1795)}},
                thin.width, sw::Matrix::scale(s, s), masked);
            for (int x = 11; x <= 80; ++x) {
                if (x >= 29 && x <= 31)
                    continue; // where the vertical line crosses
                ASSERT_EQ(inkAcross(image, x, false), 1) << "column " << x;
            }
            for (int y = 51; y <= 89; ++y)
                ASSERT_EQ(inkAcross(image, y, true), 1) << "row " << y;
        }
    }
}

// The outline of a rectangle at fractional positions keeps all four sides, and they meet.
TEST(AliasedLine, RectangleOutlineKeepsEverySide)
{
    for (const auto& [thin, masked] : Variants) {
        for (int offset = 0; offset < 20; offset += 4) {
            SCOPED_TRACE(testing::Message() << thin.name << (masked ? " masked" : "") << ", offset " << offset);
            const double s = thin.scale;
            const auto at = [s](double stage) { return int(std::lround(stage / s)); };
            const int left = at(203 + offset), top = at(307 + offset), right = at(1509 + offset),
                      bottom = at(1211 + offset);
            const QImage image = drawLines({{left, top, right, top}, {right, top, right, bottom},
                                               {right, bottom, left, bottom}, {left, bottom, left, top}},
                thin.width, sw::Matrix::scale(s, s), masked);
            // Inside the corners, each column crosses the top and bottom sides once, each row
            // the left and right sides once.
            for (int x = 12; x <= 74; ++x)
                ASSERT_EQ(inkAcross(image, x, false), 2) << "column " << x;
            for (int y = 17; y <= 59; ++y)
                ASSERT_EQ(inkAcross(image, y, true), 2) << "row " << y;
        }
    }
}

// A sloping hairline leaves no gap: every column it spans is inked, and each inked pixel
// touches the one of the next column (an 8-connected run).
TEST(AliasedLine, SlopingLinesStayConnected)
{
    const Segment slopes[] = {{213, 217, 1797, 611}, {213, 1797, 1797, 1291}, {205, 311, 1790, 1790}};
    for (const auto& [thin, masked] : Variants) {
        for (const Segment& slope : slopes) {
            SCOPED_TRACE(testing::Message() << thin.name << (masked ? " masked " : " ") << slope.x0 << "," << slope.y0
                                            << " to " << slope.x1 << "," << slope.y1);
            const double s = thin.scale;
            const auto at = [s](double stage) { return int(std::lround(stage / s)); };
            const QImage image = drawLines({{at(slope.x0), at(slope.y0), at(slope.x1), at(slope.y1)}}, thin.width,
                sw::Matrix::scale(s, s), masked);
            int lastTop = -1, lastBottom = -1;
            for (int x = 12; x <= 88; ++x) {
                int top = -1, bottom = -1;
                for (int y = 0; y < 100; ++y) {
                    if (inked(image, x, y)) {
                        top = top < 0 ? y : top;
                        bottom = y;
                    }
                }
                ASSERT_GE(top, 0) << "column " << x;
                if (lastTop >= 0) {
                    ASSERT_TRUE(top <= lastBottom + 1 && bottom >= lastTop - 1) << "column " << x;
                }
                lastTop = top;
                lastBottom = bottom;
            }
        }
    }
}

// A circle of eight quadratic curves, each from one octant point to the next with its control
// point where the tangents meet, as drawing tools write circles.
QImage drawCircle(double centreX, double centreY, double radius, std::uint16_t width, const sw::Matrix& matrix)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 100), 12);
    sw::ShapeBuilder shape;
    shape.setLine(shape.addLine(sw::LineStyle::solid(width, Black)));
    const double pi = std::acos(-1.0);
    const double controlRadius = radius / std::cos(pi / 8);
    const auto at = [](double v) { return int(std::lround(v)); };
    shape.moveTo(at(centreX + radius), at(centreY));
    for (int k = 1; k <= 8; ++k) {
        const double mid = (k - 0.5) * pi / 4, end = k * pi / 4;
        shape.curveTo(at(centreX + controlRadius * std::cos(mid)), at(centreY + controlRadius * std::sin(mid)),
            at(centreX + radius * std::cos(end)), at(centreY + radius * std::sin(end)));
    }
    swf.defineShape(1, shape);
    swf.placeObject2({.depth = 1, .characterId = 1, .matrix = matrix});
    swf.showFrame();
    Player player(loadMovie(swf));
    return renderStage(player);
}

// The 8-connected groups of inked pixels.
int inkedGroups(const QImage& image)
{
    std::vector<bool> seen(std::size_t(image.width() * image.height()), false);
    int groups = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!inked(image, x, y) || seen[std::size_t(y * image.width() + x)])
                continue;
            ++groups;
            std::vector<QPoint> stack{{x, y}};
            seen[std::size_t(y * image.width() + x)] = true;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x() + dx, ny = p.y() + dy;
                        if (!inked(image, nx, ny) || seen[std::size_t(ny * image.width() + nx)])
                            continue;
                        seen[std::size_t(ny * image.width() + nx)] = true;
                        stack.push_back({nx, ny});
                    }
                }
            }
        }
    }
    return groups;
}

// A thin curved line keeps every step of its way too: a hairline circle, or one of a stroke
// the placement makes thinner than a pixel, at offsets within the pixels, is one unbroken ring,
// and each point of the curve has ink in its own pixel or a neighbour.
TEST(AliasedLine, ThinCirclesStayUnbroken)
{
    for (const Thin& thin : Thins) {
        for (int offset = 0; offset < 20; offset += 7) {
            for (const double radius : {130.0, 370.0, 810.0}) {
                SCOPED_TRACE(testing::Message() << thin.name << ", offset " << offset << ", radius " << radius);
                const double s = thin.scale;
                const double cx = 1000 + offset, cy = 1000 + offset * 0.6;
                const QImage image = drawCircle(cx / s, cy / s, radius / s, thin.width, sw::Matrix::scale(s, s));
                ASSERT_EQ(inkedGroups(image), 1);
                for (int step = 0; step < 360; ++step) {
                    const double angle = step * std::acos(-1.0) / 180;
                    const int x = int(std::floor((cx + radius * std::cos(angle)) / 20));
                    const int y = int(std::floor((cy + radius * std::sin(angle)) / 20));
                    bool near = false;
                    for (int dy = -1; dy <= 1 && !near; ++dy)
                        for (int dx = -1; dx <= 1 && !near; ++dx)
                            near = inked(image, x + dx, y + dy);
                    ASSERT_TRUE(near) << "angle " << step;
                }
            }
        }
    }
}

} // namespace
} // namespace velumo::test
