#include "playback/MenuState.h"
#include "playback/Transport.h"

#include <gtest/gtest.h>

namespace velumo {
namespace {

TEST(Transport, FrameStepsStayInsideTheMovie)
{
    EXPECT_EQ(fastForwardFrame(200, 100, 250), 249);
    EXPECT_EQ(fastForwardFrame(10, 100, 250), 110);
    EXPECT_EQ(rewindFrame(30, 100), 0);
    EXPECT_EQ(rewindFrame(230, 100), 130);
    EXPECT_EQ(fastForwardFrame(2147483600, 100, 2147483647), 2147483646);
}

TEST(Transport, VolumeSteps)
{
    EXPECT_EQ(steppedVolume(253, 5), 255);
    EXPECT_EQ(steppedVolume(2, -5), 0);
    EXPECT_EQ(steppedVolume(100, 5), 105);
    EXPECT_EQ(wheelVolume(250, 120), 255);
    EXPECT_EQ(wheelVolume(100, 120), 108);
    EXPECT_EQ(wheelVolume(100, -15), 92);
    EXPECT_EQ(wheelVolume(5, -120), 0);
}

TEST(Transport, FullScreenBarsNearBottomOrOverBars)
{
    // 768-pixel screen: the bottom 50 pixels start at 718.
    EXPECT_FALSE(fullScreenBarsVisible(400, 768, true));
    EXPECT_FALSE(fullScreenBarsVisible(717, 768, true));
    EXPECT_TRUE(fullScreenBarsVisible(718, 768, true));
    EXPECT_TRUE(fullScreenBarsVisible(400, 768, false));
}

TEST(Transport, TwelveDragMovesSeekTwice)
{
    unsigned char counter = 0;
    int seeks = 0;
    int lastSeekMove = 0;
    for (int move = 1; move <= 12; ++move) {
        if (dragMoveSeeks(counter)) {
            ++seeks;
            lastSeekMove = move;
        }
    }
    EXPECT_EQ(seeks, 2);
    EXPECT_EQ(lastSeekMove, 10);
    EXPECT_EQ(counter, 2);
}

TEST(MenuState, EnablingTable)
{
    auto find = [](MovieMenuEvent e, MovieMenuItem item) {
        for (const MovieMenuRule& r : movieMenuRules(e))
            if (r.item == item)
                return r.enabled;
        return std::optional<bool>(true);
    };
    EXPECT_EQ(find(MovieMenuEvent::FlvOpened, MovieMenuItem::FileInfo), false);
    EXPECT_EQ(find(MovieMenuEvent::FlvOpened, MovieMenuItem::FileAttr), true);
    EXPECT_EQ(find(MovieMenuEvent::FlvOpened, MovieMenuItem::SaveAs), false);
    EXPECT_EQ(find(MovieMenuEvent::FlvOpened, MovieMenuItem::GotoFrame), false);
    EXPECT_EQ(find(MovieMenuEvent::SwfOpened, MovieMenuItem::SaveAs), true);
    EXPECT_EQ(find(MovieMenuEvent::SwfOpened, MovieMenuItem::NextFrame), true);
    EXPECT_EQ(find(MovieMenuEvent::Closed, MovieMenuItem::FileClose), false);
    EXPECT_EQ(find(MovieMenuEvent::Closed, MovieMenuItem::PlayCtrl), false);
    // Frame steps keep their state when a movie closes.
    EXPECT_EQ(find(MovieMenuEvent::Closed, MovieMenuItem::PreviousFrame), std::nullopt);
    EXPECT_EQ(find(MovieMenuEvent::Closed, MovieMenuItem::NextFrame), std::nullopt);
}

} // namespace
} // namespace velumo
