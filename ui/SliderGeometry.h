#pragma once

#include <optional>

namespace velumo {

// Arithmetic of the progress bar and the volume slider, free of any widget so it can be
// checked on its own. Coordinates are left edges in the parent of the pictures.

// Progress track length T: both end pictures (same width), the stretched middle, minus the knob.
int progressTrackLength(int endWidth, int middleWidth, int knobWidth);

// Knob left edge for `value` of `total` (frames or seconds); value is clamped to 0..total and
// the product is taken before the (truncating) division. No position when total <= 0, so the
// knob stays where it is.
std::optional<int> progressKnobLeft(int value, int total, int trackLeft, int trackLength);

// Frame or second under a knob left edge: (knobLeft - trackLeft) * total / trackLength; 0 when
// the track has no length.
int progressFromKnob(int knobLeft, int trackLeft, int total, int trackLength);

// Left edge of a knob `knobWidth` wide centred under cursorX, kept between minLeft and maxRight
// (the knob's right edge never passes maxRight).
int centredKnobLeft(int cursorX, int knobWidth, int minLeft, int maxRight);

// Volume track length V: track width minus knob width.
int volumeTrackLength(int trackWidth, int knobWidth);

// Knob left edge for volume v (clamped to 0..255): v * V / 255 + trackLeft.
int volumeKnobLeft(int volume, int trackLeft, int trackLength);

// Volume 0..255 of a knob left edge: (knobLeft - trackLeft) * 255 / V, clamped; 0 without track.
int volumeFromKnob(int knobLeft, int trackLeft, int trackLength);

} // namespace velumo
