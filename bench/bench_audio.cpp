// Sound costs per second of audio: decoding an MP3 stream block by block, and mixing eight voices.
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/core/Movie.h"
#include "engine/core/Player.h"
#include "tools/swfwriter/SwfWriter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace en = velumo::engine;

namespace {

constexpr int Mp3Seconds = 10;

// Ten seconds of 44.1 kHz stereo MP3, made by Debian's ffmpeg; empty when it is not installed.
const QByteArray& mp3Stream()
{
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath("bench.mp3");
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg",
            {"-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                QString("sine=frequency=440:sample_rate=44100:duration=%1").arg(Mp3Seconds), "-ac", "2", "-c:a",
                "libmp3lame", "-b:a", "128k", "-write_xing", "0", "-id3v2_version", "0", path});
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
            return QByteArray();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

void BM_Mp3StreamDecode(benchmark::State& state)
{
    const QByteArray& mp3 = mp3Stream();
    if (mp3.isEmpty()) {
        state.SkipWithError("ffmpeg is not installed: no MP3 to decode");
        return;
    }
    const velumo::Bytes bytes(reinterpret_cast<const std::uint8_t*>(mp3.data()), static_cast<std::size_t>(mp3.size()));
    std::vector<std::int16_t> out;
    std::size_t decodedSamples = 0;
    for (auto _ : state) {
        auto decoder = en::SoundDecoder::create({en::SoundCodec::Mp3, 44100, true, true}, 44100, 2);
        // Blocks about the size a 25 fps movie hands over per frame.
        for (std::size_t at = 0; at < bytes.size(); at += 640) {
            out.clear();
            (void)(*decoder)->decode(bytes.subspan(at, std::min<std::size_t>(640, bytes.size() - at)), out);
            benchmark::DoNotOptimize(out.data());
            decodedSamples += out.size();
        }
        (void)(*decoder)->drain(out);
    }
    // Seconds of sound that actually came out, so a decoder that fails shows as one that does nothing.
    state.counters["audio_s_per_s"]
        = benchmark::Counter(static_cast<double>(decodedSamples) / (44100.0 * 2), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mp3StreamDecode)->Unit(benchmark::kMillisecond);

void BM_MixEightVoices(benchmark::State& state)
{
    // Eight looping tones of 22 kHz mono, resampled once when started.
    std::vector<std::vector<std::uint8_t>> bytes(8);
    std::vector<en::SoundData> sounds(8);
    for (int v = 0; v < 8; ++v) {
        for (int i = 0; i < 22050; ++i) {
            const auto sample = static_cast<std::int16_t>(4000 * std::sin(i * (0.02 + v * 0.01)));
            bytes[v].push_back(static_cast<std::uint8_t>(sample & 0xff));
            bytes[v].push_back(static_cast<std::uint8_t>((sample >> 8) & 0xff));
        }
        sounds[v].format = {en::SoundCodec::PcmLittleEndian, 22050, true, false};
        sounds[v].sampleCount = 22050;
        sounds[v].data = bytes[v];
    }
    en::Mixer mixer;
    en::SoundInfo info;
    info.loops = 65535;
    info.envelope = {{0, 0, 32768}, {44100, 32768, 0}};
    for (int v = 0; v < 8; ++v)
        mixer.startSound(static_cast<std::uint16_t>(v + 1), sounds[v], info);
    std::vector<std::int16_t> out(1024 * 2);
    for (auto _ : state) {
        // One second of output in device-sized pulls.
        for (int pulled = 0; pulled < 44100; pulled += 1024) {
            mixer.mix(out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["audio_s_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixEightVoices)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Ten minutes of a 12 fps movie whose stream is 16-bit mono PCM at 11.025 kHz in blocks of
// 919 samples: the frame's time is 918.75 samples, so the blocks run a little long, as a
// whole number of samples a block makes them. The device pulls 1024 frames at a time at its
// own pace and the host runs what is due after each pull. Reports how far the picture is
// from the sound at the end (ms, positive: the picture ahead) and at worst over the run, led
// by the sound and by the frame clock alone.
void BM_StreamSyncTenMinutes(benchmark::State& state)
{
    const bool soundLeads = state.range(0) != 0;
    constexpr int Seconds = 600;
    constexpr int PerBlock = 919;
    namespace sw = velumo::swfwriter;
    sw::SwfWriter swf(8, sw::Rect::pixels(20, 20), 12);
    swf.soundStreamHead(sw::SoundBits{3, 1, true, false}, PerBlock);
    const std::vector<std::uint8_t> block(PerBlock * 2, 0x10);
    for (int f = 0; f < Seconds * 12 + 24; ++f) {
        swf.soundStreamBlock(block);
        swf.showFrame();
    }
    const auto bytes = swf.finish();
    auto movie = en::Movie::load(bytes);
    if (!movie.ok()) {
        state.SkipWithError("the movie did not load");
        return;
    }
    double endOffset = 0;
    double worst = 0;
    for (auto _ : state) {
        en::Mixer mixer;
        en::Player player(*movie, {nullptr, &mixer});
        en::FrameClock::Clock::time_point start{};
        player.clock().start(start, 12);
        std::vector<std::int16_t> chunk(1024 * 2);
        long pulled = 0;
        worst = 0;
        const auto offset = [&] {
            const double blocks = mixer.streamSeconds(1).value_or(0) * 11025 / PerBlock;
            return (player.currentFrame() - blocks) / 12 * 1000;
        };
        while (pulled < long(Seconds) * 44100) {
            mixer.mix(chunk);
            pulled += 1024;
            const auto now = start + std::chrono::microseconds(pulled * 1'000'000 / 44100);
            const int due = soundLeads ? player.framesDue(now) : player.clock().take(now);
            for (int i = 0; i < due; ++i)
                player.tick();
            worst = std::max(worst, std::abs(offset()));
        }
        endOffset = offset();
    }
    state.counters["end_offset_ms"] = endOffset;
    state.counters["worst_offset_ms"] = worst;
}
BENCHMARK(BM_StreamSyncTenMinutes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
