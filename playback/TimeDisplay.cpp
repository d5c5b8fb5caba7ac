#include "playback/TimeDisplay.h"

#include "playback/OpenRules.h"

#include "common/FormatTime.h"

namespace velumo {

QString minutesSecondsText(int minutes, int seconds)
{
    return QString::fromStdString(FormatTime(minutes, seconds));
}

QString secondsAsTime(int totalSeconds)
{
    if (totalSeconds < 0)
        totalSeconds = 0;
    return minutesSecondsText(totalSeconds / 60, totalSeconds % 60);
}

QString elapsedTimeLabel(int currentFrame, float frameRate, const QString& totalText)
{
    const int seconds = frameRate > 0.0f ? roundHalfEven(double(currentFrame) / double(frameRate)) : 0;
    return secondsAsTime(seconds) + totalText;
}

QString frameLabel(int currentFrame, int totalFrames)
{
    return QStringLiteral("%1 / %2").arg(currentFrame).arg(totalFrames);
}

} // namespace velumo
