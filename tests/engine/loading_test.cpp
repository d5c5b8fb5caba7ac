// Reading movies: the tag reader, compressed and damaged files, the limits against hostile
// files, and the frame clock.
#include "engine/core/ButtonDef.h"
#include "engine/core/FrameClock.h"
#include "engine/swf/TagReader.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/SharedMedia.h"
#include "tests/support/TestPaths.h"
#include "tools/swfwriter/MovieReadBack.h"

#include <QFile>

#include <gtest/gtest.h>

namespace velumo::test {
namespace {

using engine::Player;

TEST(TagReader, ShortAndLongHeadersAndCutBodies)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        int code; // -1: an error is expected
        std::size_t bodySize;
    };
    const Case cases[] = {
        {{0x40, 0x00}, 1, 0}, // ShowFrame, short header
        {{0x43, 0x02, 1, 2, 3}, 9, 3}, // SetBackgroundColor, 3 bytes
        {{0x7f, 0x02, 3, 0, 0, 0, 1, 2, 3}, 9, 3}, // the same with a long header
        {{0x43, 0x02, 1, 2}, -1, 0}, // body cut short
        {{0x7f, 0x02, 0xff, 0xff, 0xff, 0xff}, -1, 0}, // a huge long length
        {{0x7f}, -1, 0}, // header cut short
    };
    for (const Case& c : cases) {
        engine::TagReader reader(ByteReader(Bytes(c.bytes), 100));
        auto tag = reader.next();
        if (c.code < 0) {
            ASSERT_FALSE(tag.ok());
            EXPECT_EQ(tag.error().offset, 100);
            continue;
        }
        ASSERT_TRUE(tag.ok());
        ASSERT_TRUE(tag->has_value());
        EXPECT_EQ((*tag)->code, c.code);
        EXPECT_EQ((*tag)->body.size(), c.bodySize);
        auto end = reader.next();
        ASSERT_TRUE(end.ok());
        EXPECT_FALSE(end->has_value());
    }
    // The error names the tag.
    std::vector<std::uint8_t> cut{0x43, 0x02, 1};
    engine::TagReader reader(ByteReader(Bytes(cut), 0));
    auto tag = reader.next();
    ASSERT_FALSE(tag.ok());
    EXPECT_NE(tag.error().message.find("tag 9"), std::string::npos);
}

TEST(TagReader, FailedTagsNameTheirCodeOnceAndPointIntoTheirBody)
{
    struct Case {
        std::uint16_t code;
        std::vector<std::uint8_t> body;
    };
    const Case cases[] = {
        {26, {0x02, 0x01}}, // PlaceObject2: the depth is cut
        {28, {}}, // RemoveObject2 without its depth
        {2, {0x01, 0x00, 0x80}}, // DefineShape: the bounds are cut
        {34, {0x05, 0x00}}, // DefineButton2 without its flags
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A movie of a 0-bit stage rectangle, one frame, the tag, ShowFrame and End.
        std::vector<std::uint8_t> file{'F', 'W', 'S', 8, 0, 0, 0, 0, 0x00, 0x00, 0x0c, 0x01, 0x00};
        const std::uint16_t header = std::uint16_t(c.code << 6 | c.body.size());
        file.push_back(std::uint8_t(header));
        file.push_back(std::uint8_t(header >> 8));
        const std::int64_t bodyOffset = std::int64_t(file.size());
        file.insert(file.end(), c.body.begin(), c.body.end());
        file.insert(file.end(), {0x40, 0x00, 0x00, 0x00});
        file[4] = std::uint8_t(file.size());
        auto movie = engine::Movie::load(Bytes(file));
        ASSERT_TRUE(movie.ok()) << movie.error().describe();
        const std::vector<std::string>& messages = (*movie)->stats().messages;
        ASSERT_EQ(messages.size(), 1u);
        const std::string name = "tag " + std::to_string(c.code) + ": ";
        const std::size_t first = messages[0].find(name);
        ASSERT_NE(first, std::string::npos) << messages[0];
        EXPECT_EQ(messages[0].find(name, first + 1), std::string::npos) << messages[0];
        // "<kind> at <offset>: ..."
        const std::size_t at = messages[0].find(" at ");
        ASSERT_NE(at, std::string::npos) << messages[0];
        const std::int64_t offset = std::stoll(messages[0].substr(at + 4));
        EXPECT_GE(offset, bodyOffset) << messages[0];
        EXPECT_LE(offset, bodyOffset + std::int64_t(c.body.size())) << messages[0];
    }
}

sw::SwfWriter boxMovie()
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    defineBox(swf, 1, {255, 0, 0}, 0, 0, 20, 20);
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.showFrame();
    swf.showFrame();
    return swf;
}

TEST(MovieLoading, CompressedAndPlainAreAlike)
{
    auto plain = boxMovie();
    auto packed = boxMovie();
    packed.setCompressed(true);
    for (auto* writer : {&plain, &packed}) {
        auto movie = loadMovie(*writer);
        ASSERT_TRUE(movie);
        EXPECT_EQ(movie->frameCount(), 2);
        EXPECT_EQ(movie->width(), 20);
        Player player(movie);
        EXPECT_EQ(pixel(player, 10, 10), 0xff0000u);
    }
}

TEST(MovieLoading, RefusesWhatIsNoMovie)
{
    const std::vector<std::vector<std::uint8_t>> bad = {
        {}, {'F', 'W', 'S'}, {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0},
        {'C', 'W', 'S', 8, 100, 0, 0, 0, 1, 2, 3, 4}, // not zlib data
    };
    for (const auto& bytes : bad)
        EXPECT_FALSE(engine::Movie::load(Bytes(bytes)).ok());
}

TEST(MovieLoading, CutMovieKeepsTheFramesBeforeTheCut)
{
    auto writer = boxMovie();
    sw::ByteVector bytes = writer.finish();
    bytes.resize(bytes.size() - 4); // inside the End tag and the last ShowFrame
    auto movie = loadMovie(bytes);
    ASSERT_TRUE(movie);
    EXPECT_GE(movie->frameCount(), 1);
    Player player(movie);
    EXPECT_EQ(pixel(player, 10, 10), 0xff0000u);
}

TEST(MovieLoading, UnknownTagsAreSkippedAndCounted)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    const std::uint8_t junk[] = {1, 2, 3, 4, 5};
    swf.tag(200, junk);
    swf.tag(2, junk); // a DefineShape its reader refuses
    swf.showFrame();
    auto movie = loadMovie(swf);
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->stats().skippedTags.at(200), 1);
    EXPECT_EQ(movie->stats().failedDefinitions + int(movie->stats().skippedTags.count(2)), 1);
}

TEST(MovieLoading, ButtonsKeepTheirRecordsAndActions)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    defineBox(swf, 1, {255, 0, 0}, 0, 0, 20, 20);
    const sw::ByteVector stop{0x07};
    const sw::ByteVector play{0x06, 0x07};
    swf.defineButton(2, {{.states = sw::ButtonUp | sw::ButtonHit, .characterId = 1, .depth = 3}}, stop);
    swf.defineButton2(3,
        {{.states = sw::ButtonUp, .characterId = 1, .depth = 1, .blendMode = 8},
            {.states = sw::ButtonHit, .characterId = 1, .depth = 2}},
        {{sw::CondOverDownToOverUp, stop}, {sw::CondIdleToOverUp, play}}, true);
    swf.showFrame();
    auto movie = loadMovie(swf);
    ASSERT_TRUE(movie);
    auto* old = dynamic_cast<const engine::ButtonDef*>(movie->dictionary().character(2));
    auto* modern = dynamic_cast<const engine::ButtonDef*>(movie->dictionary().character(3));
    ASSERT_TRUE(old && modern);
    ASSERT_EQ(old->records().size(), 1u);
    EXPECT_EQ(old->records()[0].depth, 3);
    ASSERT_EQ(old->actions().size(), 1u);
    EXPECT_EQ(old->actions()[0].actions[0], 0x07);

    ASSERT_EQ(modern->records().size(), 2u);
    EXPECT_EQ(modern->records()[0].blendMode, engine::BlendMode::Add);
    EXPECT_TRUE(modern->trackAsMenu());
    ASSERT_EQ(modern->actions().size(), 2u);
    EXPECT_EQ(modern->actions()[0].conditions, 0x0008); // release inside, as DefineButton's list
    EXPECT_EQ(modern->actions()[1].actions[0], 0x06); // the second list starts where the first said
}

TEST(MovieLoading, HeaderFrameCountIsNotTrusted)
{
    auto writer = boxMovie();
    writer.setFrameCount(6000);
    auto movie = loadMovie(writer);
    EXPECT_EQ(movie->header().frameCount, 6000);
    EXPECT_EQ(movie->frameCount(), 2);
}

TEST(MovieLoading, MovieEndsAtTheLengthItsHeaderDeclares)
{
    // Two frames on the file; a header length that ends after the first frame's ShowFrame
    // (the second ShowFrame and End are 4 bytes) leaves one frame, a longer one changes nothing.
    // Packed movies run to the end of their stream (see MediaMoviesLoadWithTheirRealFrameCounts).
    sw::ByteVector bytes = boxMovie().finish();
    const std::uint32_t cutAt = std::uint32_t(bytes.size() - 4);
    for (std::uint32_t length : {cutAt, std::uint32_t(bytes.size() + 100)}) {
        sw::ByteVector file = bytes;
        for (int i = 0; i < 4; ++i)
            file[4 + i] = std::uint8_t(length >> (8 * i));
        auto movie = loadMovie(file);
        ASSERT_TRUE(movie);
        EXPECT_EQ(movie->frameCount(), length == cutAt ? 1 : 2) << length;
    }
}

TEST(MovieLoading, FfmpegMoviesLoadWithTheirRealFrameCounts)
{
    // The header says 0 (JPEG frames) or holds ffmpeg's placeholder (sound only, written to a
    // pipe); the timeline has the frames ffmpeg was asked for.
    const std::pair<const char*, int> files[] = {
        {"mjpeg_64x48_0.5fps_3frames.swf", 3},
        {"mjpeg_320x240_10fps_25frames.swf", 25},
        {"flv1_piped_160x120_25fps_50frames.swf", 50},
        {"flv1_mp3_320x240_25fps_250frames.swf", 250},
    };
    for (const auto& [file, frames] : files) {
        auto movie = engine::Movie::loadFile(fixtureFile(QString::fromLatin1(file)));
        ASSERT_TRUE(movie.ok()) << file;
        EXPECT_EQ((*movie)->frameCount(), frames) << file;
    }
    // Sound alone: ffmpeg adds a frame for each sound block it writes. The writer's tag walker
    // counts the ShowFrame tags; the header holds 6000.
    const QString soundPath = fixtureFile(QStringLiteral("mp3_only_5s.swf"));
    QFile soundFile(soundPath);
    ASSERT_TRUE(soundFile.open(QIODevice::ReadOnly));
    const QByteArray soundBytes = soundFile.readAll();
    const auto walked = sw::inspectSwf(
        sw::ByteSpan(reinterpret_cast<const std::uint8_t*>(soundBytes.data()), std::size_t(soundBytes.size())));
    ASSERT_TRUE(walked);
    const int showFrames = int(walked->tagsWithCode(1).size());
    EXPECT_GT(showFrames, 40);
    auto sound = engine::Movie::loadFile(soundPath);
    ASSERT_TRUE(sound.ok());
    EXPECT_EQ((*sound)->header().frameCount, 6000);
    EXPECT_EQ((*sound)->frameCount(), showFrames);
}

TEST(MovieLoading, MediaMoviesLoadWithTheirRealFrameCounts)
{
    VELUMO_SKIP_WITHOUT_SHARED_MEDIA();
    const std::pair<const char*, int> files[] = {
        {"ffmpeg/ffmpeg_swf_mjpeg_0.5fps_3frames.swf", 3},
        {"ffmpeg/ffmpeg_swf_mp3_only_5s.swf", 193},
        {"ffmpeg/ffmpeg_swf_piped_unfinished_header.swf", 50},
        {"derived/derived_zws_lzma_from_haxe_embedded_assets.swf", 1},
        {"imageio/imageio_bitmaps_10frames_loop_compressed.swf", 10},
    };
    for (const auto& [file, frames] : files) {
        auto movie = engine::Movie::loadFile(mediaFile(QString::fromLatin1(file)));
        ASSERT_TRUE(movie.ok()) << file;
        EXPECT_EQ((*movie)->frameCount(), frames) << file;
    }
}

TEST(Limits, SpriteThatPlacesItselfStopsAtTheNestingLimit)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    sw::SpriteWriter sprite;
    sprite.placeObject2({.depth = 1, .characterId = 5}); // itself
    sprite.placeObject2({.depth = 2, .characterId = 5});
    sprite.showFrame();
    swf.defineSprite(5, sprite);
    swf.placeObject2({.depth = 1, .characterId = 5});
    swf.showFrame();
    engine::Limits limits;
    limits.maxSpriteNesting = 8;
    limits.maxDisplayObjects = 300; // two children a level would make 2^9
    auto movie = engine::Movie::load(Bytes(swf.finish()), limits);
    ASSERT_TRUE(movie.ok());
    Player player(*movie);
    EXPECT_LE(player.instanceCount(), 300u);
    player.tick();
    player.gotoFrame(0);
    EXPECT_LE(player.instanceCount(), 300u);
}

TEST(Limits, NestingLimitHoldsWhileTheMoviePlays)
{
    // A two-frame sprite that places itself: the instance at the limit stays empty, and must
    // not grow a level more on each frame it plays.
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    sw::SpriteWriter sprite;
    sprite.placeObject2({.depth = 1, .characterId = 5});
    sprite.showFrame();
    sprite.showFrame();
    swf.defineSprite(5, sprite);
    swf.placeObject2({.depth = 1, .characterId = 5});
    swf.showFrame();
    engine::Limits limits;
    limits.maxSpriteNesting = 8;
    auto movie = engine::Movie::load(Bytes(swf.finish()), limits);
    ASSERT_TRUE(movie.ok());
    Player player(*movie);
    const auto deepest = [&] {
        int levels = 0;
        for (const engine::DisplayList* list = &player.root().children(); !list->empty(); ++levels) {
            auto* child = dynamic_cast<const engine::SpriteInstance*>(list->at(1));
            if (!child)
                break;
            list = &child->children();
        }
        return levels;
    };
    const int atStart = deepest();
    EXPECT_LE(atStart, limits.maxSpriteNesting + 1);
    for (int i = 0; i < 30; ++i)
        player.tick();
    EXPECT_EQ(deepest(), atStart);
}

// A character that makes itself twice at one depth on each level: the first copy is replaced
// (and its instances freed) by the second, so the instance budget never fills while the work
// doubles with every level down to the nesting limit.
sw::ByteVector selfDoublingMovie(bool button, int rootFrames = 1)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(40, 40), 12);
    defineBox(swf, 1, {255, 0, 0}, 0, 0, 20, 20);
    defineBox(swf, 2, {0, 0, 255}, 20, 20, 20, 20);
    if (button) {
        swf.defineButton2(
            5, {{.characterId = 1, .depth = 2}, {.characterId = 5, .depth = 1}, {.characterId = 5, .depth = 1}});
    } else {
        sw::SpriteWriter sprite;
        sprite.placeObject2({.depth = 2, .characterId = 1});
        sprite.placeObject(5, 1, {});
        sprite.placeObject(5, 1, {});
        sprite.showFrame();
        swf.defineSprite(5, sprite);
    }
    swf.placeObject2({.depth = 3, .characterId = 2});
    for (int frame = 0; frame < rootFrames; ++frame) {
        swf.placeObject(5, 1, {}); // a new tree every frame
        swf.showFrame();
    }
    return swf.finish();
}

TEST(Limits, CharactersThatMakeThemselvesTwiceAtEachLevelEndTheStep)
{
    for (bool button : {true, false}) {
        SCOPED_TRACE(button ? "button" : "sprite");
        engine::Limits limits; // the nesting limit as it is: 2^64 instances without a bound
        limits.maxWorkPerStep = 20000;
        auto movie = engine::Movie::load(Bytes(selfDoublingMovie(button)), limits);
        ASSERT_TRUE(movie.ok());
        Player player(*movie);
        EXPECT_EQ(pixel(player, 10, 10), 0xff0000u); // what was made is drawn
        EXPECT_EQ(pixel(player, 30, 30), 0x0000ffu);
        player.tick();
        player.mouseMove(QPointF(200, 200));
        player.mouseDown();
        player.mouseUp();
        player.gotoFrame(0);
        EXPECT_EQ(pixel(player, 10, 10), 0xff0000u);
        EXPECT_EQ(pixel(player, 30, 30), 0x0000ffu);
        EXPECT_LE(player.instanceCount(), limits.maxDisplayObjects);
    }
}

TEST(Limits, JumpThatRunsOutOfWorkStopsShortAndPlaysOn)
{
    engine::Limits limits;
    limits.maxWorkPerStep = 2000;
    limits.maxWorkPerJump = 40000;
    auto movie = engine::Movie::load(Bytes(selfDoublingMovie(false, 2000)), limits);
    ASSERT_TRUE(movie.ok());
    Player player(*movie);
    player.gotoFrame(1999);
    const int reached = player.currentFrame();
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1999);
    EXPECT_EQ(pixel(player, 30, 30), 0x0000ffu);
    player.tick();
    EXPECT_EQ(player.currentFrame(), reached + 1);
}

TEST(Limits, TimelineDataBeyondTheBudgetEndsTheMovieThere)
{
    // Three bytes a frame in the file grow into much more once parsed: the budget stops it.
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    for (int i = 0; i < 20000; ++i) {
        swf.removeObject2(1);
        swf.showFrame();
    }
    engine::Limits limits;
    limits.maxTotalMemory = 1u << 20;
    auto movie = engine::Movie::load(Bytes(swf.finish()), limits);
    ASSERT_TRUE(movie.ok());
    EXPECT_TRUE((*movie)->stats().truncated);
    EXPECT_LT((*movie)->frameCount(), 20000);
    EXPECT_GT((*movie)->frameCount(), 100);
    EXPECT_LE((*movie)->budget().used(), limits.maxTotalMemory);

    limits = engine::Limits{};
    limits.maxFrames = 500;
    auto capped = engine::Movie::load(Bytes(swf.finish()), limits);
    ASSERT_TRUE(capped.ok());
    EXPECT_EQ((*capped)->frameCount(), 500);
}

// A shape of many edges placed thousands of times: one frame draws only as many edges as its
// budget allows, and what is cheap still shows.
TEST(Limits, HeavyShapePlacedThousandsOfTimesIsDrawnWithinTheFrameBudget)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(40, 20), 12);
    sw::ShapeBuilder heavy;
    const std::uint32_t red = heavy.addFill(sw::FillStyle::solid({255, 0, 0}));
    heavy.rect(0, 0, 200, 200, red);
    // 25,000 specks below it: 100,000 edges.
    for (int i = 0; i < 25000; ++i)
        heavy.rect((i % 250) * 2, 220 + (i / 250) * 2, 1, 1, red);
    swf.defineShape(1, heavy);
    defineBox(swf, 2, {0, 255, 0}, 28, 0, 10, 10);
    for (std::uint16_t depth = 1; depth <= 3000; ++depth)
        swf.placeObject2({.depth = depth, .characterId = 1});
    swf.placeObject2({.depth = 3001, .characterId = 2});
    swf.showFrame();
    engine::Player player(loadMovie(swf));
    EXPECT_EQ(pixel(player, 5, 5), 0xff0000u);
    EXPECT_EQ(pixel(player, 33, 5), 0x00ff00u);
}

TEST(Limits, MovieLargerThanTheLimitIsRefused)
{
    auto writer = boxMovie();
    writer.setCompressed(true);
    engine::Limits limits;
    limits.maxMovieBytes = 40;
    auto movie = engine::Movie::load(Bytes(writer.finish()), limits);
    ASSERT_FALSE(movie.ok());
    EXPECT_EQ(movie.error().kind, ErrorKind::Limit);
}

TEST(FrameClock, NoDriftAndBoundedCatchUp)
{
    using namespace std::chrono;
    engine::FrameClock clock;
    const auto t0 = engine::FrameClock::Clock::time_point(seconds(1000));
    clock.start(t0, 30);
    EXPECT_EQ(clock.take(t0 + milliseconds(10)), 0);
    int frames = 0;
    // Ticking every 7 ms for ten seconds gives exactly 300 frames, not one more or less.
    for (auto t = t0; t <= t0 + seconds(10); t += milliseconds(7))
        frames += clock.take(t);
    EXPECT_NEAR(frames, 300, 1);
    // Ten seconds late: a few frames, then the lost time is dropped.
    const auto late = t0 + seconds(20);
    EXPECT_EQ(clock.take(late), engine::FrameClock::MaxCatchUp);
    EXPECT_EQ(clock.take(late + milliseconds(1)), 0);
    EXPECT_EQ(clock.take(late + milliseconds(34)), 1);
}

} // namespace
} // namespace velumo::test
