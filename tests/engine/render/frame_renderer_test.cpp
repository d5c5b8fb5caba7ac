// Drawing only what changed, and large areas in bands on several threads: the pictures equal
// those drawn whole, frame by frame, for instances that move, fade, mask, carry filters or
// blend by hand; a frame where nothing changed draws nothing.
#include "engine/core/FrameRenderer.h"
#include "engine/core/StageRenderer.h"
#include "engine/render/Viewport.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace velumo::test {
namespace {

using engine::FrameRenderer;
using engine::Player;
using engine::Quality;

constexpr sw::Rgba Red{220, 30, 20};
constexpr sw::Rgba Blue{20, 60, 230};
constexpr sw::Rgba Green{30, 200, 60, 160};
constexpr sw::Rgba White{255, 255, 255};
constexpr int Frames = 6;
// Drawn at twice the stage, so whole frames are large enough to be split into bands.
const QSize Output(640, 480);

// The shapes every fixture uses: 1 a backdrop with a linear gradient, 2 a disc with a radial
// gradient and an outline, 3 a translucent box, 4 a small opaque box.
void defineShapes(sw::SwfWriter& swf)
{
    sw::ShapeBuilder backdrop;
    backdrop.rect(0, 0, 6400, 4800,
        backdrop.addFill(sw::FillStyle::linear(sw::gradientBox(0, 0, 6400, 4800), {{0, Blue}, {255, White}})));
    swf.defineShape(1, backdrop, 3);
    sw::ShapeBuilder disc;
    disc.circle(0, 0, 900,
        disc.addFill(sw::FillStyle::radial(sw::gradientBox(-900, -900, 1800, 1800), {{0, White}, {255, Red}})),
        disc.addLine(sw::LineStyle::solid(60, Blue)));
    swf.defineShape(2, disc, 3);
    sw::ShapeBuilder box;
    box.rect(-500, -300, 1000, 600, box.addFill(sw::FillStyle::solid(Green)));
    swf.defineShape(3, box, 3);
    defineBox(swf, 4, Red, 0, 0, 30, 20);
}

// Moves by fractions of a pixel and turns, comes and goes.
std::shared_ptr<const engine::Movie> movingMovie()
{
    sw::SwfWriter swf(8, sw::Rect::pixels(320, 240), 12);
    defineShapes(swf);
    for (int f = 0; f < Frames; ++f) {
        const double a = 0.3 * f;
        if (f == 0)
            swf.placeObject2({.depth = 1, .characterId = 1, .matrix = sw::Matrix::scale(0.5, 0.5, 400, 400)});
        swf.placeObject2({.depth = 2,
            .move = f > 0,
            .characterId = 2,
            .matrix = sw::Matrix{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 1500 + 147 * f, 1800 + 61 * f}});
        if (f < 3)
            swf.placeObject2(
                {.depth = 3, .move = f > 0, .characterId = 3, .matrix = sw::Matrix::translate(4000 - 233 * f, 2500)});
        else if (f == 3)
            swf.removeObject2(3);
        if (f == 4)
            swf.placeObject2({.depth = 5, .characterId = 4, .matrix = sw::Matrix::translate(5000, 600)});
        swf.showFrame();
    }
    return loadMovie(swf);
}

// A disc fading out with a colour transform that also adds to its channels, over a still box.
std::shared_ptr<const engine::Movie> fadingMovie()
{
    sw::SwfWriter swf(8, sw::Rect::pixels(320, 240), 12);
    defineShapes(swf);
    for (int f = 0; f < Frames; ++f) {
        if (f == 0)
            swf.placeObject2({.depth = 1, .characterId = 4, .matrix = sw::Matrix::scale(4, 4, 1000, 1000)});
        swf.placeObject2({.depth = 2,
            .move = f > 0,
            .characterId = 2,
            .matrix = sw::Matrix::translate(2000, 2000),
            .colorTransform = sw::ColorTransform{256, 256 - 40 * f, 256, 256 - 45 * f, 12 * f, 0, -20 * f, 0}});
        swf.showFrame();
    }
    return loadMovie(swf);
}

// A disc masks a box that moves under it while the mask moves too; a box outside the mask stays.
std::shared_ptr<const engine::Movie> maskedMovie()
{
    sw::SwfWriter swf(8, sw::Rect::pixels(320, 240), 12);
    defineShapes(swf);
    for (int f = 0; f < Frames; ++f) {
        swf.placeObject2({.depth = 1,
            .move = f > 0,
            .characterId = 2,
            .matrix = sw::Matrix::translate(2500 + 190 * f, 2400),
            .clipDepth = 3});
        if (f == 0)
            swf.placeObject2({.depth = 2, .characterId = 1, .matrix = sw::Matrix::scale(0.5, 0.5)});
        swf.placeObject2(
            {.depth = 3, .move = f > 0, .characterId = 3, .matrix = sw::Matrix::translate(2200, 1700 + 170 * f)});
        if (f == 0)
            swf.placeObject2({.depth = 4, .characterId = 4, .matrix = sw::Matrix::translate(5200, 3800)});
        swf.showFrame();
    }
    return loadMovie(swf);
}

// A box casts a shadow far past its bounds as it moves, then stays; a still disc is blurred; a
// box subtracts itself (a mode blended by hand) from what lies below as it moves.
std::shared_ptr<const engine::Movie> filteredMovie()
{
    const sw::ByteVector dropShadow = {1, 0, // one filter: drop shadow
        0, 0, 0, 200, // translucent black
        0, 0, 3, 0, 0, 0, 3, 0, // blur 3 x 3
        0, 0, 0, 0, // angle 0
        0, 0, 40, 0, // distance 40
        0, 1, // strength 1
        0x21}; // composite the source, one pass
    const sw::ByteVector blur = {1, 1, // one filter: blur
        0, 0, 6, 0, 0, 0, 4, 0, // 6 x 4
        2 << 3}; // two passes
    sw::SwfWriter swf(8, sw::Rect::pixels(320, 240), 12);
    defineShapes(swf);
    for (int f = 0; f < Frames; ++f) {
        if (f == 0) {
            swf.placeObject2({.depth = 1, .characterId = 1, .matrix = sw::Matrix::scale(0.5, 0.5)});
            swf.placeObject3(
                {.depth = 3, .characterId = 2, .matrix = sw::Matrix::translate(5000, 1500), .filters = blur});
        }
        swf.placeObject3({.depth = 2,
            .move = f > 0,
            .characterId = 4,
            .matrix = sw::Matrix::translate(600 + 300 * std::min(f, 2), 3000),
            .filters = f == 0 ? dropShadow : sw::ByteVector{}});
        swf.placeObject3({.depth = 4,
            .move = f > 0,
            .characterId = 3,
            .matrix = sw::Matrix::translate(3000, 900 + 250 * f),
            .blendMode = f == 0 ? std::optional<std::uint8_t>(9) : std::nullopt}); // subtract
        swf.showFrame();
    }
    return loadMovie(swf);
}

engine::RenderOptions optionsAt(Quality quality)
{
    engine::RenderOptions options;
    options.quality = quality;
    return options;
}

struct Renderers {
    FrameRenderer regions; // what changed, one thread
    FrameRenderer bands; // every frame whole, in bands
    FrameRenderer both; // what changed, in bands
    Renderers()
    {
        regions.setThreads(1);
        bands.setThreads(4);
        bands.setRegions(false);
        both.setThreads(3);
    }
};

TEST(FrameRenderer, RegionsAndBandsDrawWhatWholeFramesDraw)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<const engine::Movie>()> movie;
    };
    const Case cases[]
        = {{"moving", movingMovie}, {"fading", fadingMovie}, {"masked", maskedMovie}, {"filtered", filteredMovie}};
    for (const Case& c : cases) {
        for (const Quality quality : {Quality::Low, Quality::High}) {
            SCOPED_TRACE(testing::Message() << c.name << " quality " << int(quality));
            const auto movie = c.movie();
            ASSERT_TRUE(movie);
            Player player(movie);
            const engine::Viewport viewport(movie->frameSize(), Output);
            const engine::RenderOptions options = optionsAt(quality);
            Renderers renderers;
            QImage previous;
            bool partly = false; // some frame was drawn by regions, not whole
            for (int frame = 0; frame < Frames; ++frame) {
                SCOPED_TRACE(frame);
                const QImage whole = engine::StageRenderer::renderImage(player, viewport, options);
                if (frame > 0) {
                    EXPECT_NE(whole, previous) << "the fixture does not change the picture";
                }
                previous = whole;
                for (FrameRenderer* renderer : {&renderers.regions, &renderers.bands, &renderers.both}) {
                    const auto areas = renderer->update(player, Output, viewport.stageToOutput(), options);
                    ASSERT_FALSE(areas.empty());
                    if (renderer == &renderers.regions && areas.front() != QRect(QPoint(0, 0), Output))
                        partly = true;
                    ASSERT_EQ(renderer->image(), whole) << "renderer " << (renderer - &renderers.regions);
                }
                player.tick();
            }
            EXPECT_TRUE(partly) << "every frame was drawn whole";
        }
    }
}

TEST(FrameRenderer, DrawsNothingWhenNothingChangedAndAllAfterInvalidating)
{
    Player player(movingMovie());
    const engine::Viewport viewport(player.movie().frameSize(), Output);
    const engine::RenderOptions options = optionsAt(Quality::High);
    FrameRenderer renderer;
    const QRect whole(QPoint(0, 0), Output);
    EXPECT_EQ(renderer.update(player, Output, viewport.stageToOutput(), options), std::vector<QRect>{whole});
    EXPECT_TRUE(renderer.update(player, Output, viewport.stageToOutput(), options).empty());
    // A different view of the same state is drawn whole.
    const engine::Viewport smaller(player.movie().frameSize(), QSize(320, 240));
    EXPECT_EQ(renderer.update(player, QSize(320, 240), smaller.stageToOutput(), options),
        std::vector<QRect>{QRect(0, 0, 320, 240)});
    renderer.invalidate();
    EXPECT_EQ(renderer.update(player, QSize(320, 240), smaller.stageToOutput(), options),
        std::vector<QRect>{QRect(0, 0, 320, 240)});
    EXPECT_TRUE(renderer.update(player, QSize(320, 240), smaller.stageToOutput(), options).empty());
}

TEST(FrameRenderer, FiltersAnInstanceOnceWhileItStaysTheSame)
{
    // From the third frame on, the shadowed box and the blurred disc stay; the subtracting box
    // moves on. Drawn in bands, every band asks for the same layers.
    Player player(filteredMovie());
    const engine::Viewport viewport(player.movie().frameSize(), Output);
    const engine::RenderOptions options = optionsAt(Quality::High);
    FrameRenderer renderer;
    renderer.setThreads(4);
    std::vector<std::uint64_t> made;
    for (int frame = 0; frame < Frames; ++frame) {
        renderer.update(player, Output, viewport.stageToOutput(), options);
        made.push_back(renderer.layers().made());
        player.tick();
    }
    // One layer an instance with filters: two in the first frame, one more while the box moves.
    EXPECT_EQ(made[0], 2u);
    EXPECT_EQ(made[1], 3u);
    EXPECT_EQ(made[2], 4u);
    EXPECT_EQ(made[Frames - 1], made[2]);
}

TEST(FrameRenderer, JoinsAreas)
{
    const QRect whole(0, 0, 1000, 1000);
    struct Case {
        const char* name;
        std::vector<QRect> areas;
        std::vector<QRect> joined;
    };
    std::vector<QRect> scattered;
    for (int i = 0; i < 12; ++i)
        scattered.emplace_back(i * 80, (i % 3) * 300, 10, 10);
    const Case cases[] = {
        {"none", {}, {}},
        {"outside", {QRect(2000, 0, 10, 10)}, {}},
        {"clipped", {QRect(990, 990, 50, 50)}, {QRect(990, 990, 10, 10)}},
        {"apart", {QRect(0, 0, 10, 10), QRect(500, 500, 10, 10)}, {QRect(0, 0, 10, 10), QRect(500, 500, 10, 10)}},
        {"overlapping", {QRect(0, 0, 100, 100), QRect(50, 50, 100, 100)}, {QRect(0, 0, 150, 150)}},
        {"inside", {QRect(0, 0, 100, 100), QRect(10, 10, 5, 5)}, {QRect(0, 0, 100, 100)}},
        {"under a third of the device", {QRect(0, 0, 1000, 300)}, {QRect(0, 0, 1000, 300)}},
        {"a third of the device", {QRect(0, 0, 1000, 340)}, {whole}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrameRenderer::joinAreas(c.areas, whole), c.joined);
    }
    // Threads draw the areas at once: they never overlap.
    std::vector<QRect> crossing;
    for (int i = 0; i < 12; ++i)
        crossing.emplace_back(i * 70, (i * 7 % 5) * 150, 60, 400);
    for (const auto& areas : {scattered, crossing}) {
        const auto joined = FrameRenderer::joinAreas(areas, whole);
        EXPECT_LE(joined.size(), FrameRenderer::MaxAreas);
        for (std::size_t i = 0; i < joined.size(); ++i)
            for (std::size_t j = i + 1; j < joined.size(); ++j)
                EXPECT_FALSE(joined[i].intersects(joined[j])) << i << " " << j;
    }
    const auto joined = FrameRenderer::joinAreas(scattered, whole);
    for (const QRect& area : scattered) {
        const bool covered
            = std::any_of(joined.begin(), joined.end(), [&](const QRect& j) { return j.contains(area); });
        EXPECT_TRUE(covered) << area.x() << "," << area.y();
    }
}

} // namespace
} // namespace velumo::test
