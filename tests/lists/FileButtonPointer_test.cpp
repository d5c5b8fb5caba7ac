#include "lists/FileButtonPointer.h"

#include <gtest/gtest.h>

namespace velumo {
namespace {

TEST(FileButtonPointer, PutsThePointerBackOverTheSamePointOfTheButton)
{
    // A 550 x 450 window at (100, 50) with the "Vista RTM" frame (left 8, bottom 8); the button
    // stands at (30, 2) in the 25-pixel toolbar above the 23-pixel progress panel.
    const QRect window(100, 50, 550, 450);
    EXPECT_EQ(fileButtonPointerPos(window, 8, 8, QPoint(30, 2), QPoint(5, 6), 25, 23),
        QPoint(100 + 8 + 30 + 5, 50 + 450 + 2 + 6 - 8 - 25 - 23));
    // The window grew by 100 x 80 and moved 50 left and 40 up: the point follows the toolbar.
    EXPECT_EQ(
        fileButtonPointerPos(QRect(50, 10, 650, 530), 8, 8, QPoint(30, 2), QPoint(5, 6), 25, 23), QPoint(93, 492));
}

} // namespace
} // namespace velumo
