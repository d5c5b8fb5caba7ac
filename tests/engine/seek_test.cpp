// Going to a frame builds the target's display list without playing the frames in between:
// their actions, sounds and events stay out; the target frame runs.
#include "tests/engine/EngineFixture.h"
#include "tests/engine/RecordingBackends.h"

#include <gtest/gtest.h>

namespace velumo::test {
namespace {

using engine::Player;
using Log = std::vector<std::string>;

constexpr sw::Rgba Red{255, 0, 0};
constexpr sw::Rgba Green{0, 255, 0};
constexpr sw::Rgba Blue{0, 0, 255};

// Eight bytes of silence as 16-bit mono PCM.
void defineSilence(sw::SwfWriter& swf, std::uint16_t id)
{
    const std::vector<std::uint8_t> samples(8, 0);
    swf.defineSound(id, sw::SoundBits{}, 4, samples);
}

// `frames` root frames; frame f carries the action marker f and starts sound 1 with f + 1 loops.
sw::ByteVector markedMovie(int frames)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    defineSilence(swf, 1);
    for (int f = 0; f < frames; ++f) {
        swf.doAction(markerAction(std::uint32_t(f)));
        swf.startSound(1, {.loops = std::uint16_t(f + 1)});
        swf.showFrame();
    }
    return swf.finish();
}

struct JumpCase {
    enum Kind { Goto, Next, Prev, Tick } kind;
    int frame; // Goto only
    int runs; // the frame whose action and sound must be the only ones handed over
};

TEST(Seek, JumpRunsOnlyTheTargetFrame)
{
    auto movie = loadMovie(markedMovie(40));
    const std::vector<JumpCase> cases{
        {JumpCase::Goto, 9, 9}, // forward from the start
        {JumpCase::Goto, 3, 3}, // back, rebuilt from the start
        {JumpCase::Goto, 35, 35}, // forward past a kept state
        {JumpCase::Goto, 33, 33}, // back to just after it
        {JumpCase::Goto, 32, 32}, // back onto it
        {JumpCase::Goto, 0, 0}, {JumpCase::Next, 0, 1}, {JumpCase::Prev, 0, 0}, {JumpCase::Tick, 0, 1},
        {JumpCase::Goto, 39, 39}, {JumpCase::Tick, 0, 0}, // the loop back to the start runs frame 0
    };
    // With scripts the player keeps no copies of earlier states; without, backward jumps start
    // from them. Both must hand over the same.
    for (const bool withScripts : {true, false}) {
        SCOPED_TRACE(withScripts ? "with scripts" : "sound only");
        RecordingScriptHost scripts;
        RecordingAudioSink audio;
        Player player(movie, {withScripts ? &scripts : nullptr, &audio});
        for (int i = 0; i < 34; ++i)
            player.tick(); // the first run, which keeps states
        player.gotoFrame(0);
        scripts.take();
        audio.take();
        for (const JumpCase& step : cases) {
            switch (step.kind) {
            case JumpCase::Goto:
                player.gotoFrame(step.frame);
                break;
            case JumpCase::Next:
                player.nextFrame();
                break;
            case JumpCase::Prev:
                player.prevFrame();
                break;
            case JumpCase::Tick:
                player.setPlaying(true);
                player.tick();
                break;
            }
            SCOPED_TRACE("to frame " + std::to_string(step.runs));
            EXPECT_EQ(player.currentFrame(), step.runs);
            if (withScripts) {
                EXPECT_EQ(scripts.take(), Log{"F0:" + std::to_string(step.runs)});
            }
            EXPECT_EQ(audio.take(), Log{"sound 1 x" + std::to_string(step.runs + 1)});
        }
    }
}

// A root of 40 frames with a three-frame clip (red, green, blue) placed at frame 2, moved,
// joined by a box from frame 10 to 20 and removed at 35. The clip's frames carry markers
// 100 + f and the root's the frame number.
sw::ByteVector busyMarkedMovie()
{
    sw::SwfWriter swf(8, sw::Rect::pixels(60, 20), 24);
    defineBox(swf, 1, Red, 0, 0, 20, 20);
    defineBox(swf, 2, Green, 0, 0, 20, 20);
    defineBox(swf, 3, Blue, 0, 0, 20, 20);
    defineSilence(swf, 4);
    sw::SpriteWriter sprite;
    for (std::uint16_t f = 0; f < 3; ++f) {
        sprite.placeObject2({.depth = 1, .move = f > 0, .characterId = std::uint16_t(f + 1)});
        sprite.doAction(markerAction(100u + f));
        sprite.startSound(4);
        sprite.showFrame();
    }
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
        swf.doAction(markerAction(std::uint32_t(frame)));
        swf.showFrame();
    }
    return swf.finish();
}

TEST(Seek, JumpWithBackendsShowsWhatPlayingShowsAndRunsOnlyTheLastStep)
{
    auto movie = loadMovie(busyMarkedMovie());
    RecordingScriptHost playedScripts;
    RecordingAudioSink playedAudio;
    Player played(movie, {&playedScripts, &playedAudio});
    std::vector<QImage> expected;
    std::vector<Log> expectedScripts, expectedSounds; // what playing runs on reaching each frame
    expectedScripts.push_back(playedScripts.take());
    expectedSounds.push_back(playedAudio.take());
    for (int frame = 0; frame < 40; ++frame) {
        expected.push_back(renderStage(played));
        played.tick();
        expectedScripts.push_back(playedScripts.take());
        expectedSounds.push_back(playedAudio.take());
    }

    RecordingScriptHost scripts;
    RecordingAudioSink audio;
    Player jumping(movie, {&scripts, &audio});
    scripts.take();
    for (int frame : {5, 39, 3, 33, 31, 32, 0, 12, 11, 38, 20, 2}) {
        jumping.gotoFrame(frame);
        ASSERT_EQ(jumping.currentFrame(), frame);
        EXPECT_EQ(renderStage(jumping), expected[std::size_t(frame)]) << "frame " << frame;
        // What the step onto the target runs, as playing ran it there: the clip's frame of
        // that tick and the root's frame, nothing of the frames passed.
        EXPECT_EQ(scripts.take(), expectedScripts[std::size_t(frame)]) << "frame " << frame;
        EXPECT_EQ(audio.take(), expectedSounds[std::size_t(frame)]) << "frame " << frame;
    }
}

// Root frame 0 places clip 10 (two frames, markers 100 and 101) and runs marker 0; frame 1
// runs marker 1 and places clip 11 (marker 200) and clip 12 (marker 300), which the same frame
// removes again.
TEST(Seek, QueueOrderChildrenOnStageFirstNewChildrenAfterTheirParentRemovedOnesNever)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    sw::SpriteWriter two;
    two.doAction(markerAction(100));
    two.showFrame();
    two.doAction(markerAction(101));
    two.showFrame();
    swf.defineSprite(10, two);
    for (std::uint16_t id : {11, 12}) {
        sw::SpriteWriter one;
        one.doAction(markerAction(id == 11 ? 200 : 300));
        one.showFrame();
        swf.defineSprite(id, one);
    }
    // The frames' DoActions stand before their placements in the tag stream (a clip placed
    // before a DoAction runs its first frame before it).
    swf.doAction(markerAction(0));
    swf.placeObject2({.depth = 1, .characterId = 10});
    swf.showFrame();
    swf.doAction(markerAction(1));
    swf.placeObject2({.depth = 2, .characterId = 11});
    swf.placeObject2({.depth = 3, .characterId = 12});
    swf.removeObject2(3);
    swf.showFrame();
    RecordingScriptHost scripts;
    Player player(loadMovie(swf), {&scripts});
    EXPECT_EQ(scripts.take(), (Log{"F0:0", "F10:100"}));
    player.tick();
    EXPECT_EQ(scripts.take(), (Log{"F10:101", "F0:1", "F11:200"}));
}

TEST(Seek, ScriptGotoRunsOnlyItsTargetInTheSamePass)
{
    RecordingScriptHost scripts;
    Player player(loadMovie(markedMovie(10)), {&scripts});
    scripts.take();
    scripts.onRun = [](Player& p, const engine::ScriptEntry& entry) {
        if (markerOf(entry.actions) == 1)
            p.gotoTimelineFrame(p.root(), 6); // a gotoAndPlay in frame 1
    };
    player.tick();
    EXPECT_EQ(player.currentFrame(), 6);
    EXPECT_EQ(scripts.take(), (Log{"F0:1", "F0:6"}));
    player.tick();
    EXPECT_EQ(scripts.take(), Log{"F0:7"});
}

// Clip 10 has six frames with markers 100 + f; frame 2 places clip 11 (marker 300) at depth
// 2 and frame 3 places a red box at depth 3 that frame 5 removes. The root's script sends the
// clip to a frame, as clip.gotoAndStop(n) does.
TEST(Seek, ClipGotoBuildsTheTargetFromItsCommandsAndRunsOnlyIt)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    defineBox(swf, 1, Red, 0, 0, 20, 20);
    sw::SpriteWriter inner;
    inner.doAction(markerAction(300));
    inner.showFrame();
    swf.defineSprite(11, inner);
    sw::SpriteWriter clip;
    for (std::uint32_t f = 0; f < 6; ++f) {
        if (f == 2)
            clip.placeObject2({.depth = 2, .characterId = 11});
        if (f == 3)
            clip.placeObject2({.depth = 3, .characterId = 1});
        if (f == 5)
            clip.removeObject2(3);
        clip.doAction(markerAction(100 + f));
        clip.showFrame();
    }
    swf.defineSprite(10, clip);
    swf.placeObject2({.depth = 1, .characterId = 10});
    swf.showFrame();
    RecordingScriptHost scripts;
    Player player(loadMovie(swf), {&scripts});
    auto& target = static_cast<engine::SpriteInstance&>(*player.root().children().at(1));
    EXPECT_EQ(scripts.take(), Log{"F10:100"});

    struct Case {
        int frame;
        std::string children;
        Log runs;
    };
    const std::vector<Case> cases{
        // forward: the clip placed on the way runs its first frame before the target's actions
        {4, "2:11 3:1", {"F11:300", "F10:104"}},
        {3, "2:11 3:1", {"F10:103"}}, // back: both kept, nothing new
        {5, "2:11", {"F10:105"}},
        {1, "", {"F10:101"}},
    };
    for (const Case& c : cases) {
        player.gotoTimelineFrame(target, c.frame);
        EXPECT_EQ(target.currentFrame(), c.frame);
        EXPECT_EQ(describe(target.children()), c.children) << "frame " << c.frame;
        EXPECT_EQ(scripts.take(), c.runs) << "frame " << c.frame;
    }
}

TEST(Seek, InitActionsRunOnceBeforeTheFirstRunOfTheirFrameOrALaterOne)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    sw::SpriteWriter empty;
    empty.showFrame();
    swf.defineSprite(5, empty);
    for (int f = 0; f < 8; ++f) {
        if (f == 3)
            swf.doInitAction(5, markerAction(50));
        swf.doAction(markerAction(std::uint32_t(f)));
        swf.showFrame();
    }
    RecordingScriptHost scripts;
    Player player(loadMovie(swf), {&scripts});
    EXPECT_EQ(scripts.take(), Log{"F0:0"});
    player.gotoFrame(6);
    EXPECT_EQ(scripts.take(), (Log{"I5:50", "F0:6"}));
    player.gotoFrame(2);
    player.gotoFrame(4);
    EXPECT_EQ(scripts.take(), (Log{"F0:2", "F0:4"}));
}

// A clip with CLIPACTIONS: an empty record list is enough for the engine to hand its events on.
TEST(Seek, ClipEventsLoadOnPlacementEnterFrameEachRunAndLoadAfterAJump)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    sw::SpriteWriter clip;
    clip.showFrame();
    swf.defineSprite(10, clip);
    swf.showFrame();
    const sw::ByteVector clipActions{0, 0, 0x03, 0, 0, 0, 0, 0, 0, 0}; // reserved, all events, end
    swf.placeObject2({.depth = 1, .characterId = 10, .clipActions = clipActions});
    for (int f = 1; f < 6; ++f)
        swf.showFrame();
    RecordingScriptHost scripts;
    Player player(loadMovie(swf), {&scripts});
    player.tick();
    EXPECT_EQ(scripts.take(), Log{"C10:load"});
    player.tick();
    EXPECT_EQ(scripts.take(), Log{"C10:enter"});
    player.gotoFrame(0);
    // Made on the way and still there at the target: loaded first, then it runs the step onto
    // the target like every clip on stage.
    player.gotoFrame(4);
    EXPECT_EQ(scripts.take(), (Log{"C10:load", "C10:enter"}));
}

// Sound stream: a head and a block in each of ten frames.
sw::ByteVector streamMovie(bool inClip)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    sw::SpriteWriter clip;
    sw::TimelineWriter& timeline = inClip ? static_cast<sw::TimelineWriter&>(clip) : swf;
    timeline.soundStreamHead(sw::SoundBits{.rate = 1}, 4);
    for (int f = 0; f < 10; ++f) {
        const std::vector<std::uint8_t> block(8, std::uint8_t(f));
        timeline.soundStreamBlock(block);
        timeline.showFrame();
    }
    if (inClip) {
        swf.defineSprite(10, clip);
        swf.placeObject2({.depth = 1, .characterId = 10});
        swf.showFrame();
        swf.removeObject2(1);
        swf.showFrame();
    }
    return swf.finish();
}

TEST(Seek, StreamSoundStartsAtTheTargetFrameAndStopsWhenTheTimelineDoes)
{
    RecordingAudioSink audio;
    Player player(loadMovie(streamMovie(false)), {nullptr, &audio});
    EXPECT_EQ(audio.take(), (Log{"stream 1 from 0", "block 1 @0"}));
    player.gotoFrame(2);
    EXPECT_EQ(audio.take(), (Log{"stop 1", "stream 1 from 2", "block 1 @2"}));
    player.setPlaying(true);
    player.tick();
    EXPECT_EQ(audio.take(), Log{"block 1 @3"});
    player.gotoFrame(7);
    EXPECT_EQ(audio.take(), (Log{"stop 1", "stream 1 from 7", "block 1 @7"}));
    player.gotoFrame(4); // back: rebuilt from the start without a sound
    EXPECT_EQ(audio.take(), (Log{"stop 1", "stream 1 from 4", "block 1 @4"}));
    player.setPlaying(false);
    EXPECT_EQ(audio.take(), Log{"stop 1"});
    player.setPlaying(true);
    player.tick();
    EXPECT_EQ(audio.take(), (Log{"stream 1 from 5", "block 1 @5"}));
}

TEST(Seek, ClipStreamEndsWhenTheClipLeavesTheStage)
{
    RecordingAudioSink audio;
    Player player(loadMovie(streamMovie(true)), {nullptr, &audio});
    EXPECT_EQ(audio.take(), (Log{"stream 1 from 0", "block 1 @0"}));
    player.tick(); // root frame 1 removes the clip
    EXPECT_EQ(audio.take(), Log{"stop 1"});
    player.tick(); // the loop places a new clip with a stream of its own
    EXPECT_EQ(audio.take(), (Log{"stream 2 from 0", "block 2 @0"}));
}

} // namespace
} // namespace velumo::test
