#include "desktop/FileAssociations.h"
#include "desktop/Reset.h"
#include "desktop/SaverResetFiles.h"
#include "desktop/XdgFolders.h"
#include "tests/desktop/DesktopFixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace velumo {
namespace {

const QString kFolder = QStringLiteral("/home/u/.local/libexec/velumo");

struct XrcCase {
    const char* name;
    const char* before;
    const char* after; // nullptr: unchanged
    std::vector<const char*> removed;
};

class XScreenSaverEdits : public ::testing::TestWithParam<XrcCase> { };

TEST_P(XScreenSaverEdits, TakeOutOnlyOurProgramLines)
{
    const XrcCase& c = GetParam();
    QStringList removed;
    const QByteArray after = withoutOurPrograms(c.before, kFolder, &removed);
    EXPECT_EQ(after.toStdString(), c.after ? c.after : c.before);
    QStringList expected;
    for (const char* program : c.removed)
        expected << QString::fromLatin1(program);
    EXPECT_EQ(removed, expected);
}

INSTANTIATE_TEST_SUITE_P(Files, XScreenSaverEdits,
    ::testing::Values(XrcCase{"NoProgramsResource", "timeout:\t0:10:00\nmode:\t\tone\n", nullptr, {}},
        XrcCase{"NoneOfOurs",
            "mode:\t\tone\nselected:\t1\nprograms:\t\\\n\t\tmaze -root\t\\n\\\n-\t\tqix -root\t\\n\\\n\n"
            "pointerPollTime: 0:00:05\n",
            nullptr, {}},
        XrcCase{"OursSelected",
            "timeout:\t0:10:00\nmode:\t\tone\nselected:\t1\nprograms:\t\\\n\t\tmaze -root\t\\n\\\n"
            "\t\t\"Velumo\" /home/u/.local/libexec/velumo/velumo-saver -root\t\\n\\\n\t\tqix -root\t\\n\\\n\n"
            "pointerPollTime: 0:00:05\n",
            "timeout:\t0:10:00\nmode:\t\tblank\nselected:\t-1\nprograms:\t\t\t\t\t\t\t\t      \\\n"
            "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n\t\t\t\tqix -root\t\t\t\t    \\n\\\n\npointerPollTime: 0:00:05\n",
            {"/home/u/.local/libexec/velumo/velumo-saver"}},
        XrcCase{"AnotherSelectedAfterOursKeepsItsProgram",
            "mode:\t\tone\nselected:\t2\nprograms:\t\\\n-\tGL:\t/home/u/.local/libexec/velumo/velumo-saver "
            "-root\t\\n\\\n"
            "\t\tmaze -root\t\\n\\\n\t\tqix -root\t\\n\\\n\n",
            "mode:\t\tone\nselected:\t1\nprograms:\t\t\t\t\t\t\t\t      \\\n"
            "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n\t\t\t\tqix -root\t\t\t\t    \\n\\\n\n",
            {"/home/u/.local/libexec/velumo/velumo-saver"}},
        XrcCase{"AnotherSelectedBeforeOursAndRandomModeStay",
            "mode:\t\trandom\nselected:\t0\nprograms:\t\\\n\t\tmaze -root\t\\n\\\n"
            "\t\t\"Flash\" '/home/u/.local/libexec/velumo/VLM ScreenSaver.scr' -root\t\\n\\\n\n",
            "mode:\t\trandom\nselected:\t0\nprograms:\t\t\t\t\t\t\t\t      \\\n\t\t\t\tmaze -root\t\t\t\t    \\n\\\n\n",
            {"/home/u/.local/libexec/velumo/VLM ScreenSaver.scr"}}),
    [](const auto& info) { return std::string(info.param.name); });

class ResetTest : public ::testing::Test {
protected:
    QString temp() const { return m_home.path(QStringLiteral("temp/")); }

    void writeEveryArtefact()
    {
        FileAssociations links(m_home.path(QStringLiteral("bin/velumo")));
        ASSERT_TRUE(links.RegisterSwf().ok());
        ASSERT_TRUE(links.RegisterFlv().ok());
        ASSERT_TRUE(links.RegisterPlt().ok());
        m_home.write(QStringLiteral(".config/QNVLM/QNSCR.ini"), "[QNSCR]\nMovie=/m.swf\nAlways=1\n");
        const QString program = XdgFolders::programFolder() + QStringLiteral("/velumo-saver");
        m_home.write(QStringLiteral(".local/libexec/velumo/velumo-saver"), "#!/bin/sh\n", 0755);
        m_home.write(QStringLiteral(".local/libexec/velumo/VLM ScreenSaver.scr"), "#!/bin/sh\n", 0755);
        // One line with the full path, one with $HOME: both start our program.
        m_home.write(QStringLiteral(".xscreensaver"),
            "mode:\t\tone\nselected:\t1\nprograms:\t\\\n\t\tmaze -root\t\\n\\\n\t\t" + program.toUtf8()
                + " -root\t\\n\\\n-\t\t$HOME/.local/libexec/velumo/VLM\\ ScreenSaver.scr -root\t\\n\\\n\n");
        for (const QString& name : resetTempFileNames() + QStringList{QStringLiteral("flv.swf")})
            m_home.write(QStringLiteral("temp/") + name, "x");
        m_home.write(QStringLiteral("app/VLM.ini"), "[FrmCfg]\nAutoSize=0\n");
    }

    test::PrivateHome m_home;
};

TEST_F(ResetTest, EveryArtefactGoesButTheSettingsAndThePlayerMovie)
{
    writeEveryArtefact();
    FileAssociations links(m_home.path(QStringLiteral("bin/velumo")));
    SaverResetFiles saver;
    ResetDesktop(links, saver, temp());

    for (const LinkedType type : {LinkedType::Swf, LinkedType::Flv, LinkedType::Plt}) {
        EXPECT_FALSE(links.isRegistered(type));
        EXPECT_FALSE(QFile::exists(FileAssociations::desktopEntryPath(type)));
        EXPECT_FALSE(QFile::exists(FileAssociations::mimePackagePath(type)));
    }
    // It held nothing but our defaults.
    EXPECT_FALSE(m_home.exists(QStringLiteral(".config/mimeapps.list")));
    EXPECT_FALSE(m_home.exists(QStringLiteral(".config/QNVLM")));
    EXPECT_FALSE(m_home.exists(QStringLiteral(".local/libexec/velumo")));
    EXPECT_EQ(*m_home.read(QStringLiteral(".xscreensaver")),
        "mode:\t\tblank\nselected:\t-1\nprograms:\t\t\t\t\t\t\t\t      \\\n\t\t\t\tmaze -root\t\t\t\t    \\n\\\n\n");
    EXPECT_EQ(QDir(temp()).entryList(QDir::Files), QStringList{QStringLiteral("flv.swf")});
    EXPECT_EQ(*m_home.read(QStringLiteral("app/VLM.ini")), "[FrmCfg]\nAutoSize=0\n");
}

TEST_F(ResetTest, AnotherScreenSaverAndForeignFilesStay)
{
    const QByteArray xrc = "mode:\t\tone\nselected:\t0\nprograms:\t\\\n\t\tmaze -root\t\\n\\\n\n";
    m_home.write(QStringLiteral(".xscreensaver"), xrc);
    m_home.write(QStringLiteral(".local/libexec/velumo/other-tool"), "x");
    m_home.write(QStringLiteral(".config/QNVLM/notes.txt"), "x");
    FileAssociations links(m_home.path(QStringLiteral("bin/velumo")));
    SaverResetFiles saver;
    ResetDesktop(links, saver, temp());
    EXPECT_EQ(*m_home.read(QStringLiteral(".xscreensaver")), xrc);
    EXPECT_TRUE(m_home.exists(QStringLiteral(".local/libexec/velumo/other-tool")));
    EXPECT_TRUE(m_home.exists(QStringLiteral(".config/QNVLM/notes.txt")));
}

TEST_F(ResetTest, NothingThereIsNothingDoneAndASecondResetFindsNothing)
{
    FileAssociations links(m_home.path(QStringLiteral("bin/velumo")));
    SaverResetFiles saver;
    ResetDesktop(links, saver, temp());
    // Nothing was created on the way.
    EXPECT_EQ(QDir(m_home.home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    writeEveryArtefact();
    ResetDesktop(links, saver, temp());
    const QByteArray xrc = *m_home.read(QStringLiteral(".xscreensaver"));
    ResetDesktop(links, saver, temp());
    EXPECT_EQ(*m_home.read(QStringLiteral(".xscreensaver")), xrc);
    EXPECT_EQ(QDir(temp()).entryList(QDir::Files), QStringList{QStringLiteral("flv.swf")});
}

} // namespace
} // namespace velumo
