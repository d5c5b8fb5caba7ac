#include "tools/logo/LogoMovie.h"

#include "tools/swfwriter/SwfWriter.h"

#include <cmath>
#include <numbers>

namespace velumo::logo {

namespace {

using namespace velumo::swfwriter;

constexpr std::int32_t kCentreX = kLogoWidth * 20 / 2;
constexpr std::int32_t kCentreY = 2600;
constexpr double kTwoPi = 2 * std::numbers::pi;

enum Ids : std::uint16_t { Halo = 2, Ring, Disc, Gloss, Mark, Spark, Bar };
enum Depths : std::uint16_t {
    HaloDepth = 2,
    RingDepth,
    DiscDepth,
    GlossDepth,
    MarkDepth,
    SparkDepth,
    FirstBarDepth = 10
};
constexpr int kBars = 9;

Matrix rotateScale(double angle, double scaleX, double scaleY, std::int32_t x, std::int32_t y)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Matrix{c * scaleX, s * scaleX, -s * scaleY, c * scaleY, x, y};
}

std::int32_t round32(double value)
{
    return static_cast<std::int32_t>(std::lround(value));
}

// The glow around the disc, just beyond the ring: two translucent rings of plain colour. A
// radial gradient or a wider glow would cost more than the rest of the logo together.
ShapeBuilder haloShape()
{
    ShapeBuilder shape;
    const auto outer = shape.addFill(FillStyle::solid({0x1a, 0x5a, 0xc0, 50}));
    const auto inner = shape.addFill(FillStyle::solid({0x5a, 0xb4, 0xff, 60}));
    shape.circle(0, 0, 2050, outer);
    shape.circle(0, 0, 1850, inner);
    return shape;
}

// Three arcs of a ring, 80 degrees each, as filled outlines.
ShapeBuilder ringShape()
{
    ShapeBuilder shape;
    const auto fill = shape.addFill(FillStyle::solid({0xa8, 0xdc, 0xff, 210}));
    constexpr double outer = 1840;
    constexpr double inner = 1700;
    constexpr int steps = 16;
    for (int arc = 0; arc < 3; ++arc) {
        const double start = arc * kTwoPi / 3;
        const double sweep = 80.0 / 360.0 * kTwoPi;
        std::vector<ShapeBuilder::Point> points;
        for (int i = 0; i <= steps; ++i) {
            const double a = start + sweep * i / steps;
            points.emplace_back(round32(outer * std::cos(a)), round32(outer * std::sin(a)));
        }
        for (int i = steps; i >= 0; --i) {
            const double a = start + sweep * i / steps;
            points.emplace_back(round32(inner * std::cos(a)), round32(inner * std::sin(a)));
        }
        shape.polygon(points, fill);
    }
    return shape;
}

ShapeBuilder discShape()
{
    ShapeBuilder shape;
    const auto fill = shape.addFill(FillStyle::focal(gradientBox(-1500, -1500, 3000, 3000),
        {{0, {0x9c, 0xe2, 0xff}}, {110, {0x2f, 0x8f, 0xe8}}, {200, {0x12, 0x55, 0xb4}}, {255, {0x08, 0x2a, 0x66}}},
        -0.45));
    const auto edge = shape.addLine(LineStyle::solid(40, {0xd0, 0xee, 0xff, 200}));
    shape.circle(0, 0, 1500, fill, edge);
    return shape;
}

// The light on the upper half of the disc, squeezed into an ellipse by its matrix.
ShapeBuilder glossShape()
{
    ShapeBuilder shape;
    const auto fill = shape.addFill(FillStyle::linear(Matrix{0, 1200 / 32768.0, -1200 / 32768.0, 0, 0, 0},
        {{0, {0xff, 0xff, 0xff, 120}}, {255, {0xff, 0xff, 0xff, 0}}}));
    shape.circle(0, 0, 1150, fill);
    return shape;
}

// The "V" of Velumo: a chevron with a soft vertical gradient.
ShapeBuilder markShape()
{
    ShapeBuilder shape;
    const auto fill = shape.addFill(FillStyle::linear(Matrix{0, 1800 / 32768.0, -1800 / 32768.0, 0, 0, 0},
        {{0, {0xff, 0xff, 0xff}}, {200, {0xdc, 0xef, 0xff}}, {255, {0xa9, 0xd6, 0xff}}}));
    const auto line = shape.addLine(LineStyle::solid(30, {0x0a, 0x35, 0x7a, 180}));
    shape.polygon(
        {{-820, -720}, {-420, -720}, {0, 330}, {420, -720}, {820, -720}, {170, 880}, {-170, 880}}, fill, line);
    return shape;
}

ShapeBuilder sparkShape()
{
    ShapeBuilder shape;
    const auto fill = shape.addFill(FillStyle::radial(
        gradientBox(-220, -220, 440, 440), {{0, {0xff, 0xff, 0xff, 255}}, {255, {0xa8, 0xdc, 0xff, 0}}}));
    shape.circle(0, 0, 220, fill);
    return shape;
}

// One level bar growing upwards from its baseline.
ShapeBuilder barShape()
{
    ShapeBuilder shape;
    const auto fill = shape.addFill(FillStyle::linear(
        Matrix{0, 600 / 32768.0, -600 / 32768.0, 0, 0, -300}, {{0, {0xbf, 0xe9, 0xff}}, {255, {0x1e, 0x6f, 0xd0}}}));
    shape.rect(-70, -600, 140, 600, fill);
    return shape;
}

} // namespace

std::vector<std::uint8_t> buildLogoMovie()
{
    // The stage's own colour is the backdrop: a gradient over the whole stage would be drawn
    // anew at every frame, which costs more than all the moving parts together.
    SwfWriter swf(6, Rect::pixels(kLogoWidth, kLogoHeight), kLogoFrameRate);
    swf.setCompressed(true);
    swf.setBackgroundColor({0x08, 0x16, 0x2e});
    swf.defineShape(Halo, haloShape());
    swf.defineShape(Ring, ringShape());
    swf.defineShape(Disc, discShape());
    swf.defineShape(Gloss, glossShape());
    swf.defineShape(Mark, markShape());
    swf.defineShape(Spark, sparkShape());
    swf.defineShape(Bar, barShape());

    for (int frame = 0; frame < kLogoFrames; ++frame) {
        const double t = static_cast<double>(frame) / kLogoFrames; // one loop is t = 0..1
        const bool first = frame == 0;
        auto place = [&](std::uint16_t depth, std::uint16_t id, const Matrix& matrix,
                         std::optional<ColorTransform> transform = std::nullopt) {
            PlaceObject object;
            object.depth = depth;
            object.move = !first;
            if (first)
                object.characterId = id;
            object.matrix = matrix;
            object.colorTransform = transform;
            swf.placeObject2(object);
        };

        const double pulse = std::sin(kTwoPi * t);
        ColorTransform haloFade;
        haloFade.multA = 180 + round32(76 * pulse);
        place(HaloDepth, Halo, rotateScale(0, 1.0 + 0.08 * pulse, 1.0 + 0.08 * pulse, kCentreX, kCentreY), haloFade);
        place(RingDepth, Ring, rotateScale(kTwoPi * t / 3, 1, 1, kCentreX, kCentreY));
        // The disc, its gloss and the mark hold still: their gradients are then computed once
        // and kept, where a gradient that moves is computed afresh at every frame.
        if (first) {
            place(DiscDepth, Disc, rotateScale(0, 1, 1, kCentreX, kCentreY));
            place(GlossDepth, Gloss, rotateScale(0, 1, 0.55, kCentreX, kCentreY - 640));
            place(MarkDepth, Mark, rotateScale(0, 1, 1, kCentreX, kCentreY + 40));
        }
        const double orbit = -std::numbers::pi / 2 + kTwoPi * t;
        ColorTransform sparkFade;
        sparkFade.multA = 150 + round32(105 * std::sin(kTwoPi * 3 * t));
        place(SparkDepth, Spark,
            rotateScale(
                0, 1, 1, kCentreX + round32(1770 * std::cos(orbit)), kCentreY + round32(1770 * std::sin(orbit))),
            sparkFade);

        for (int bar = 0; bar < kBars; ++bar) {
            const double level = 0.25 + 0.75 * std::abs(std::sin(kTwoPi * (t + static_cast<double>(bar) / kBars)));
            const std::int32_t x = kCentreX + (bar - kBars / 2) * 300;
            place(static_cast<std::uint16_t>(FirstBarDepth + bar), Bar, rotateScale(0, 1, level, x, 5700));
        }
        swf.showFrame();
    }
    return swf.finish();
}

} // namespace velumo::logo
