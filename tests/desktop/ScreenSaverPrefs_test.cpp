// Edits of XScreenSaver's preferences file on a table of files a user may have.
#include "desktop/SaverResetFiles.h"
#include "desktop/ScreenSaverPrefs.h"

#include <gtest/gtest.h>

namespace velumo {
namespace {

namespace P = ScreenSaverPrefs;

const QString kOurs = QStringLiteral("/home/u/.local/libexec/velumo/VLM ScreenSaver.scr");

// The head and tail of a file as XScreenSaver's settings program writes it.
const char kHead[] = "# XScreenSaver Preferences File\n"
                     "# Written by xscreensaver-settings 6.06 for u on Thu Dec 24 10:00:00 2026.\n"
                     "# https://www.jwz.org/xscreensaver/\n"
                     "\n"
                     "timeout:\t0:20:00\n"
                     "cycle:\t\t0:10:00\n"
                     "lock:\t\tFalse\n"
                     "mode:\t\trandom\n"
                     "selected:\t0\n"
                     "textProgram:\tfortune\n"
                     "\n";
const char kTail[] = "\n"
                     "\n"
                     "pointerHysteresis:\t10\n"
                     "authWarningSlack:\t20\n";

struct PrefsCase {
    const char* name;
    QString before;
    QString after; // the whole expected file
    int selected;
};

QString str(const char* text)
{
    return QString::fromUtf8(text);
}

std::vector<PrefsCase> cases()
{
    const QString tail = str(kTail);
    const QString oursLine
        = QStringLiteral("\t\t\t\t\"VLM ScreenSaver\" \"") + kOurs + QStringLiteral("\" -root \\n\\\n");
    return {
        {"no file", QString(),
            QStringLiteral("mode:\t\tone\nselected:\t\t0\ntimeout:\t\t0:10:00\nprograms:\t\t\t\t\t\t\t\t      \\\n")
                + oursLine + QStringLiteral("\n"),
            0},
        {"ours already selected",
            str(kHead)
                    .replace(QStringLiteral("random"), QStringLiteral("one"))
                    .replace(QStringLiteral("selected:\t0"), QStringLiteral("selected:\t1"))
                + QStringLiteral("programs:\t\t\t\t\t\t\t\t      \\\n\t\t\t\tmaze -root\t\t\t\t    \\n\\\n") + oursLine
                + QStringLiteral("  GL:\t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n") + tail,
            QString(), // unchanged
            1},
        {"another selected",
            str(kHead) + QStringLiteral("programs:\t\t\t\t\t\t\t\t      \\\n\t\t\t\tmaze -root\t\t\t\t    \\n\\\n")
                + QStringLiteral("  GL:\t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n") + tail,
            str(kHead)
                    .replace(QStringLiteral("random"), QStringLiteral("one"))
                    .replace(QStringLiteral("selected:\t0"), QStringLiteral("selected:\t2"))
                + QStringLiteral("programs:\t\t\t\t\t\t\t\t      \\\n\t\t\t\tmaze -root\t\t\t\t    \\n\\\n")
                + QStringLiteral("  GL:\t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n") + oursLine + tail,
            2},
        // Disabled modes count: ours is the third mode, disabled, and is enabled in place.
        {"disabled lines",
            str(kHead) + QStringLiteral("programs:\t\t\t\t\t\t\t\t      \\\n-\t\t\t\tmaze -root\t\t\t\t    \\n\\\n")
                + QStringLiteral("- GL:\t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n-") + oursLine
                + QStringLiteral("-\t\t\t\tqix -root\t\t\t\t    \\n\\\n") + tail,
            str(kHead)
                    .replace(QStringLiteral("random"), QStringLiteral("one"))
                    .replace(QStringLiteral("selected:\t0"), QStringLiteral("selected:\t2"))
                + QStringLiteral("programs:\t\t\t\t\t\t\t\t      \\\n-\t\t\t\tmaze -root\t\t\t\t    \\n\\\n")
                + QStringLiteral("- GL:\t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n") + oursLine
                + QStringLiteral("-\t\t\t\tqix -root\t\t\t\t    \\n\\\n") + tail,
            2},
        // A hand-written file: no timeout, a timeout-like comment, a last mode without "\n" and
        // nothing after the list.
        {"hand-written, list at the end",
            QStringLiteral("! selected: 7\nmode: blank\nprograms: maze -root \\n\\\n  qix -root"),
            QStringLiteral(
                "! selected: 7\nmode: one\nselected:\t\t2\ntimeout:\t\t0:10:00\nprograms: maze -root \\n\\\n  "
                "qix -root \\n\\\n\t\t\t\t\"VLM ScreenSaver\" \"")
                + kOurs + QStringLiteral("\" -root \\n\n"),
            2},
        {"zero timeout", QStringLiteral("timeout: 0:00:00\nprograms:\\\n  maze -root \\n\\\n\n"),
            QStringLiteral("timeout: 0:10:00\nmode:\t\tone\nselected:\t\t1\nprograms:\\\n  maze -root \\n\\\n")
                + oursLine + QStringLiteral("\n"),
            1},
    };
}

TEST(ScreenSaverPrefs, MakesOursTheOneModeAndKeepsEveryOtherLine)
{
    for (const PrefsCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const QString after = P::selectProgram(c.before, kOurs);
        EXPECT_EQ(after.toStdString(), (c.after.isEmpty() ? c.before : c.after).toStdString());
        EXPECT_EQ(P::programIndex(after, kOurs), c.selected);
        EXPECT_EQ(P::value(after, QStringLiteral("selected")), QString::number(c.selected));
        EXPECT_EQ(P::value(after, QStringLiteral("mode")), QStringLiteral("one"));
        const QList<P::Program> list = P::programs(after);
        ASSERT_GT(list.size(), c.selected);
        EXPECT_TRUE(list[c.selected].enabled);
        EXPECT_EQ(list[c.selected].name, QStringLiteral("VLM ScreenSaver"));
        // Selecting again changes nothing.
        EXPECT_EQ(P::selectProgram(after, kOurs).toStdString(), after.toStdString());
    }
}

TEST(ScreenSaverPrefs, ReadsModesAsXScreenSaverCountsThem)
{
    const QString text
        = QStringLiteral("programs:\\\n-\tmaze -root \\n\\\n  GL: \"Super Q\" superquadrics -root \\n\\\n"
                         "\\n\\\n  xlock -nolock \\n\\\n\nmode: one\n");
    const QList<P::Program> list = P::programs(text);
    ASSERT_EQ(list.size(), 3); // an empty entry is no mode
    EXPECT_FALSE(list[0].enabled);
    EXPECT_EQ(list[0].command, QStringLiteral("maze -root"));
    EXPECT_TRUE(list[1].enabled);
    EXPECT_EQ(list[1].visual, QStringLiteral("GL"));
    EXPECT_EQ(list[1].name, QStringLiteral("Super Q"));
    EXPECT_EQ(list[1].command, QStringLiteral("superquadrics -root"));
    EXPECT_EQ(list[2].command, QStringLiteral("xlock -nolock"));
    // The key after the list is a key of its own, not part of the list.
    EXPECT_EQ(P::value(text, QStringLiteral("mode")), QStringLiteral("one"));
}

// Reset takes out exactly what selecting put in: our mode goes, the others and their lines stay.
TEST(ScreenSaverPrefs, ResetRemovesTheModeThatSelectingAdded)
{
    const QString before = str(kHead)
        + QStringLiteral("programs:\t\t\t\t\t\t\t\t      \\\n\t\t\t\tmaze -root\t\t\t\t    \\n\\\n")
        + QStringLiteral("-\t\t\t\tqix -root\t\t\t\t    \\n\\\n") + str(kTail);
    const QString selected = P::selectProgram(before, kOurs);
    ASSERT_EQ(P::programIndex(selected, kOurs), 2);
    QStringList removed;
    const QString reset = QString::fromUtf8(
        withoutOurPrograms(selected.toUtf8(), QStringLiteral("/home/u/.local/libexec/velumo"), &removed));
    EXPECT_EQ(removed, QStringList{kOurs});
    EXPECT_FALSE(P::programIndex(reset, kOurs));
    const QList<P::Program> left = P::programs(reset);
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].command, QStringLiteral("maze -root"));
    EXPECT_FALSE(left[1].enabled);
    EXPECT_EQ(P::value(reset, QStringLiteral("pointerHysteresis")), QStringLiteral("10"));
}

TEST(ScreenSaverPrefs, TimeValues)
{
    const std::pair<const char*, std::optional<int>> rows[] = {
        {"0:10:00", 600},
        {"1:00:05", 3605},
        {"05:30", 330},
        {"15", 900}, // minutes
        {"0:00:00", 0},
        {"-1", -60},
        {"ten", std::nullopt},
        {"1:2:3:4", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, seconds] : rows)
        EXPECT_EQ(P::timeSeconds(QString::fromLatin1(text)), seconds) << text;
}

} // namespace
} // namespace velumo
