// Root and sprite timelines: placing, moving, removing, looping, and jumps that must give the
// same picture as playing.
#include "engine/core/StageRenderer.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/RecordingBackends.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace velumo::test {
namespace {

using engine::Player;

constexpr sw::Rgba Red{255, 0, 0};
constexpr sw::Rgba Green{0, 255, 0};
constexpr sw::Rgba Blue{0, 0, 255};
constexpr QRgb RedPixel = 0xff0000, GreenPixel = 0x00ff00, BluePixel = 0x0000ff, WhitePixel = 0xffffff;

TEST(Timeline, PlaceMoveRemoveAcrossFrames)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 100), 12);
    defineBox(swf, 1, Red, 0, 0, 10, 10);
    defineBox(swf, 2, Green, 0, 0, 10, 10);
    swf.placeObject2({.depth = 5, .characterId = 1, .matrix = sw::Matrix::translate(200, 0)});
    swf.placeObject2({.depth = 3, .characterId = 2});
    swf.showFrame();
    swf.placeObject2({.depth = 5, .move = true, .matrix = sw::Matrix::translate(400, 400)});
    // A second placement at an occupied depth without the move flag is refused.
    swf.placeObject2({.depth = 3, .characterId = 1});
    swf.showFrame();
    swf.removeObject2(3);
    // Move with a new character replaces it and keeps the old placement.
    swf.placeObject2({.depth = 5, .move = true, .characterId = 2});
    swf.showFrame();
    auto movie = loadMovie(swf);
    ASSERT_TRUE(movie);
    Player player(movie);

    EXPECT_EQ(describe(player.root().children()), "3:2 5:1");
    EXPECT_EQ(pixel(player, 5, 5), GreenPixel);
    EXPECT_EQ(pixel(player, 15, 5), RedPixel);

    player.tick();
    EXPECT_EQ(player.currentFrame(), 1);
    EXPECT_EQ(describe(player.root().children()), "3:2 5:1");
    EXPECT_EQ(pixel(player, 15, 5), WhitePixel);
    EXPECT_EQ(pixel(player, 25, 25), RedPixel);

    player.tick();
    EXPECT_EQ(describe(player.root().children()), "5:2");
    EXPECT_EQ(pixel(player, 25, 25), GreenPixel);
    EXPECT_EQ(pixel(player, 5, 5), WhitePixel);
}

TEST(Timeline, DepthOrderDecidesWhatIsOnTop)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(50, 50), 12);
    defineBox(swf, 1, Red, 0, 0, 20, 20);
    defineBox(swf, 2, Blue, 10, 10, 20, 20);
    swf.placeObject2({.depth = 2, .characterId = 1});
    swf.placeObject2({.depth = 1, .characterId = 2});
    swf.showFrame();
    Player player(loadMovie(swf));
    EXPECT_EQ(pixel(player, 15, 15), RedPixel); // depth 2 above depth 1
    EXPECT_EQ(pixel(player, 25, 25), BluePixel);
}

TEST(Timeline, OldPlaceAndRemoveTags)
{
    sw::SwfWriter swf(1, sw::Rect::pixels(40, 40), 12);
    defineBox(swf, 1, Blue, 0, 0, 10, 10);
    swf.placeObject(1, 1, sw::Matrix::translate(100, 100));
    swf.showFrame();
    swf.removeObject(1, 1);
    swf.showFrame();
    Player player(loadMovie(swf));
    EXPECT_EQ(pixel(player, 8, 8), BluePixel);
    player.tick();
    EXPECT_TRUE(player.root().children().empty());
}

TEST(Timeline, RootLoopsAtTheEndOrStopsWithoutLoop)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    defineBox(swf, 1, Red, 0, 0, 20, 20);
    swf.showFrame();
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.showFrame();
    swf.showFrame();
    auto movie = loadMovie(swf);

    Player looping(movie);
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        frames.push_back(looping.currentFrame());
        looping.tick();
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(looping.totalFrames(), 3);

    Player once(movie);
    once.setLoop(false);
    for (int i = 0; i < 5; ++i)
        once.tick();
    EXPECT_EQ(once.currentFrame(), 2);
    EXPECT_FALSE(once.playing());
    EXPECT_EQ(pixel(once, 10, 10), RedPixel);
}

// A sprite of three frames (red, green, blue) on a root of one frame; `withEnd` false leaves
// the End tag out of the sprite's tags.
sw::ByteVector colourCycleMovie(bool withEnd = true)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    defineBox(swf, 1, Red, 0, 0, 20, 20);
    defineBox(swf, 2, Green, 0, 0, 20, 20);
    defineBox(swf, 3, Blue, 0, 0, 20, 20);
    sw::SpriteWriter sprite;
    sprite.placeObject2({.depth = 1, .characterId = 1});
    sprite.showFrame();
    sprite.placeObject2({.depth = 1, .move = true, .characterId = 2});
    sprite.showFrame();
    sprite.placeObject2({.depth = 1, .move = true, .characterId = 3});
    sprite.showFrame();
    if (withEnd) {
        swf.defineSprite(10, sprite);
    } else {
        sw::ByteWriter body;
        body.u16(10);
        body.u16(sprite.frames());
        body.bytes(sprite.tags());
        swf.tag(sw::TagDefineSprite, body.data(), true);
    }
    swf.placeObject2({.depth = 1, .characterId = 10});
    swf.showFrame();
    return swf.finish();
}

TEST(Timeline, SpriteRunsItsOwnFramesAndLoops)
{
    Player player(loadMovie(colourCycleMovie()));
    std::vector<QRgb> seen;
    for (int i = 0; i < 5; ++i) {
        seen.push_back(pixel(player, 10, 10));
        player.tick();
    }
    EXPECT_EQ(seen, (std::vector<QRgb>{RedPixel, GreenPixel, BluePixel, RedPixel, GreenPixel}));
    EXPECT_EQ(player.currentFrame(), 0);
}

TEST(Timeline, ASpriteWithoutItsEndTagWaitsOnItsLastFrame)
{
    // Its tags stop before the End: the sprite is still loading and does not loop.
    Player player(loadMovie(colourCycleMovie(false)));
    std::vector<QRgb> seen;
    for (int i = 0; i < 5; ++i) {
        seen.push_back(pixel(player, 10, 10));
        player.tick();
    }
    EXPECT_EQ(seen, (std::vector<QRgb>{RedPixel, GreenPixel, BluePixel, BluePixel, BluePixel}));
}

TEST(Timeline, OnlyMoviesWithSomethingToRunAnimate)
{
    sw::SwfWriter still(8, sw::Rect::pixels(20, 20), 12);
    defineBox(still, 1, Red, 0, 0, 20, 20);
    still.placeObject2({.depth = 1, .characterId = 1});
    still.showFrame();
    EXPECT_FALSE(Player(loadMovie(still)).animating());
    EXPECT_TRUE(Player(loadMovie(colourCycleMovie())).animating());

    // A script host alone does not keep a still movie's clock running; a movie with actions
    // does, since its scripts may run timers.
    test::RecordingScriptHost scripts;
    EXPECT_FALSE(Player(loadMovie(still), engine::PlayerBackends{&scripts}).animating());
    sw::SwfWriter scripted(8, sw::Rect::pixels(20, 20), 12);
    const std::uint8_t stop[] = {0x07};
    scripted.doAction(stop);
    scripted.showFrame();
    EXPECT_FALSE(Player(loadMovie(scripted)).animating());
    EXPECT_TRUE(Player(loadMovie(scripted), engine::PlayerBackends{&scripts}).animating());
}

TEST(Timeline, WithoutLoopTheRootStopsButClipsGoOn)
{
    Player player(loadMovie(colourCycleMovie())); // one root frame, a three-frame clip
    player.setLoop(false);
    player.tick();
    EXPECT_FALSE(player.playing());
    EXPECT_TRUE(player.running());
    std::set<QRgb> colours;
    for (int i = 0; i < 3; ++i) {
        player.tick();
        colours.insert(pixel(player, 10, 10));
    }
    EXPECT_EQ(colours.size(), 3u);
    player.setPlaying(false); // a pause freezes everything
    const QRgb frozen = pixel(player, 10, 10);
    EXPECT_FALSE(player.tick());
    EXPECT_EQ(pixel(player, 10, 10), frozen);
}

TEST(Timeline, PausedMovieDoesNotAdvance)
{
    Player player(loadMovie(colourCycleMovie()));
    player.setPlaying(false);
    EXPECT_FALSE(player.tick());
    EXPECT_EQ(pixel(player, 10, 10), RedPixel);
}

// A root of 40 frames where a sprite (a 3-frame colour cycle) is placed at frame 2, moved,
// replaced and removed later, so a jump has to get both the root and the sprite's own frame right.
sw::ByteVector busyMovie()
{
    sw::SwfWriter swf(8, sw::Rect::pixels(60, 20), 24);
    defineBox(swf, 1, Red, 0, 0, 20, 20);
    defineBox(swf, 2, Green, 0, 0, 20, 20);
    defineBox(swf, 3, Blue, 0, 0, 20, 20);
    sw::SpriteWriter sprite;
    sprite.placeObject2({.depth = 1, .characterId = 1});
    sprite.showFrame();
    sprite.placeObject2({.depth = 1, .move = true, .characterId = 2});
    sprite.showFrame();
    sprite.placeObject2({.depth = 1, .move = true, .characterId = 3});
    sprite.showFrame();
    swf.defineSprite(10, sprite);
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 2)
            swf.placeObject2({.depth = 1, .characterId = 10});
        if (frame > 2 && frame < 30)
            swf.placeObject2({.depth = 1, .move = true, .matrix = sw::Matrix::translate((frame % 3) * 400, 0)});
        if (frame == 10)
            swf.placeObject2({.depth = 2, .characterId = 3, .matrix = sw::Matrix::translate(800, 0)});
        if (frame == 20)
            swf.removeObject2(2);
        if (frame == 35)
            swf.removeObject2(1);
        swf.showFrame();
    }
    return swf.finish();
}

TEST(Timeline, GotoAnyFrameEqualsPlayingToIt)
{
    auto movie = loadMovie(busyMovie());
    Player played(movie);
    std::vector<QImage> expected;
    for (int frame = 0; frame < 40; ++frame) {
        expected.push_back(renderStage(played));
        played.tick();
    }
    Player jumping(movie);
    // Forward, far back, next to a keyed state and across it, and after a loop.
    for (int frame : {5, 39, 3, 33, 31, 32, 0, 12, 11, 38, 20, 2}) {
        jumping.gotoFrame(frame);
        ASSERT_EQ(jumping.currentFrame(), frame);
        EXPECT_EQ(renderStage(jumping), expected[std::size_t(frame)]) << "frame " << frame;
    }
    for (int i = 0; i < 50; ++i)
        jumping.tick(); // loops back through the start
    for (int frame : {7, 25}) {
        jumping.gotoFrame(frame);
        EXPECT_EQ(renderStage(jumping), expected[std::size_t(frame)]) << "after a loop, frame " << frame;
    }
}

TEST(Timeline, StepForwardAndBackStopsAndClamps)
{
    Player player(loadMovie(busyMovie()));
    player.nextFrame();
    EXPECT_EQ(player.currentFrame(), 1);
    EXPECT_FALSE(player.playing());
    player.prevFrame();
    player.prevFrame();
    EXPECT_EQ(player.currentFrame(), 0);
    player.gotoFrame(1000);
    EXPECT_EQ(player.currentFrame(), 39);
    player.nextFrame();
    EXPECT_EQ(player.currentFrame(), 39);
}

TEST(Timeline, LoopKeepsInstancesThatStayOnStage)
{
    // Root of two frames; the sprite is placed in frame 0 and stays. A loop must not restart it.
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    defineBox(swf, 1, Red, 0, 0, 20, 20);
    defineBox(swf, 2, Green, 0, 0, 20, 20);
    defineBox(swf, 3, Blue, 0, 0, 20, 20);
    sw::SpriteWriter sprite;
    sprite.placeObject2({.depth = 1, .characterId = 1});
    sprite.showFrame();
    sprite.placeObject2({.depth = 1, .move = true, .characterId = 2});
    sprite.showFrame();
    sprite.placeObject2({.depth = 1, .move = true, .characterId = 3});
    sprite.showFrame();
    swf.defineSprite(10, sprite);
    swf.placeObject2({.depth = 1, .characterId = 10});
    swf.showFrame();
    swf.showFrame();
    Player player(loadMovie(swf));
    player.tick();
    player.tick(); // root loops to frame 0; the sprite goes on to its third frame
    EXPECT_EQ(player.currentFrame(), 0);
    EXPECT_EQ(pixel(player, 10, 10), BluePixel);
}

TEST(Timeline, UndefinedCharactersPlaceNothingInPlayAndInJumps)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    defineBox(swf, 1, Red, 0, 0, 20, 20);
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.placeObject2({.depth = 2, .characterId = 99}); // never defined: the depth stays free
    swf.placeObject2({.depth = 2, .characterId = 1, .matrix = sw::Matrix::translate(0, 200)});
    swf.showFrame();
    swf.placeObject2({.depth = 1, .move = true, .characterId = 98, .matrix = sw::Matrix::translate(200, 0)});
    swf.showFrame();
    Player player(loadMovie(swf));
    for (int i = 0; i < 3; ++i) { // through a loop and back
        EXPECT_EQ(describe(player.root().children()), "1:1 2:1") << "tick " << i;
        EXPECT_EQ(pixel(player, 5, 5), RedPixel) << "tick " << i;
        player.tick();
    }
    player.gotoFrame(0);
    EXPECT_EQ(describe(player.root().children()), "1:1 2:1");
}

void freeCharacter(sw::SwfWriter& swf, std::uint16_t id)
{
    const std::uint8_t body[] = {std::uint8_t(id & 0xff), std::uint8_t(id >> 8)};
    swf.tag(3, body);
}

// A streamed picture as video muxers write it: one shape with a bitmap fill of bitmap 0,
// defined before any bitmap, and in every frame bitmap 0 freed and defined anew (red, green,
// blue), the shape placed, shown and removed.
sw::ByteVector streamedPictureMovie()
{
    sw::SwfWriter swf(4, sw::Rect::pixels(20, 20), 10);
    sw::ShapeBuilder frame;
    frame.rect(0, 0, 400, 400, frame.addFill(sw::FillStyle::bitmap(0, sw::Matrix::scale(200, 200), true, false)));
    swf.defineShape(1, frame, 2);
    for (const sw::Rgba colour : {Red, Green, Blue}) {
        swf.defineBitsLossless(0, 2, 2, std::vector<sw::Rgba>(4, colour));
        swf.placeObject(1, 1, sw::Matrix{});
        swf.showFrame();
        swf.removeObject(1, 1);
        freeCharacter(swf, 0);
    }
    return swf.finish();
}

TEST(Timeline, RedefinedIdShowsTheDefinitionCurrentWhereItIsPlaced)
{
    auto movie = loadMovie(streamedPictureMovie());
    ASSERT_TRUE(movie);
    Player player(movie);
    const std::vector<QRgb> colours{RedPixel, GreenPixel, BluePixel};
    for (int tick = 0; tick < 5; ++tick) { // through a loop
        EXPECT_EQ(pixel(player, 10, 10), colours[std::size_t(tick % 3)]) << "tick " << tick;
        player.tick();
    }
    for (int frame : {2, 0, 1, 0, 2}) {
        player.gotoFrame(frame);
        EXPECT_EQ(pixel(player, 10, 10), colours[std::size_t(frame)]) << "goto " << frame;
    }
}

TEST(Timeline, FreedIdPlacesNothingUntilDefinedAgainAndPlacedInstancesKeepTheirLook)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(60, 20), 12);
    defineBox(swf, 1, Red, 0, 0, 20, 20);
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.showFrame();
    freeCharacter(swf, 1);
    swf.placeObject2({.depth = 2, .characterId = 1, .matrix = sw::Matrix::translate(400, 0)});
    defineBox(swf, 1, Green, 0, 0, 20, 20);
    swf.placeObject2({.depth = 3, .characterId = 1, .matrix = sw::Matrix::translate(800, 0)});
    // A move naming the id again swaps the old instance for the new definition.
    swf.placeObject2({.depth = 1, .move = true, .characterId = 1});
    swf.showFrame();
    auto movie = loadMovie(swf);
    ASSERT_TRUE(movie);
    Player played(movie);
    played.tick();
    const QImage expected = renderStage(played);
    EXPECT_EQ(expected.pixel(10, 10) & 0xffffff, GreenPixel);
    EXPECT_EQ(expected.pixel(30, 10) & 0xffffff, WhitePixel);
    EXPECT_EQ(expected.pixel(50, 10) & 0xffffff, GreenPixel);

    Player jumping(movie);
    jumping.gotoFrame(1);
    jumping.gotoFrame(0);
    EXPECT_EQ(pixel(jumping, 10, 10), RedPixel);
    jumping.gotoFrame(1);
    EXPECT_EQ(renderStage(jumping), expected);
}

TEST(Timeline, StreamedJpegMovieMatchesItsDecodedFrames)
{
    // ffmpeg wrote the movie and decoded its frames 0 and 24 as the reference pictures.
    auto movie = engine::Movie::loadFile(fixtureFile(QStringLiteral("mjpeg_320x240_10fps_25frames.swf")));
    ASSERT_TRUE(movie.ok());
    const auto reference = [](int index) {
        return QImage(
            fixtureFile(QStringLiteral("mjpeg_320x240_10fps_25frames.f%1.png").arg(index, 3, 10, QLatin1Char('0'))));
    };
    engine::RenderOptions options;
    const auto render
        = [&](const Player& player) { return engine::StageRenderer::renderImage(player, QSize(320, 240), options); };
    Player player(*movie);
    const QImage first = reference(0), last = reference(24);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(last.isNull());
    EXPECT_LT(meanError(render(player), first), 2.0);
    player.gotoFrame(24);
    EXPECT_LT(meanError(render(player), last), 2.0);
    player.gotoFrame(0);
    EXPECT_LT(meanError(render(player), first), 2.0);
}

TEST(Timeline, FrameLabelsAndBackground)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    swf.setBackgroundColor({10, 20, 30});
    swf.showFrame();
    swf.frameLabel("intro");
    swf.showFrame();
    Player player(loadMovie(swf));
    EXPECT_EQ(player.movie().timeline().labels.at("intro"), 1);
    EXPECT_EQ(pixel(player, 3, 3), 0x0a141eu);
}

} // namespace
} // namespace velumo::test
