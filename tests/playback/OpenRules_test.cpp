#include "playback/OpenRules.h"
#include "playback/TimeDisplay.h"

#include <gtest/gtest.h>

namespace velumo {
namespace {

TEST(OpenRules, KindByExtensionIgnoresCaseAndSurroundingBlanks)
{
    struct Case {
        const char* path;
        OpenKind kind;
    };
    const Case cases[] = {
        {"/m/X.SWF", OpenKind::Swf},
        {"/m/x.swf", OpenKind::Swf},
        {"  /m/a b.Swf \n", OpenKind::Swf},
        {"/m/v.flv", OpenKind::Flv},
        {"/m/p.Exe", OpenKind::Projector},
        {"/m/readme.txt", OpenKind::Unsupported},
        {"/m/noext", OpenKind::Unsupported},
        {"/m.swf/noext", OpenKind::Unsupported},
        {"/m/x.swf.bak", OpenKind::Unsupported},
    };
    for (const Case& c : cases)
        EXPECT_EQ(openKindOf(trimOpenPath(QString::fromUtf8(c.path))), c.kind) << c.path;
    EXPECT_EQ(trimOpenPath(QStringLiteral("\t /a.swf\r\n")), QStringLiteral("/a.swf"));
    EXPECT_EQ(trimOpenPath(QStringLiteral("   ")), QString());
}

TEST(OpenRules, TitleRule)
{
    const QString path = QStringLiteral("/home/u/动画/a.swf");
    EXPECT_EQ(movieWindowTitle(path, false, true), QStringLiteral("Velumo"));
    EXPECT_EQ(movieWindowTitle(path, true, true), QStringLiteral("/home/u/动画/a.swf - Velumo"));
    EXPECT_EQ(movieWindowTitle(path, true, false), QStringLiteral("a.swf - Velumo"));
    EXPECT_EQ(movieWindowTitle(QStringLiteral("C:\\x\\b.swf"), true, false), QStringLiteral("b.swf - Velumo"));
}

TEST(OpenRules, AutoSizeKeepsCentreAndStopsAtScreenEdge)
{
    // 640x480 movie, 540x400 play area: 50 left, 40 up, 100 wider, 80 taller.
    EXPECT_EQ(autoSizedWindow({200, 100, 556, 498}, QSize(640, 480), QSize(540, 400)), (WindowBox{150, 60, 656, 578}));
    EXPECT_EQ(autoSizedWindow({30, 10, 556, 498}, QSize(640, 480), QSize(540, 400)), (WindowBox{0, 0, 656, 578}));
    // Shrinking moves right and down; odd differences truncate toward zero.
    EXPECT_EQ(autoSizedWindow({100, 100, 556, 498}, QSize(400, 300), QSize(541, 401)), (WindowBox{170, 150, 415, 397}));
}

TEST(OpenRules, TotalTimeRoundsHalvesToEven)
{
    struct Case {
        int frames;
        float rate;
        const char* text;
    };
    const Case cases[] = {
        {25, 10.0f, "/00:02"}, // 2.5 s
        {35, 10.0f, "/00:04"}, // 3.5 s
        {250, 25.0f, "/00:10"}, {60, 29.97f, "/00:02"}, {3, 0.5f, "/00:06"},
        {75000, 10.0f, "/125:00"}, // minutes are not folded into hours
        {10, 0.0f, "/00:00"}, // a zero rate in a damaged header does not divide by zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(totalTimeText(c.frames, c.rate), QString::fromLatin1(c.text)) << c.frames << " @ " << c.rate;
}

TEST(TimeDisplay, Labels)
{
    EXPECT_EQ(minutesSecondsText(5, 7), QStringLiteral("05:07"));
    EXPECT_EQ(minutesSecondsText(125, 0), QStringLiteral("125:00"));
    EXPECT_EQ(elapsedTimeLabel(25, 10.0f, QStringLiteral("/00:04")), QStringLiteral("00:02/00:04"));
    EXPECT_EQ(elapsedTimeLabel(615, 10.0f, QStringLiteral("/01:10")), QStringLiteral("01:02/01:10"));
    EXPECT_EQ(frameLabel(12, 250), QStringLiteral("12 / 250"));
}

TEST(OpenRules, OpenDialogFiltersKeepLabelsAndMatchBothCases)
{
    const QStringList filters = openDialogNameFilters();
    ASSERT_EQ(filters.size(), 4);
    EXPECT_EQ(filters.at(0), QStringLiteral("支持的格式(*.SWF;*.EXE;*.FLV) (*.SWF *.swf *.EXE *.exe *.FLV *.flv)"));
    EXPECT_EQ(filters.at(1), QStringLiteral("Flash影片(*.SWF) (*.SWF *.swf)"));
    EXPECT_EQ(filters.at(3), QStringLiteral("FlashVideo(*.FLV) (*.FLV *.flv)"));
}

} // namespace
} // namespace velumo
