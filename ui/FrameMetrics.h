#pragma once

namespace velumo {

// How far a skinned window frame reaches beyond the client area on each side, in pixels; top
// counts the caption and the menu bar. The full-screen layout places the window by these.
struct FrameMetrics {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    friend bool operator==(const FrameMetrics&, const FrameMetrics&) = default;
};

} // namespace velumo
