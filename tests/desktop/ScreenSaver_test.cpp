// Installing, testing, removing and selecting the screen saver in a private folder, with the
// Scr.dll this build packs.
#include "desktop/ScreenSaver.h"
#include "desktop/ScreenSaverBuild.h"
#include "desktop/ScreenSaverPrefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velumo {
namespace {

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class ScreenSaverTest : public ::testing::Test {
protected:
    ScreenSaverTest()
    {
        m_paths.applicationFolder = m_dir.path() + QStringLiteral("/app/");
        m_paths.programFolder = m_dir.path() + QStringLiteral("/home/.local/libexec/velumo/");
        m_paths.settingsFile = m_dir.path() + QStringLiteral("/home/.config/QNVLM/QNSCR.ini");
        m_paths.prefsFile = m_dir.path() + QStringLiteral("/home/.xscreensaver");
        QDir().mkpath(m_paths.applicationFolder);
    }

    void shipScrDll()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELUMO_BINARY_DIR "/player/Scr.dll"), m_paths.packedProgram()));
    }

    QTemporaryDir m_dir;
    ScreenSaverPaths m_paths;
};

TEST_F(ScreenSaverTest, InstallsTheProgramThatScrDllHolds)
{
    ScreenSaver scr(m_paths, screenSaverProgramLength());
    EXPECT_FALSE(scr.IsScreenSaverInstalled());
    shipScrDll();
    ASSERT_TRUE(scr.InstallScreenSaver().ok());
    EXPECT_TRUE(scr.IsScreenSaverInstalled());
    const QFileInfo installed(m_paths.installedProgram());
    EXPECT_EQ(installed.fileName(), QStringLiteral("VLM ScreenSaver.scr"));
    EXPECT_TRUE(installed.isExecutable());
    // The very program the build made.
    EXPECT_EQ(read(m_paths.installedProgram()),
        read(QStringLiteral(VELUMO_BINARY_DIR "/screensaver/main/velumo-screensaver")));
    EXPECT_EQ(std::uint64_t(installed.size()), screenSaverProgramLength());
}

TEST_F(ScreenSaverTest, OnlyTheExactLengthCountsAsInstalled)
{
    ScreenSaver scr(m_paths, screenSaverProgramLength());
    write(m_paths.installedProgram(), QByteArray("an older screen saver"));
    EXPECT_FALSE(scr.IsScreenSaverInstalled());
    shipScrDll();
    ASSERT_TRUE(scr.InstallScreenSaver().ok()); // overwrites it
    EXPECT_TRUE(scr.IsScreenSaverInstalled());
    ScreenSaver otherBuild(m_paths, screenSaverProgramLength() + 1);
    EXPECT_FALSE(otherBuild.IsScreenSaverInstalled());
}

TEST_F(ScreenSaverTest, InstallingWithoutScrDllFailsAndWritesNothing)
{
    ScreenSaver scr(m_paths, screenSaverProgramLength());
    const Status installed = scr.InstallScreenSaver();
    ASSERT_FALSE(installed.ok());
    EXPECT_EQ(installed.error().kind, ErrorKind::NotFound);
    EXPECT_FALSE(QFileInfo::exists(m_paths.programFolder));
}

TEST_F(ScreenSaverTest, ADamagedScrDllLeavesNoProgram)
{
    ScreenSaver scr(m_paths, screenSaverProgramLength());
    QByteArray packed = read(QStringLiteral(VELUMO_BINARY_DIR "/player/Scr.dll"));
    ASSERT_GT(packed.size(), 100);
    write(m_paths.packedProgram(), packed.left(packed.size() / 2));
    EXPECT_FALSE(scr.InstallScreenSaver().ok());
    EXPECT_FALSE(QFileInfo::exists(m_paths.installedProgram()));
}

TEST_F(ScreenSaverTest, UninstallingDeletesTheProgramAndKeepsTheSettings)
{
    ScreenSaver scr(m_paths, screenSaverProgramLength());
    shipScrDll();
    ASSERT_TRUE(scr.InstallScreenSaver().ok());
    ASSERT_TRUE(scr.settings().writeValues(QStringLiteral("/m/a.swf"), false, false, 0x123456).ok());
    ASSERT_TRUE(scr.UninstallScreenSaver().ok());
    EXPECT_FALSE(QFileInfo::exists(m_paths.installedProgram()));
    EXPECT_FALSE(scr.IsScreenSaverInstalled());
    EXPECT_TRUE(scr.UninstallScreenSaver().ok()); // nothing left to delete
    const platform::ScreenSaverConfig config = scr.settings().read();
    EXPECT_EQ(config.movie, QStringLiteral("/m/a.swf"));
    EXPECT_EQ(config.tColor, 0x123456);
}

TEST_F(ScreenSaverTest, MakingItCurrentSelectsItAndWritesOnlyTheMovie)
{
    ScreenSaver scr(m_paths, screenSaverProgramLength());
    ASSERT_TRUE(scr.settings().writeValues(QStringLiteral("/old.swf"), false, false, 0x00FF00).ok());
    write(m_paths.prefsFile,
        "timeout:\t0:00:00\nmode:\t\trandom\nselected:\t0\nprograms:\t\\\n\t\tmaze -root \\n\\\n\n"
        "lock:\t\tTrue\n");
    QFile::setPermissions(m_paths.prefsFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    ASSERT_TRUE(scr.SetCurrentScreenSaver(QStringLiteral("/movies/我的 影片.swf")).ok());
    const QString prefs = QString::fromUtf8(read(m_paths.prefsFile));
    EXPECT_EQ(ScreenSaverPrefs::programIndex(prefs, m_paths.installedProgram()), 1);
    EXPECT_EQ(ScreenSaverPrefs::value(prefs, QStringLiteral("selected")), QStringLiteral("1"));
    EXPECT_EQ(ScreenSaverPrefs::value(prefs, QStringLiteral("mode")), QStringLiteral("one"));
    EXPECT_EQ(ScreenSaverPrefs::value(prefs, QStringLiteral("timeout")), QStringLiteral("0:10:00"));
    EXPECT_EQ(ScreenSaverPrefs::value(prefs, QStringLiteral("lock")), QStringLiteral("True"));
    // The user's file keeps its mode bits.
    EXPECT_FALSE(QFile::permissions(m_paths.prefsFile) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));

    const platform::ScreenSaverConfig config = scr.settings().read();
    EXPECT_EQ(config.movie, QStringLiteral("/movies/我的 影片.swf"));
    EXPECT_EQ(config.always, QStringLiteral("0"));
    EXPECT_EQ(config.backColor, QStringLiteral("1"));
    EXPECT_EQ(config.tColor, 0x00FF00);
}

TEST_F(ScreenSaverTest, APrefsFileBehindALinkIsReplacedWhereItLies)
{
    ScreenSaver scr(m_paths, screenSaverProgramLength());
    const QString kept = m_dir.path() + QStringLiteral("/dotfiles/xscreensaver");
    write(kept, "mode:\t\toff\n");
    QDir().mkpath(QFileInfo(m_paths.prefsFile).absolutePath());
    ASSERT_TRUE(QFile::link(kept, m_paths.prefsFile));
    ASSERT_TRUE(scr.SetCurrentScreenSaver(QStringLiteral("/a.swf")).ok());
    EXPECT_TRUE(QFileInfo(m_paths.prefsFile).isSymLink());
    EXPECT_EQ(ScreenSaverPrefs::value(QString::fromUtf8(read(kept)), QStringLiteral("mode")), QStringLiteral("one"));
}

TEST(ScreenSaverSettings, ReadsTheValuesAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/QNVLM/QNSCR.ini");
    platform::ScreenSaverSettings settings(path);
    platform::ScreenSaverConfig none = settings.read();
    EXPECT_FALSE(none.movie || none.always || none.backColor || none.tColor);
    EXPECT_TRUE(none.autoPlay()); // missing counts as on
    EXPECT_FALSE(none.customBackground());

    struct Row {
        const char* file;
        std::optional<QString> movie, always, backColor;
        std::optional<int> tColor;
        bool autoPlay, custom;
    };
    const Row rows[] = {
        {"[QNSCR]\nMovie=/a b/c.swf\nAlways=0\nBackColor=1\nTColor=255\n", QStringLiteral("/a b/c.swf"),
            QStringLiteral("0"), QStringLiteral("1"), 255, false, true},
        {"[QNSCR]\nTColor=0x00FF00\nAlways=yes\n", std::nullopt, QStringLiteral("yes"), std::nullopt, 0x00FF00, true,
            false},
        {"[qnscr]\nTColor=green\nBackColor=2\n", std::nullopt, std::nullopt, QStringLiteral("2"), std::nullopt, true,
            false},
        {"[Other]\nMovie=/x.swf\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        write(path, row.file);
        const platform::ScreenSaverConfig config = settings.read();
        EXPECT_EQ(config.movie, row.movie);
        EXPECT_EQ(config.always, row.always);
        EXPECT_EQ(config.backColor, row.backColor);
        EXPECT_EQ(config.tColor, row.tColor);
        EXPECT_EQ(config.autoPlay(), row.autoPlay);
        EXPECT_EQ(config.customBackground(), row.custom);
    }

    // Only the movie changes; TColor is written only with a custom background.
    ASSERT_TRUE(settings.writeValues(QStringLiteral("/m.swf"), true, true, std::nullopt).ok());
    ASSERT_TRUE(settings.writeMovie(QStringLiteral("/n.swf")).ok());
    const platform::ScreenSaverConfig written = settings.read();
    EXPECT_EQ(written.movie, QStringLiteral("/n.swf"));
    EXPECT_EQ(written.always, QStringLiteral("1"));
    EXPECT_EQ(written.backColor, QStringLiteral("0"));
    EXPECT_FALSE(written.tColor);
}

} // namespace
} // namespace velumo
