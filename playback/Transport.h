#pragma once

namespace velumo {

// Fast forward: PlayStep frames on, never past the last frame.
int fastForwardFrame(int currentFrame, int playStep, int totalFrames);
// Rewind: PlayStep frames back, never before the first.
int rewindFrame(int currentFrame, int playStep);

// Audio volume 0..255 after a step of delta (the +/-5 commands, the wheel's +/-8).
int steppedVolume(int volume, int delta);
// The wheel moves the volume by 8 in the direction of its delta.
int wheelVolume(int volume, int wheelDelta);

// Full screen with unlocked bars: they show while the cursor is near the bottom edge of the
// screen or anywhere outside the picture (over the bars themselves).
bool fullScreenBarsVisible(int cursorY, int screenBottom, bool cursorInPicture);

// Slider drags seek on every fifth move; returns whether this move seeks and updates the counter.
bool dragMoveSeeks(unsigned char& counter);

} // namespace velumo
