// The screen-saver program's command line and XSCREENSAVER_WINDOW, as XScreenSaver passes them.
#include "screensaver/ScreenSaverArgs.h"

#include <gtest/gtest.h>

namespace velumo {
namespace {

using Target = ScreenSaverArgs::Target;

TEST(ScreenSaverArgs, TargetsFromTheCommandLineAndEnvironment)
{
    struct Row {
        QStringList args;
        const char* environment;
        Target target;
        std::uint32_t window;
    };
    const Row rows[] = {
        {{}, "", Target::OwnWindow, 0},
        {{QStringLiteral("-window")}, "", Target::OwnWindow, 0},
        // Without -root the variable is not ours to follow.
        {{}, "0x400001", Target::OwnWindow, 0},
        {{QStringLiteral("-root")}, "", Target::Root, 0},
        {{QStringLiteral("--root")}, "", Target::Root, 0},
        {{QStringLiteral("-root")}, "0x400001", Target::Window, 0x400001},
        {{QStringLiteral("-root")}, "4194305", Target::Window, 4194305},
        {{QStringLiteral("-root")}, "not a window", Target::Root, 0},
        {{QStringLiteral("-window-id"), QStringLiteral("0x2A")}, "", Target::Window, 0x2A},
        {{QStringLiteral("--window-id"), QStringLiteral("77")}, "0x400001", Target::Window, 77},
        // A preview's window wins over the screen saver's.
        {{QStringLiteral("-root"), QStringLiteral("-window-id"), QStringLiteral("0X10")}, "0x400001", Target::Window,
            0x10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.args.join(QLatin1Char(' ')) + QStringLiteral(" / ") + QString::fromLatin1(row.environment))
                         .toStdString());
        const Result<ScreenSaverArgs> parsed = parseScreenSaverArgs(row.args, QString::fromLatin1(row.environment));
        ASSERT_TRUE(parsed.ok());
        EXPECT_EQ(parsed->target, row.target);
        EXPECT_EQ(parsed->window, row.window);
    }
}

TEST(ScreenSaverArgs, RefusesWhatIsNoWindowOrOption)
{
    const QStringList rows[] = {
        {QStringLiteral("-window-id")},
        {QStringLiteral("-window-id"), QStringLiteral("0")},
        {QStringLiteral("-window-id"), QStringLiteral("-5")},
        {QStringLiteral("-window-id"), QStringLiteral("0x")},
        {QStringLiteral("-window-id"), QStringLiteral("0x20000000")}, // beyond an X id's 29 bits
        {QStringLiteral("-fps")},
        {QStringLiteral("/s")},
    };
    for (const QStringList& args : rows) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        EXPECT_FALSE(parseScreenSaverArgs(args, QString()).ok());
    }
}

} // namespace
} // namespace velumo
