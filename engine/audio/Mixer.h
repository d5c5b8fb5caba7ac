#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/SoundDecoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace velumo::engine {

// Mixes a movie's event sounds and stream sounds at 44.1 kHz stereo. The engine's thread calls
// the AudioSink side; an output pulls `mix` from its own thread. Sounds are decoded on the
// engine's side (event sounds once, when first started, then kept per sound id; stream blocks
// as they arrive), so `mix` only adds up samples.
class Mixer final : public AudioSink, public AudioSource {
public:
    static constexpr int Rate = AudioOutput::SampleRate;
    // No event sound is decoded beyond this length; such a sound stays silent.
    static constexpr std::size_t MaxEventFrames = std::size_t(Rate) * 600;
    // A stream that nobody pulls keeps at most this much decoded sound; older samples are dropped.
    static constexpr std::size_t MaxStreamFrames = std::size_t(Rate) * 30;
    // Decoded event sounds kept beyond this are forgotten when they are not playing.
    static constexpr std::size_t MaxCacheBytes = std::size_t(256) << 20;

    Mixer();
    ~Mixer() override;

    // AudioSink, on the engine's thread.
    void startSound(std::uint16_t soundId, const SoundData& sound, const SoundInfo& info) override;
    void streamStart(std::uint64_t stream, const SoundStreamInfo& info, int frame) override;
    // `block` is a SoundStreamBlock's body; for MP3 its SampleCount and SeekSamples come first.
    void streamBlock(std::uint64_t stream, int frame, Bytes block) override;
    void streamSamples(std::uint64_t stream, std::span<const std::int16_t> stereo44k) override;
    void streamStop(std::uint64_t stream) override;
    // Seconds of the stream's sound mixed since its streamStart.
    std::optional<double> streamSeconds(std::uint64_t stream) const override;
    void stopAll() override;
    void setVolume(int left, int right) override;

    // AudioSource, on the output's thread.
    void mix(std::span<std::int16_t> interleavedOut) override;

    // Event sounds playing now, for the host and tests.
    int playingSounds() const;

private:
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;

    struct Voice {
        std::uint16_t soundId = 0;
        Samples samples; // 44.1 kHz stereo
        std::size_t begin = 0; // in point, in frames
        std::size_t end = 0; // out point
        std::size_t position = 0;
        unsigned loopsLeft = 1;
        std::vector<SoundEnvelopePoint> envelope;
        std::size_t envelopeCursor = 0;
        std::uint64_t elapsed = 0; // frames mixed since the start, over every loop
    };

    struct StreamVoice {
        std::vector<std::int16_t> pending; // 44.1 kHz stereo, from `read` on
        std::size_t read = 0;
        std::uint64_t playedFrames = 0;
    };

    struct StreamDecoding {
        std::unique_ptr<SoundDecoder> decoder;
        bool mp3 = false;
        std::size_t skipFrames = 0; // MP3 latency still to drop, at 44.1 kHz
    };

    Samples decodedSound(std::uint16_t soundId, const SoundData& sound);
    void mixVoice(Voice& voice, std::span<std::int32_t> accumulator);
    void mixStream(StreamVoice& stream, std::span<std::int32_t> accumulator);

    // Engine thread only.
    struct CachedSound {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        Samples samples; // null when the sound could not be decoded
    };
    std::unordered_map<std::uint16_t, CachedSound> m_cache;
    std::size_t m_cacheBytes = 0;
    std::unordered_map<std::uint64_t, StreamDecoding> m_streamDecoders;
    std::vector<std::int16_t> m_decodeScratch;

    // Output thread only.
    std::vector<std::int32_t> m_accumulator;

    // Shared, under m_mutex.
    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    std::unordered_map<std::uint64_t, StreamVoice> m_streams;
    int m_volumeLeft = 255;
    int m_volumeRight = 255;
};

} // namespace velumo::engine
