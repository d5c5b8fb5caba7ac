#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <unistd.h>

namespace velumo::platform {
namespace {

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AtomicFileTest, ReplacesTheFileAndKeepsItsMode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VLM.ini"));
    ASSERT_TRUE(writeFileAtomically(path, "first\n").ok());
    ::chmod(QFile::encodeName(path).constData(), 0640);
    ASSERT_TRUE(writeFileAtomically(path, "second\n").ok());
    EXPECT_EQ(read(path), QByteArray("second\n"));
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("VLM.ini")});
}

// A write that fails half-way (here the file-size limit, which holds even for root) leaves the
// old contents and no temporary file behind.
TEST(AtomicFileTest, FailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VLM.ini"));
    const QByteArray old = "[FrmCfg]\nAutoSize=1\n";
    ASSERT_TRUE(writeFileAtomically(path, old).ok());

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Status status = writeFileAtomically(path, QByteArray(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().kind, ErrorKind::Io);
    EXPECT_EQ(read(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("VLM.ini")});
}

TEST(AtomicFileTest, MissingFolderIsAnError)
{
    QTemporaryDir dir;
    EXPECT_FALSE(writeFileAtomically(dir.filePath(QStringLiteral("no/such/VLM.ini")), "x").ok());
}

// A settings or list file the user linked elsewhere keeps being a link: the write goes to the
// link's target, renamed in the target's folder. An output written with Links::Replace puts a
// file in place of the link and leaves the link's target alone.
TEST(AtomicFileTest, OwnLinksAreFollowedOnlyWhenAsked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString real = dir.filePath(QStringLiteral("elsewhere/real.plt"));
    ASSERT_TRUE(writeFileAtomically(real, "old\r\n").ok());
    const QString link = dir.filePath(QStringLiteral("fav.plt"));
    const QString chained = dir.filePath(QStringLiteral("mlst.plt"));
    ASSERT_EQ(::symlink("elsewhere/real.plt", QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::symlink("fav.plt", QFile::encodeName(chained).constData()), 0);

    ASSERT_TRUE(writeFileAtomically(chained, "new\r\n", AtomicFile::Links::FollowOwn).ok());
    EXPECT_EQ(read(real), QByteArray("new\r\n"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(chained).isSymLink());
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("elsewhere"))).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("real.plt")});

    ASSERT_TRUE(writeFileAtomically(link, "replaced\r\n").ok());
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(read(link), QByteArray("replaced\r\n"));
    EXPECT_EQ(read(real), QByteArray("new\r\n"));
}

// Temporary files of killed runs go with the next write to the folder; one a running write
// holds stays, and so do files that only look alike.
TEST(AtomicFileTest, StalePartsAreRemovedButNotOnesInUse)
{
    QTemporaryDir dir;
    const auto folder = std::filesystem::path(QFile::encodeName(dir.path()).toStdString());
    const QStringList names{QStringLiteral(".VLM.ini.01234567.part"), QStringLiteral(".mlst.plt.89abcdef.part"),
        QStringLiteral(".movie.swf.0000000g.part"), QStringLiteral("movie.part"), QStringLiteral("keep.01234567.part")};
    // Left an hour ago by killed runs.
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
        file.flush(); // before the time is set, or the buffered write would set it anew
        ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    }
    // One just made by a write that has not locked it yet.
    const QString fresh = QStringLiteral(".fresh.swf.76543210.part");
    QFile freshFile(dir.filePath(fresh));
    ASSERT_TRUE(freshFile.open(QIODevice::WriteOnly));
    freshFile.close();
    Result<AtomicFile> running = AtomicFile::create(folder / "other.swf");
    ASSERT_TRUE(running.ok());

    ASSERT_TRUE(writeFileAtomically(dir.filePath(QStringLiteral("VLM.ini")), "x").ok());
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(left.contains(names[0]));
    EXPECT_FALSE(left.contains(names[1]));
    for (int i = 2; i < names.size(); ++i)
        EXPECT_TRUE(left.contains(names[i])) << names[i].toStdString();
    EXPECT_TRUE(left.contains(fresh));
    // The running write's own temporary file is still there and still commits.
    EXPECT_EQ(left.filter(QStringLiteral(".other.swf.")).size(), 1);
    ASSERT_TRUE(running.value().stream().write(Bytes(reinterpret_cast<const std::uint8_t*>("FWS"), 3)).ok());
    EXPECT_TRUE(running.value().commit().ok());
    EXPECT_EQ(read(dir.filePath(QStringLiteral("other.swf"))), QByteArray("FWS"));
}

} // namespace
} // namespace velumo::platform
