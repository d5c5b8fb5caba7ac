#pragma once

#include "engine/audio/SoundFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace velumo::engine {

class MemoryBudget;

// How one owner's sound reaches the speakers: `volume` in percent over a matrix whose entries
// are the percent of the left (ll, rl) and right (lr, rr) input in the left (ll, lr) and right
// (rl, rr) output.
struct SoundTransform {
    double volume = 100;
    double ll = 100;
    double lr = 0;
    double rr = 100;
    double rl = 0;
};

// A sound a script starts. `owners` lists the keys whose transforms apply, the clip the sound
// belongs to first, then the clips around it; key 0, the whole movie's, applies to every sound.
struct OwnedSoundStart {
    std::vector<std::uint64_t> owners;
    std::uint64_t offsetFrames = 0; // 44.1 kHz frames skipped at the start of the first loop
    unsigned loops = 1;
};

// Where a voice a script started stands: it plays, it came to its end, or it was stopped.
enum class VoiceState { Playing, Completed, Stopped };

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
    // Seconds of a stream's blocks the sink wants ahead of the frames that carry them, so a slow
    // frame leaves no gap in the sound; 0: each block as its frame runs.
    virtual double streamReadAhead() const { return 0; }
    // The keys of the clip whose timeline plays `stream` and of those around it, as for
    // startOwnedSound: their Sound settings apply to the stream's sound.
    virtual void setStreamOwners(std::uint64_t /*stream*/, std::span<const std::uint64_t> /*owners*/) { }
    // The timeline stopped, jumped away or left the stage: its stream sound ends.
    virtual void streamStop(std::uint64_t /*stream*/) { }
    // Seconds of the stream played so far, for keeping the timeline in step with its sound;
    // empty when the sink does not play it (the clock then leads alone).
    virtual std::optional<double> streamSeconds(std::uint64_t /*stream*/) const { return std::nullopt; }
    // How many of the stream's blocks have played to their end since its streamStart: the block
    // playing now is the one after them.
    virtual std::optional<std::uint64_t> streamBlocksPlayed(std::uint64_t /*stream*/) const { return std::nullopt; }
    // Seconds of the stream's sound handed over and not played yet.
    virtual std::optional<double> streamBuffered(std::uint64_t /*stream*/) const { return std::nullopt; }

    // A timeline's event sound, with the keys of the clip that started it and those around it.
    virtual void startOwnedSound(
        std::uint16_t soundId, const SoundData& sound, const SoundInfo& info, std::span<const std::uint64_t> /*owners*/)
    {
        startSound(soundId, sound, info);
    }
    // Sound.start: a voice of the sound, or of samples decoded before (44.1 kHz stereo
    // interleaved); returns its handle, 0 when nothing plays.
    virtual std::uint64_t playOwnedSound(
        std::uint16_t /*soundId*/, const SoundData& /*sound*/, const OwnedSoundStart& /*start*/)
    {
        return 0;
    }
    virtual std::uint64_t playOwnedSamples(
        std::shared_ptr<const std::vector<std::int16_t>> /*stereo44k*/, const OwnedSoundStart& /*start*/)
    {
        return 0;
    }
    // Sound.stop: ends the voices whose owners include `owner`, only those of `soundId` when
    // given (script-started samples have no sound id).
    virtual void stopOwned(std::uint64_t /*owner*/, std::optional<std::uint16_t> /*soundId*/) { }
    // Ends one voice a script started.
    virtual void stopVoice(std::uint64_t /*voice*/) { }
    // A voice's place in its current loop, in 44.1 kHz frames; empty once it ended.
    virtual std::optional<std::uint64_t> voicePosition(std::uint64_t /*voice*/) const { return std::nullopt; }
    // Whether a voice plays, completed or was stopped; asking after it ended forgets it.
    virtual VoiceState takeVoiceState(std::uint64_t /*voice*/) { return VoiceState::Stopped; }
    virtual void setOwnerTransform(std::uint64_t /*owner*/, const SoundTransform& /*transform*/) { }
    // stopAllSounds: every event voice ends; stream sounds go on with their next block.
    virtual void stopSounds() { }

    // The movie's memory budget, which decoded sound is charged to (null: none); stopAll
    // lets go of it.
    virtual void setMemoryBudget(std::shared_ptr<MemoryBudget> /*budget*/) { }

    // A closed or reloaded movie: everything ends.
    virtual void stopAll() { }
    // 0..255 per channel, the host's volume control.
    virtual void setVolume(int /*left*/, int /*right*/) { }
};

} // namespace velumo::engine
