// The player and the mixer together: what a movie's frames start, stream and stop is what the
// mixer plays.
#include "engine/audio/Mixer.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velumo::test {
namespace {

// 16-bit little-endian mono PCM: `count` samples of a square wave.
std::vector<std::uint8_t> squareWave(std::size_t count)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int16_t v = (i / 20) % 2 ? 8000 : -8000;
        out.push_back(std::uint8_t(v & 0xff));
        out.push_back(std::uint8_t(std::uint16_t(v) >> 8));
    }
    return out;
}

long loudness(engine::Mixer& mixer, std::size_t frames)
{
    std::vector<std::int16_t> out(frames * 2);
    mixer.mix(out);
    long sum = 0;
    for (std::int16_t s : out)
        sum += std::abs(int(s));
    return sum;
}

TEST(PlayerMixer, EventSoundPlaysAndStopsWhenThePlayerCloses)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    swf.defineSound(1, sw::SoundBits{}, 44100, squareWave(44100));
    swf.startSound(1);
    swf.showFrame();
    swf.showFrame();
    auto movie = loadMovie(swf);
    engine::Mixer mixer;
    {
        engine::Player player(movie, {nullptr, &mixer});
        EXPECT_EQ(mixer.playingSounds(), 1);
        EXPECT_GT(loudness(mixer, 1024), 0);
    }
    EXPECT_EQ(mixer.playingSounds(), 0);
    EXPECT_EQ(loudness(mixer, 1024), 0);
}

TEST(PlayerMixer, StreamSoundFollowsTheTimelineAndAJumpRestartsIt)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    swf.soundStreamHead(sw::SoundBits{}, 3675); // 44.1 kHz at 12 frames a second
    for (int f = 0; f < 24; ++f) {
        swf.soundStreamBlock(squareWave(3675));
        swf.showFrame();
    }
    auto movie = loadMovie(swf);
    engine::Mixer mixer;
    engine::Player player(movie, {nullptr, &mixer});
    player.tick();
    EXPECT_GT(loudness(mixer, 2048), 0);
    ASSERT_TRUE(mixer.streamSeconds(1));
    EXPECT_GT(*mixer.streamSeconds(1), 0.0);
    player.setPlaying(false);
    EXPECT_FALSE(mixer.streamSeconds(1)) << "paused: the stream ended";
    player.gotoFrame(10);
    player.setPlaying(true);
    player.tick();
    EXPECT_GT(loudness(mixer, 2048), 0) << "started again at the target frame";
}

TEST(PlayerMixer, DecodedSoundIsChargedToTheMovieAndBoundedByIt)
{
    // A compressed movie of a few KB whose eight sounds claim a minute each: decoded at
    // 44.1 kHz stereo they would take 85 MB, more than this movie may use.
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    swf.setCompressed(true);
    const std::vector<std::uint8_t> silence(5512 * 60, 0x80); // 8-bit PCM at 5.5 kHz
    constexpr int Sounds = 8;
    for (int id = 1; id <= Sounds; ++id) {
        swf.defineSound(std::uint16_t(id), sw::SoundBits{0, 0, false, false}, std::uint32_t(silence.size()), silence);
        swf.startSound(std::uint16_t(id));
    }
    swf.showFrame();
    const sw::ByteVector file = swf.finish();
    EXPECT_LT(file.size(), 16u << 10);
    engine::Limits limits;
    limits.maxTotalMemory = 40u << 20;
    auto loaded = engine::Movie::load(file, limits);
    ASSERT_TRUE(loaded.ok());
    const std::shared_ptr<const engine::Movie> movie = *loaded;
    const std::size_t before = movie->budget().used();
    engine::Mixer mixer;
    {
        engine::Player player(movie, {nullptr, &mixer});
        // What fits plays and is charged; the rest stays silent.
        EXPECT_GT(mixer.playingSounds(), 0);
        EXPECT_LT(mixer.playingSounds(), Sounds);
        const std::size_t perSound = std::size_t(5512 * 60) * 8 * 4;
        EXPECT_GE(movie->budget().used() - before, std::size_t(mixer.playingSounds()) * perSound * 99 / 100);
        EXPECT_LE(movie->budget().used(), movie->budget().limit());
    }
    // Closing the movie gives all of it back.
    EXPECT_EQ(mixer.playingSounds(), 0);
    EXPECT_EQ(movie->budget().used(), before);
}

} // namespace
} // namespace velumo::test
