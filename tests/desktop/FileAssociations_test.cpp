#include "desktop/FileAssociations.h"
#include "desktop/MimeAppsList.h"
#include "tests/desktop/DesktopFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace velumo {
namespace {

constexpr LinkedType kAll[] = {LinkedType::Swf, LinkedType::Flv, LinkedType::Plt};

class FileAssociationsTest : public ::testing::Test {
protected:
    // What `xdg-mime query default` answers in the private home.
    QString queryDefault(const char* mimeType) const
    {
        QProcessEnvironment environment = m_home.environment();
        // A desktop xdg-mime does not know, so it reads mimeapps.list itself.
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic"));
        environment.remove(QStringLiteral("DESKTOP_SESSION"));
        environment.remove(QStringLiteral("KDE_FULL_SESSION"));
        const ToolRun run
            = ToolRunner(environment)
                  .run(QStringLiteral("xdg-mime"),
                      {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(mimeType)});
        return QString::fromUtf8(run.output).trimmed();
    }

    test::PrivateHome m_home;
    QString m_program = m_home.path(QStringLiteral("bin/velumo"));
};

TEST_F(FileAssociationsTest, RegisteredTypesAreTheDefaultsThatXdgMimeReports)
{
    if (ToolRunner().find(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed (Debian package xdg-utils)";
    FileAssociations links(m_program);
    for (const LinkedType type : kAll)
        EXPECT_FALSE(links.isRegistered(type));
    ASSERT_TRUE(links.RegisterSwf().ok());
    ASSERT_TRUE(links.RegisterFlv().ok());
    ASSERT_TRUE(links.RegisterPlt().ok());
    EXPECT_TRUE(links.IsSwfRegistered());
    EXPECT_TRUE(links.IsFlvRegistered());
    EXPECT_TRUE(links.IsPltRegistered());
    EXPECT_EQ(queryDefault("application/x-shockwave-flash"), QStringLiteral("QNVLM.desktop"));
    EXPECT_EQ(queryDefault("video/x-flv"), QStringLiteral("VLMFLV.desktop"));
    EXPECT_EQ(queryDefault("application/x-velumo-playlist"), QStringLiteral("VLMLst.desktop"));

    links.UnregisterFlv();
    EXPECT_FALSE(links.IsFlvRegistered());
    EXPECT_TRUE(links.IsSwfRegistered());
    // Whatever else the system offers for the type, it is not the entry that is gone.
    EXPECT_NE(queryDefault("video/x-flv"), QStringLiteral("VLMFLV.desktop"));
    EXPECT_FALSE(m_home.exists(QStringLiteral(".local/share/applications/VLMFLV.desktop")));
    EXPECT_FALSE(m_home.exists(QStringLiteral(".local/share/mime/packages/VLMFLV.xml")));
}

TEST_F(FileAssociationsTest, EntriesCarryTheTypesNamesVerbsAndIcons)
{
    FileAssociations links(m_program);
    ASSERT_TRUE(links.RegisterPlt().ok());
    const QByteArray entry = *m_home.read(QStringLiteral(".local/share/applications/VLMLst.desktop"));
    EXPECT_EQ(entry,
        "[Desktop Entry]\nType=Application\nVersion=1.0\nName=加载到VLM\nComment=VLM播放列表\nExec="
            + m_program.toUtf8()
            + " %f\nIcon=velumo-plt\nMimeType=application/x-velumo-playlist;\nNoDisplay=true\nTerminal=false\n");
    const QByteArray package = *m_home.read(QStringLiteral(".local/share/mime/packages/VLMLst.xml"));
    EXPECT_TRUE(package.contains("<mime-type type=\"application/x-velumo-playlist\">"));
    EXPECT_TRUE(package.contains("<glob pattern=\"*.plt\"/>"));
    EXPECT_TRUE(package.contains("<comment>VLM播放列表</comment>"));
    EXPECT_TRUE(package.contains("<sub-class-of type=\"text/plain\"/>"));

    const std::pair<LinkedType, const char*> verbs[] = {{LinkedType::Swf, "Name=用VLM打开\nComment=Flash 影片\n"},
        {LinkedType::Flv, "Name=用VLM打开\nComment=FlashVideo\n"}};
    for (const auto& [type, text] : verbs)
        EXPECT_TRUE(links.desktopEntryText(type).contains(text));

    // The desktop's own checker accepts the entries, and its cache tools took them in.
    const QString validate = ToolRunner().find(QStringLiteral("desktop-file-validate"));
    if (!validate.isEmpty()) {
        const ToolRun checked = ToolRunner().run(validate, {FileAssociations::desktopEntryPath(LinkedType::Plt)});
        EXPECT_TRUE(checked.succeeded()) << checked.output.toStdString() << checked.errors.toStdString();
    }
    if (!ToolRunner().find(QStringLiteral("update-mime-database")).isEmpty()) {
        const std::optional<QByteArray> globs = m_home.read(QStringLiteral(".local/share/mime/globs2"));
        ASSERT_TRUE(globs.has_value());
        EXPECT_TRUE(globs->contains("application/x-velumo-playlist:*.plt"));
    }
}

TEST_F(FileAssociationsTest, AMovedProgramOrAnotherDefaultTestsFalse)
{
    ASSERT_TRUE(FileAssociations(m_program).RegisterSwf().ok());
    EXPECT_TRUE(FileAssociations(m_program).IsSwfRegistered());
    EXPECT_FALSE(FileAssociations(m_home.path(QStringLiteral("elsewhere/velumo"))).IsSwfRegistered());

    // Another program made itself the default afterwards.
    MimeAppsList list = MimeAppsList::parse(*m_home.read(QStringLiteral(".config/mimeapps.list")));
    list.putFirst(QStringLiteral("Default Applications"), QStringLiteral("application/x-shockwave-flash"),
        QStringLiteral("other.desktop"));
    m_home.write(QStringLiteral(".config/mimeapps.list"), list.text());
    EXPECT_FALSE(FileAssociations(m_program).IsSwfRegistered());

    // An edited entry is no longer exactly ours.
    ASSERT_TRUE(FileAssociations(m_program).RegisterSwf().ok());
    EXPECT_TRUE(FileAssociations(m_program).IsSwfRegistered());
    m_home.write(QStringLiteral(".local/share/applications/QNVLM.desktop"),
        FileAssociations(m_program).desktopEntryText(LinkedType::Swf) + "X-Extra=1\n");
    EXPECT_FALSE(FileAssociations(m_program).IsSwfRegistered());
}

TEST_F(FileAssociationsTest, RegisteringTwiceChangesNothingAndOtherLinesStay)
{
    const QByteArray before
        = "# mine\n[Default Applications]\ntext/plain=gedit.desktop\n"
          "application/x-shockwave-flash=other.desktop;\n\n[Added Associations]\n"
          "image/png=viewer.desktop;\n[Removed Associations]\napplication/x-shockwave-flash=QNVLM.desktop;\n";
    m_home.write(QStringLiteral(".config/mimeapps.list"), before);
    FileAssociations links(m_program);
    ASSERT_TRUE(links.RegisterSwf().ok());
    const QByteArray once = *m_home.read(QStringLiteral(".config/mimeapps.list"));
    const QByteArray entry = *m_home.read(QStringLiteral(".local/share/applications/QNVLM.desktop"));
    ASSERT_TRUE(links.RegisterSwf().ok());
    EXPECT_EQ(*m_home.read(QStringLiteral(".config/mimeapps.list")), once);
    EXPECT_EQ(*m_home.read(QStringLiteral(".local/share/applications/QNVLM.desktop")), entry);
    EXPECT_EQ(once,
        "# mine\n[Default Applications]\ntext/plain=gedit.desktop\n"
        "application/x-shockwave-flash=QNVLM.desktop;other.desktop;\n\n[Added Associations]\n"
        "image/png=viewer.desktop;\napplication/x-shockwave-flash=QNVLM.desktop;\n");

    // Unregistering takes only our part away: the other program is the default again.
    links.UnregisterSwf();
    EXPECT_EQ(*m_home.read(QStringLiteral(".config/mimeapps.list")),
        "# mine\n[Default Applications]\ntext/plain=gedit.desktop\n"
        "application/x-shockwave-flash=other.desktop;\n\n[Added Associations]\nimage/png=viewer.desktop;\n");
    // Unregistering what is not there leaves every file alone.
    const QByteArray after = *m_home.read(QStringLiteral(".config/mimeapps.list"));
    links.UnregisterSwf();
    links.UnregisterPlt();
    EXPECT_EQ(*m_home.read(QStringLiteral(".config/mimeapps.list")), after);
}

TEST_F(FileAssociationsTest, RegisteringWhereNothingCanBeWrittenFails)
{
    // The data folder is a file: no entry can go below it.
    m_home.write(QStringLiteral(".local/share"), "not a folder");
    FileAssociations links(m_program);
    EXPECT_FALSE(links.RegisterSwf().ok());
    EXPECT_FALSE(links.IsSwfRegistered());
    links.UnregisterSwf();
}

struct ExecCase {
    const char* program;
    const char* exec;
};

class DesktopExec : public ::testing::TestWithParam<ExecCase> { };

TEST_P(DesktopExec, QuotesAndEscapesAsTheEntryRulesAsk)
{
    EXPECT_EQ(desktopExecValue(QString::fromUtf8(GetParam().program)).toStdString(), GetParam().exec);
}

INSTANTIATE_TEST_SUITE_P(Programs, DesktopExec,
    ::testing::Values(ExecCase{"/usr/bin/velumo", "/usr/bin/velumo %f"},
        ExecCase{"/opt/my player/velumo", "\"/opt/my player/velumo\" %f"},
        ExecCase{"/opt/a$b/velumo", "\"/opt/a\\\\$b/velumo\" %f"},
        ExecCase{"/opt/a\"b/velumo", "\"/opt/a\\\\\"b/velumo\" %f"},
        ExecCase{"/opt/100%/velumo", "/opt/100%%/velumo %f"}, ExecCase{"/opt/播放器/velumo", "/opt/播放器/velumo %f"}));

struct MimeAppsCase {
    const char* name;
    const char* before;
    const char* key;
    const char* id;
    bool first; // putFirst, else remove
    const char* after;
};

class MimeAppsEdits : public ::testing::TestWithParam<MimeAppsCase> { };

TEST_P(MimeAppsEdits, ChangeOnlyTheirKey)
{
    const MimeAppsCase& c = GetParam();
    MimeAppsList list = MimeAppsList::parse(c.before);
    if (c.first)
        list.putFirst(QStringLiteral("Default Applications"), QString::fromLatin1(c.key), QString::fromLatin1(c.id));
    else
        list.remove(QStringLiteral("Default Applications"), QString::fromLatin1(c.key), QString::fromLatin1(c.id));
    EXPECT_EQ(list.text().toStdString(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Lists, MimeAppsEdits,
    ::testing::Values(
        MimeAppsCase{"EmptyFile", "", "a/b", "x.desktop", true, "[Default Applications]\na/b=x.desktop;\n"},
        MimeAppsCase{"OtherSectionFirst", "[Added Associations]\na/b=y.desktop;\n", "a/b", "x.desktop", true,
            "[Added Associations]\na/b=y.desktop;\n\n[Default Applications]\na/b=x.desktop;\n"},
        MimeAppsCase{"AfterTheLastKeyOfTheSection", "[Default Applications]\nc/d=z\n\n[Other]\nk=v\n", "a/b",
            "x.desktop", true, "[Default Applications]\nc/d=z\na/b=x.desktop;\n\n[Other]\nk=v\n"},
        MimeAppsCase{"MovedToTheFront", "[Default Applications]\na/b=y.desktop;x.desktop\n", "a/b", "x.desktop", true,
            "[Default Applications]\na/b=x.desktop;y.desktop;\n"},
        MimeAppsCase{"RemovedLastTakesTheKey", "[Default Applications]\na/b=x.desktop;\nc/d=z;\n", "a/b", "x.desktop",
            false, "[Default Applications]\nc/d=z;\n"},
        MimeAppsCase{"RemovedLastOfTheSectionTakesTheSection",
            "[Added Associations]\na/b=y;\n\n[Default Applications]\na/b=x.desktop;\n", "a/b", "x.desktop", false,
            "[Added Associations]\na/b=y;\n"},
        MimeAppsCase{"SameKeyElsewhereStays", "[Other]\na/b=x.desktop;\n[Default Applications]\na/b=x.desktop;y;\n",
            "a/b", "x.desktop", false, "[Other]\na/b=x.desktop;\n[Default Applications]\na/b=y;\n"},
        MimeAppsCase{"CommentsStay", "# a/b=x.desktop\n[Default Applications]\n# keep\n", "a/b", "x.desktop", false,
            "# a/b=x.desktop\n[Default Applications]\n# keep\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velumo
