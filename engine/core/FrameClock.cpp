#include "engine/core/FrameClock.h"

#include <algorithm>

namespace velumo::engine {

void FrameClock::start(Clock::time_point now, double framesPerSecond)
{
    const double fps = std::clamp(framesPerSecond, 0.01, 1000.0);
    m_interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (m_interval.count() <= 0)
        m_interval = Clock::duration(1);
    m_base = now;
    m_frames = 0;
}

FrameClock::Clock::time_point FrameClock::nextDue() const
{
    return m_base + m_interval * (m_frames + 1);
}

int FrameClock::take(Clock::time_point now)
{
    if (now < nextDue())
        return 0;
    const long long due = (now - m_base) / m_interval - m_frames;
    if (due > MaxCatchUp) {
        // Too far behind: run a few and start counting again from now.
        m_base = now;
        m_frames = 0;
        return MaxCatchUp;
    }
    m_frames += due;
    return int(due);
}

} // namespace velumo::engine
