#include "platform/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace velumo::platform {
namespace {

mode_t modeOf(const QString& path)
{
    struct stat info { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 07777;
}

class PrivateTempFolderTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(PrivateTempFolderTest, CreatesAFolderOnlyTheUserCanEnter)
{
    ASSERT_TRUE(PrivateTempFolder::ensurePrivateFolder(path("new") + QLatin1Char('/')).ok());
    EXPECT_EQ(modeOf(path("new")), 0700u);
    // Asking again for the same folder is fine.
    EXPECT_TRUE(PrivateTempFolder::ensurePrivateFolder(path("new")).ok());
}

TEST_F(PrivateTempFolderTest, TakesGroupAndOtherAccessAwayFromAnOwnFolder)
{
    ASSERT_TRUE(QDir().mkpath(path("open")));
    ::chmod(QFile::encodeName(path("open")).constData(), 0777);
    ASSERT_TRUE(PrivateTempFolder::ensurePrivateFolder(path("open")).ok());
    EXPECT_EQ(modeOf(path("open")), 0700u);
}

TEST_F(PrivateTempFolderTest, RefusesLinksFilesAndOtherUsersFolders)
{
    ASSERT_TRUE(QDir().mkpath(path("target")));
    ASSERT_TRUE(QFile::link(path("target"), path("link")));
    const Status link = PrivateTempFolder::ensurePrivateFolder(path("link"));
    ASSERT_FALSE(link.ok());
    EXPECT_NE(link.error().message.find("symbolic link"), std::string::npos);

    QFile file(path("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(PrivateTempFolder::ensurePrivateFolder(path("file")).ok());

    ASSERT_TRUE(QDir().mkpath(path("foreign")));
    if (::chown(QFile::encodeName(path("foreign")).constData(), ::geteuid() + 1000, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "only root can hand a folder to another user";
    const Status foreign = PrivateTempFolder::ensurePrivateFolder(path("foreign"));
    ASSERT_FALSE(foreign.ok());
    EXPECT_NE(foreign.error().message.find("another user"), std::string::npos);
}

TEST_F(PrivateTempFolderTest, LivesInTheRuntimeFolderOrHasTheUserIdInItsName)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    EXPECT_EQ(PrivateTempFolder::candidatePath(), m_dir.path() + QStringLiteral("/velumo/"));
    const Result<QString> made = PrivateTempFolder::ensure();
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(modeOf(made.value()), 0700u);

    qputenv("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_TRUE(PrivateTempFolder::candidatePath().endsWith(QStringLiteral("/velumo-%1/").arg(::geteuid())));
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

// When the fixed name is taken, the folder gets an unpredictable name; later calls (and a second
// instance) find the same folder again. Folders that are not private, or links, are passed by.
TEST_F(PrivateTempFolderTest, ATakenNameGivesAnUnpredictableFolderFoundAgain)
{
    const QString prefix = QStringLiteral("velumo-%1-").arg(::geteuid());
    ASSERT_TRUE(QDir().mkpath(path("elsewhere")));
    ASSERT_TRUE(QFile::link(path("elsewhere"), m_dir.filePath(prefix + "aaaaaa")));
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(prefix + "bbbbbb")));
    ::chmod(QFile::encodeName(m_dir.filePath(prefix + "bbbbbb")).constData(), 0755);

    const Result<QString> made = PrivateTempFolder::ensureUnpredictable(m_dir.path());
    ASSERT_TRUE(made.ok()) << made.error().message;
    EXPECT_TRUE(made.value().startsWith(m_dir.filePath(prefix))) << made.value().toStdString();
    EXPECT_NE(made.value(), m_dir.filePath(prefix + "aaaaaa/"));
    EXPECT_NE(made.value(), m_dir.filePath(prefix + "bbbbbb/"));
    EXPECT_EQ(modeOf(made.value()), 0700u);
    const Result<QString> again = PrivateTempFolder::ensureUnpredictable(m_dir.path());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value(), made.value());
}

} // namespace
} // namespace velumo::platform
