#include "ui/SliderGeometry.h"

#include <algorithm>
#include <cstdint>

namespace velumo {

int progressTrackLength(int endWidth, int middleWidth, int knobWidth)
{
    return 2 * endWidth + middleWidth - knobWidth;
}

std::optional<int> progressKnobLeft(int value, int total, int trackLeft, int trackLength)
{
    if (total <= 0)
        return std::nullopt;
    const std::int64_t clamped = std::clamp(value, 0, total);
    return trackLeft + static_cast<int>(clamped * trackLength / total);
}

int progressFromKnob(int knobLeft, int trackLeft, int total, int trackLength)
{
    if (trackLength <= 0)
        return 0;
    return static_cast<int>(static_cast<std::int64_t>(knobLeft - trackLeft) * total / trackLength);
}

int centredKnobLeft(int cursorX, int knobWidth, int minLeft, int maxRight)
{
    const int left = cursorX - knobWidth / 2;
    // A track narrower than the knob keeps the knob at its left end.
    return std::max(minLeft, std::min(left, maxRight - knobWidth));
}

int volumeTrackLength(int trackWidth, int knobWidth)
{
    return trackWidth - knobWidth;
}

int volumeKnobLeft(int volume, int trackLeft, int trackLength)
{
    return std::clamp(volume, 0, 255) * trackLength / 255 + trackLeft;
}

int volumeFromKnob(int knobLeft, int trackLeft, int trackLength)
{
    if (trackLength <= 0)
        return 0;
    return std::clamp((knobLeft - trackLeft) * 255 / trackLength, 0, 255);
}

} // namespace velumo
