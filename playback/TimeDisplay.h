#pragma once

#include <QString>

namespace velumo {

// Minutes and seconds of at least two digits each; minutes above 99 keep all their digits.
QString minutesSecondsText(int minutes, int seconds);

// "mm:ss" for a whole number of seconds (minutes are not folded into hours).
QString secondsAsTime(int totalSeconds);

// The SWF time label in mode 1: elapsed time at the current frame, then the total time text.
QString elapsedTimeLabel(int currentFrame, float frameRate, const QString& totalText);

// The SWF time label in mode 2: "current / total".
QString frameLabel(int currentFrame, int totalFrames);

} // namespace velumo
