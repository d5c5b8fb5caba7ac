#pragma once

#include "common/ByteReader.h"
#include "engine/core/FrameClock.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace velumo::engine {

class AudioSink;
class SpriteInstance;

// Keeps the timelines in step with their stream sound, as the player's stream leads: the
// sound is never stretched or cut to fit the pictures; a movie that falls behind its sound
// runs the frames it missed at once (they are not drawn) and one that is ahead waits.
//
// A sink that asks for it gets each stream's blocks a little ahead of the frames that carry
// them, so the sound goes on while a slow frame is drawn; a stop or a jump ends the stream
// (and what was handed ahead with it).
class StreamSync {
public:
    // Frames run at most in one take to catch up with the sound.
    static constexpr int MaxCatchUp = 30;
    // A sound that has not moved this long (no device pulls it) leads no more.
    static constexpr std::chrono::milliseconds StallTime{500};

    explicit StreamSync(double framesPerSecond)
        : m_framesPerSecond(framesPerSecond)
    {
    }

    void streamStarted(std::uint64_t stream, const SpriteInstance& timeline, bool root);
    // A frame of `stream`'s timeline ran and carries `block`: it goes to the sink unless it went
    // there ahead already, then the blocks of the frames after it, while they have one.
    void frameBlock(AudioSink& sink, std::uint64_t stream, int frame, Bytes block);
    void streamStopped(std::uint64_t stream);

    // How many frames are due at `now`: by the leading stream's sound while it has sound to
    // play, else by the frame clock.
    int framesDue(FrameClock& clock, FrameClock::Clock::time_point now, const AudioSink* sink);

private:
    struct Stream {
        const SpriteInstance* timeline = nullptr;
        bool root = false;
        int lastRun = -1; // the frame whose block ran last
        int fedThrough = -1; // blocks up to this frame went to the sink
        long long framesRun = 0; // frames with a block run since the stream started
        std::optional<std::uint64_t> lastPlayed; // blocks played when last asked
        FrameClock::Clock::time_point lastMove; // when that count last changed
    };

    std::optional<std::uint64_t> leader() const;

    double m_framesPerSecond;
    std::map<std::uint64_t, Stream> m_streams;
};

} // namespace velumo::engine
