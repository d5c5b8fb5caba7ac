#include "ui/SliderGeometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace velumo {
namespace {

TEST(SliderGeometry, ProgressTrackLengthCountsBothEndsMinusKnob)
{
    // 5-pixel ends, a 480-pixel middle, the 22-pixel knob.
    EXPECT_EQ(progressTrackLength(5, 480, 22), 468);
}

TEST(SliderGeometry, ProgressKnobLeft)
{
    struct Case {
        int value, total, trackLeft, trackLength;
        std::optional<int> left;
    } const cases[] = {
        {0, 250, 8, 468, 8},
        {250, 250, 8, 468, 476},
        {125, 250, 8, 468, 242},
        // Product first, then truncation: 1 * 468 / 250 = 1.87 gives 1, not 0.
        {1, 250, 8, 468, 9},
        {249, 250, 8, 468, 474},
        // Values outside the movie are held at its ends.
        {-5, 250, 8, 468, 8},
        {900, 250, 8, 468, 476},
        // No frames or no duration: the knob stays.
        {10, 0, 8, 468, std::nullopt},
        {10, -1, 8, 468, std::nullopt},
        // Large products must not overflow.
        {3'000'000, 3'000'000, 0, 2000, 2000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressKnobLeft(c.value, c.total, c.trackLeft, c.trackLength), c.left) << c.value << "/" << c.total;
}

TEST(SliderGeometry, ProgressFromKnob)
{
    struct Case {
        int knobLeft, trackLeft, total, trackLength, value;
    } const cases[] = {
        {8, 8, 250, 468, 0},
        {476, 8, 250, 468, 250},
        {242, 8, 250, 468, 125},
        {9, 8, 250, 468, 0},
        {10, 8, 250, 468, 1},
        // A track without length answers 0 instead of dividing by it.
        {50, 8, 250, 0, 0},
        {50, 8, 250, -3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressFromKnob(c.knobLeft, c.trackLeft, c.total, c.trackLength), c.value) << c.knobLeft;
}

TEST(SliderGeometry, CentredKnobStaysOnTrack)
{
    struct Case {
        int cursorX, knobWidth, minLeft, maxRight, left;
    } const cases[] = {
        {100, 22, 8, 498, 89},
        {0, 22, 8, 498, 8},
        {18, 22, 8, 498, 8},
        {497, 22, 8, 498, 476},
        {1000, 22, 8, 498, 476},
        // Odd knob widths centre on the left of the middle pixel.
        {30, 9, 6, 66, 26},
        // A track narrower than the knob keeps it at the left end.
        {30, 22, 8, 20, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centredKnobLeft(c.cursorX, c.knobWidth, c.minLeft, c.maxRight), c.left) << c.cursorX;
}

TEST(SliderGeometry, VolumeKnobAndBack)
{
    // 60-pixel track with the 8-pixel knob of the first two skins: V = 52.
    ASSERT_EQ(volumeTrackLength(60, 8), 52);
    struct Case {
        int volume, left, readBack;
    } const cases[] = {
        {0, 6, 0},
        {255, 58, 255},
        {128, 32, 127},
        {5, 7, 4},
        {-10, 6, 0},
        {300, 58, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(volumeKnobLeft(c.volume, 6, 52), c.left) << c.volume;
        EXPECT_EQ(volumeFromKnob(c.left, 6, 52), c.readBack) << c.volume;
    }
    // The third skin's 9-pixel knob leaves 51 pixels of travel.
    EXPECT_EQ(volumeKnobLeft(255, 6, volumeTrackLength(60, 9)), 57);
    EXPECT_EQ(volumeFromKnob(100, 6, 0), 0);
    EXPECT_EQ(volumeFromKnob(0, 6, 52), 0);
}

} // namespace
} // namespace velumo
