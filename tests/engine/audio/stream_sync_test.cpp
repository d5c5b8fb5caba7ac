// The stream sound leads the timeline: a host that draws slowly runs the frames it missed at
// once, the sound plays on without a gap, and pictures keep to the sound however far the
// blocks' lengths stray from the frame rate.
#include "engine/audio/Mixer.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace velumo::test {
namespace {

using Clock = engine::FrameClock::Clock;
using std::chrono::microseconds;

// The sample at position `i` of the stream: unique over a long span, so a gap or a repeat shows.
std::int16_t streamValue(long i)
{
    return std::int16_t(i % 20000 - 10000);
}

// A movie of `frames` frames at `fps`, its stream 16-bit mono PCM at `rate` with blocks of
// `perBlock` samples that count on from one block to the next.
std::shared_ptr<const engine::Movie> streamMovie(double fps, int frames, int rateCode, int perBlock)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), fps);
    swf.soundStreamHead(sw::SoundBits{3, std::uint8_t(rateCode), true, false}, std::uint16_t(perBlock));
    long at = 0;
    for (int f = 0; f < frames; ++f) {
        std::vector<std::uint8_t> block;
        for (int i = 0; i < perBlock; ++i, ++at) {
            const std::int16_t v = streamValue(at);
            block.push_back(std::uint8_t(v & 0xff));
            block.push_back(std::uint8_t(std::uint16_t(v) >> 8));
        }
        swf.soundStreamBlock(block);
        swf.showFrame();
    }
    return loadMovie(swf);
}

TEST(StreamSync, ASlowHostSkipsFramesAndTheSoundGoesOn)
{
    // 10 fps, 4410 samples a block at 44.1 kHz: one block is one frame's time.
    auto movie = streamMovie(10, 60, 3, 4410);
    engine::Mixer mixer;
    engine::Player player(movie, {nullptr, &mixer});
    Clock::time_point now{};
    player.clock().start(now, 10);

    // The device pulls 10 ms at a time; the host gets to run frames only every 300 ms, as if
    // each picture took that long to draw.
    std::vector<std::int16_t> heard;
    std::vector<int> dues;
    for (int step = 1; step <= 300; ++step) {
        std::vector<std::int16_t> chunk(441 * 2);
        mixer.mix(chunk);
        heard.insert(heard.end(), chunk.begin(), chunk.end());
        now += std::chrono::milliseconds(10);
        if (step % 30 == 0) {
            const int due = player.framesDue(now);
            dues.push_back(due);
            for (int i = 0; i < due; ++i)
                player.tick();
        }
    }
    // Three seconds of sound, every sample in order: nothing skipped, nothing repeated.
    ASSERT_EQ(heard.size(), std::size_t(3 * 44100 * 2));
    long gaps = 0;
    for (long i = 0; i < 3 * 44100; ++i)
        gaps += heard[std::size_t(i) * 2] != streamValue(i);
    EXPECT_EQ(gaps, 0);
    // Each draw ran the three frames the sound had gone past, and the timeline is where the
    // sound is.
    EXPECT_EQ(dues, std::vector<int>(10, 3));
    EXPECT_EQ(player.currentFrame(), 30);
}

TEST(StreamSync, ASoundNobodyPlaysDoesNotHoldTheMovie)
{
    // No device pulls the mix: the sound never moves, and after a short wait the frame clock
    // leads alone.
    auto movie = streamMovie(10, 60, 3, 4410);
    engine::Mixer mixer;
    engine::Player player(movie, {nullptr, &mixer});
    Clock::time_point now{};
    player.clock().start(now, 10);
    for (int step = 0; step < 20; ++step) {
        now += std::chrono::milliseconds(100);
        const int due = player.framesDue(now);
        for (int i = 0; i < due; ++i)
            player.tick();
    }
    // Two seconds: the first half second waited for the sound, the rest ran at 10 fps.
    EXPECT_GE(player.currentFrame(), 14);
    EXPECT_LE(player.currentFrame(), 16);
}

// Plays `seconds` of a movie whose blocks are `perBlock` samples at 11.025 kHz, 12 fps (one
// frame's time is 918.75 samples), the host on time every frame and the device at its own
// pace; returns how far the picture is from the sound at the end, in seconds.
double offsetAfter(int seconds, int perBlock, bool soundLeads)
{
    const int frames = seconds * 12 + 24;
    auto movie = streamMovie(12, frames, 1, perBlock);
    engine::Mixer mixer;
    engine::Player player(movie, {nullptr, &mixer});
    Clock::time_point now{};
    player.clock().start(now, 12);
    long pulled = 0;
    const long total = long(seconds) * 44100;
    while (pulled < total) {
        std::vector<std::int16_t> chunk(1024 * 2);
        mixer.mix(chunk);
        pulled += 1024;
        now = Clock::time_point{} + microseconds(pulled * 1'000'000 / 44100);
        const int due = soundLeads ? player.framesDue(now) : player.clock().take(now);
        for (int i = 0; i < due; ++i)
            player.tick();
    }
    // The frame whose block is playing now, against the frame on stage.
    const double played = mixer.streamSeconds(1).value_or(0);
    const double soundFrame = played * 11025 / perBlock;
    return (player.currentFrame() - soundFrame) / 12;
}

TEST(StreamSync, PicturesKeepToTheSoundWithoutDrift)
{
    // Blocks 2% longer than the frame time: by the frame clock alone the pictures run ahead of
    // the sound by over a second in a minute; led by the sound they stay within a frame.
    EXPECT_GT(offsetAfter(60, 940, false), 1.0);
    EXPECT_LT(std::abs(offsetAfter(60, 940, true)), 1.0 / 12);
    // Blocks of the exact length on average stay in step either way.
    EXPECT_LT(std::abs(offsetAfter(60, 919, true)), 1.0 / 12);
}

} // namespace
} // namespace velumo::test
