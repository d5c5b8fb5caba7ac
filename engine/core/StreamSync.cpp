#include "engine/core/StreamSync.h"

#include "engine/audio/AudioSink.h"
#include "engine/core/SpriteInstance.h"

#include <algorithm>
#include <cmath>

namespace velumo::engine {

void StreamSync::streamStarted(std::uint64_t stream, const SpriteInstance& timeline, bool root)
{
    Stream started;
    started.timeline = &timeline;
    started.root = root;
    m_streams[stream] = started;
}

void StreamSync::streamStopped(std::uint64_t stream)
{
    m_streams.erase(stream);
}

void StreamSync::frameBlock(AudioSink& sink, std::uint64_t stream, int frame, Bytes block)
{
    auto found = m_streams.find(stream);
    if (found == m_streams.end()) {
        sink.streamBlock(stream, frame, block);
        return;
    }
    Stream& state = found->second;
    // A frame at or before the last one run is the timeline looping: its blocks follow on.
    if (frame <= state.lastRun)
        state.fedThrough = frame - 1;
    state.lastRun = frame;
    ++state.framesRun;
    if (frame > state.fedThrough) {
        sink.streamBlock(stream, frame, block);
        state.fedThrough = frame;
    }
    // The blocks of the next frames, up to the first frame without one (a gap in the stream
    // is a gap in the sound) or the timeline's end.
    const auto& frames = state.timeline->timeline().frames;
    const int ahead = std::clamp(int(std::lround(sink.streamReadAhead() * m_framesPerSecond)), 0, 120);
    const int last = std::min<int>(int(frames.size()) - 1, frame + ahead);
    for (int next = state.fedThrough + 1; next <= last; ++next) {
        const auto& data = frames[std::size_t(next)].streamBlock;
        if (!data)
            break;
        sink.streamBlock(stream, next, *data);
        state.fedThrough = next;
    }
}

std::optional<std::uint64_t> StreamSync::leader() const
{
    // The root's stream leads; without one, the oldest stream.
    for (const auto& [id, stream] : m_streams) {
        if (stream.root)
            return id;
    }
    if (m_streams.empty())
        return std::nullopt;
    return m_streams.begin()->first;
}

int StreamSync::framesDue(FrameClock& clock, FrameClock::Clock::time_point now, const AudioSink* sink)
{
    const auto lead = leader();
    if (!sink || !lead)
        return clock.take(now);
    Stream& stream = m_streams.at(*lead);
    const auto played = sink->streamBlocksPlayed(*lead);
    const auto buffered = sink->streamBuffered(*lead);
    // A stream with nothing left to play (a gap, its end, a sink that plays nothing) does not
    // hold the movie: the frame clock leads until its next block.
    if (!played || !buffered || *buffered <= 0 || stream.framesRun <= 0)
        return clock.take(now);
    if (stream.lastPlayed != played) {
        stream.lastPlayed = played;
        stream.lastMove = now;
    } else if (now - stream.lastMove > StallTime) {
        return clock.take(now);
    }
    // The frame on stage is the one whose block plays: the first frame run is block 0.
    const long long due = static_cast<long long>(*played) - (stream.framesRun - 1);
    // The next frame is due one interval from now unless the sound says otherwise first.
    clock.start(now, m_framesPerSecond);
    return int(std::clamp<long long>(due, 0, MaxCatchUp));
}

} // namespace velumo::engine
