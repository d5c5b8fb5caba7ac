#include "playback/Transport.h"

#include <algorithm>

namespace velumo {

int fastForwardFrame(int currentFrame, int playStep, int totalFrames)
{
    const long long target = static_cast<long long>(currentFrame) + playStep;
    return static_cast<int>(std::max(0LL, std::min<long long>(target, totalFrames - 1LL)));
}

int rewindFrame(int currentFrame, int playStep)
{
    const long long target = static_cast<long long>(currentFrame) - playStep;
    return static_cast<int>(std::max(0LL, target));
}

int steppedVolume(int volume, int delta)
{
    return std::clamp(volume + delta, 0, 255);
}

int wheelVolume(int volume, int wheelDelta)
{
    if (wheelDelta == 0)
        return std::clamp(volume, 0, 255);
    return steppedVolume(volume, wheelDelta > 0 ? 8 : -8);
}

bool fullScreenBarsVisible(int cursorY, int screenBottom, bool cursorInPicture)
{
    return !(cursorY < screenBottom - 50 && cursorInPicture);
}

bool dragMoveSeeks(unsigned char& counter)
{
    if (counter == 4) {
        counter = 0;
        return true;
    }
    ++counter;
    return false;
}

} // namespace velumo
