#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/SoundDecoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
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
    // Stream blocks asked for ahead of their frames.
    static constexpr double ReadAheadSeconds = 0.5;
    // A stream that nobody pulls keeps at most this much decoded sound; older samples are dropped.
    static constexpr std::size_t MaxStreamFrames = std::size_t(Rate) * 30;
    // Decoded event sounds kept beyond this are forgotten when they are not playing.
    static constexpr std::size_t MaxCacheBytes = std::size_t(256) << 20;
    // Stream sound waiting to be played, all streams together; beyond it the oldest goes.
    static constexpr std::size_t MaxStreamBytes = std::size_t(64) << 20;

    Mixer();
    ~Mixer() override;

    // AudioSink, on the engine's thread.
    void startSound(std::uint16_t soundId, const SoundData& sound, const SoundInfo& info) override;
    void startOwnedSound(std::uint16_t soundId, const SoundData& sound, const SoundInfo& info,
        std::span<const std::uint64_t> owners) override;
    std::uint64_t playOwnedSound(std::uint16_t soundId, const SoundData& sound, const OwnedSoundStart& start) override;
    std::uint64_t playOwnedSamples(
        std::shared_ptr<const std::vector<std::int16_t>> stereo44k, const OwnedSoundStart& start) override;
    void stopOwned(std::uint64_t owner, std::optional<std::uint16_t> soundId) override;
    void stopVoice(std::uint64_t voice) override;
    std::optional<std::uint64_t> voicePosition(std::uint64_t voice) const override;
    VoiceState takeVoiceState(std::uint64_t voice) override;
    void setOwnerTransform(std::uint64_t owner, const SoundTransform& transform) override;
    void stopSounds() override;
    void streamStart(std::uint64_t stream, const SoundStreamInfo& info, int frame) override;
    // `block` is a SoundStreamBlock's body; for MP3 its SampleCount and SeekSamples come first.
    void streamBlock(std::uint64_t stream, int frame, Bytes block) override;
    void streamSamples(std::uint64_t stream, std::span<const std::int16_t> stereo44k) override;
    double streamReadAhead() const override { return ReadAheadSeconds; }
    void streamStop(std::uint64_t stream) override;
    void setStreamOwners(std::uint64_t stream, std::span<const std::uint64_t> owners) override;
    // Seconds of the stream's sound mixed since its streamStart.
    std::optional<double> streamSeconds(std::uint64_t stream) const override;
    std::optional<double> streamBuffered(std::uint64_t stream) const override;
    std::optional<std::uint64_t> streamBlocksPlayed(std::uint64_t stream) const override;
    void setMemoryBudget(std::shared_ptr<MemoryBudget> budget) override;
    void stopAll() override;
    void setVolume(int left, int right) override;

    // AudioSource, on the output's thread.
    void mix(std::span<std::int16_t> interleavedOut) override;

    // Event sounds playing now, for the host and tests.
    int playingSounds() const;

private:
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;

    // Ended voices remembered for takeVoiceState beyond this many are forgotten, oldest first.
    static constexpr std::size_t MaxEndedVoices = 4096;

    struct Voice {
        std::uint64_t handle = 0; // 0: a timeline's sound, nobody asks after it
        std::optional<std::uint16_t> soundId; // empty for samples a script decoded
        std::vector<std::uint64_t> owners{0};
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
        // Where each block handed over and not played yet ends, counted as playedFrames is.
        std::deque<std::uint64_t> blockEnds;
        std::uint64_t blocksPlayed = 0;
        std::vector<std::uint64_t> owners{0}; // as Voice::owners
    };
    static void retireBlocks(StreamVoice& stream);
    // Under m_mutex: drops the oldest sound of `stream` past its share of the limits.
    void trimStream(StreamVoice& stream);

    struct StreamDecoding {
        std::unique_ptr<SoundDecoder> decoder;
        bool mp3 = false;
        std::size_t skipFrames = 0; // MP3 latency still to drop, at 44.1 kHz
    };

    Samples decodedSound(std::uint16_t soundId, const SoundData& sound);
    // Under m_mutex: the voice's transform over all its owners, in 1/16384ths (ll, lr, rl, rr),
    // empty when it plays unchanged.
    std::optional<std::array<std::int64_t, 4>> ownersMatrix(const std::vector<std::uint64_t>& owners) const;
    void endVoice(const Voice& voice, VoiceState state);
    std::uint64_t addOwnedVoice(Voice voice, const OwnedSoundStart& start);
    void mixVoice(Voice& voice, std::span<std::int32_t> accumulator);
    void mixStream(StreamVoice& stream, std::span<std::int32_t> accumulator);

    // Engine thread only.
    struct CachedSound {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        Samples samples; // null when the sound could not be decoded
    };
    std::unordered_map<std::uint16_t, CachedSound> m_cache;
    std::shared_ptr<MemoryBudget> m_budget;
    std::size_t m_cacheBytes = 0;
    std::unordered_map<std::uint64_t, StreamDecoding> m_streamDecoders;
    std::vector<std::int16_t> m_decodeScratch;

    // Output thread only.
    std::vector<std::int32_t> m_accumulator;

    // Shared, under m_mutex.
    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    std::unordered_map<std::uint64_t, StreamVoice> m_streams;
    std::unordered_map<std::uint64_t, SoundTransform> m_ownerTransforms;
    std::deque<std::pair<std::uint64_t, VoiceState>> m_ended;
    std::uint64_t m_nextHandle = 1;
    int m_volumeLeft = 255;
    int m_volumeRight = 255;
};

} // namespace velumo::engine
