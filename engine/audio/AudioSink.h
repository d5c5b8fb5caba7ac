#pragma once

#include "engine/audio/SoundFormat.h"

#include <cstdint>
#include <optional>
#include <span>

namespace velumo::engine {

// What the timeline hands sound output. The engine calls it as frames run (never while a jump
// builds the display list in between); a mixer turns it into samples. The null sink, this class
// itself, plays nothing, so the engine runs headless and in tests.
class AudioSink {
public:
    virtual ~AudioSink() = default;

    // StartSound, StartSound2 and button sounds. `soundId` names the definition; `sound.data`
    // stays valid while the movie lives. A SyncStop info is passed here too: it stops the
    // sound's playing instances instead of starting one.
    virtual void startSound(std::uint16_t /*soundId*/, const SoundData& /*sound*/, const SoundInfo& /*info*/) { }

    // A timeline's stream sound. `stream` tells the timelines apart (one per instance that has
    // a SoundStreamHead). `streamStart` comes when the timeline begins (or jumps to) frame
    // `frame`; each frame that carries a SoundStreamBlock hands it over when it runs.
    virtual void streamStart(std::uint64_t /*stream*/, const SoundStreamInfo& /*info*/, int /*frame*/) { }
    virtual void streamBlock(std::uint64_t /*stream*/, int /*frame*/, Bytes /*block*/) { }
    // Sound a script's video stream decoded itself, 44.1 kHz stereo interleaved, appended to
    // stream `stream` (made by the first call; streamStop ends it, streamSeconds counts it).
    virtual void streamSamples(std::uint64_t /*stream*/, std::span<const std::int16_t> /*stereo44k*/) { }
    // The timeline stopped, jumped away or left the stage: its stream sound ends.
    virtual void streamStop(std::uint64_t /*stream*/) { }
    // Seconds of the stream played so far, for keeping the timeline in step with its sound;
    // empty when the sink does not play it (the clock then leads alone).
    virtual std::optional<double> streamSeconds(std::uint64_t /*stream*/) const { return std::nullopt; }

    // stopAllSounds, a closed or reloaded movie.
    virtual void stopAll() { }
    // 0..255 per channel, the host's volume control.
    virtual void setVolume(int /*left*/, int /*right*/) { }
};

} // namespace velumo::engine
