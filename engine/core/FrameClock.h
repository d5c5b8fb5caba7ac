#pragma once

#include <chrono>

namespace velumo::engine {

// Frame times against a steady clock. Frame k is due at start + k * interval, so rounding never
// accumulates into drift; when the host falls far behind, a few frames are caught up and the
// rest of the lost time is dropped instead of racing through it.
class FrameClock {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int MaxCatchUp = 3;

    void start(Clock::time_point now, double framesPerSecond);
    // How many frames are due at `now` (0..MaxCatchUp); they count as run.
    int take(Clock::time_point now);
    Clock::time_point nextDue() const;
    Clock::duration interval() const { return m_interval; }

private:
    Clock::time_point m_base;
    Clock::duration m_interval{std::chrono::milliseconds(83)};
    long long m_frames = 0; // frames run since m_base
};

} // namespace velumo::engine
