#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velumo::platform {
namespace {

class TrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedData = qgetenv("XDG_DATA_HOME");
        m_savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", m_savedData);
        qputenv("HOME", m_savedHome);
        if (m_savedData.isNull())
            qunsetenv("XDG_DATA_HOME");
    }
    QString dataHome() const { return m_home.path() + QStringLiteral("/.local/share"); }
    QString makeFile(const QString& name)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("movie");
        return path;
    }
    QTemporaryDir m_home;
    QTemporaryDir m_files;
    QByteArray m_savedData;
    QByteArray m_savedHome;
};

// The data folder does not exist yet: the file must still end up in the trash, not beside it.
TEST_F(TrashTest, MovesIntoTheUsersTrashEvenWithoutADataFolder)
{
    ASSERT_FALSE(QFileInfo::exists(dataHome()));
    const QString path = makeFile(QStringLiteral("影片.swf"));
    ASSERT_TRUE(moveToTrash(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(dataHome() + QStringLiteral("/Trash/files/影片.swf")));
    EXPECT_TRUE(QFileInfo::exists(dataHome() + QStringLiteral("/Trash/info/影片.swf.trashinfo")));
    EXPECT_TRUE(QDir(m_files.path()).isEmpty());
}

TEST_F(TrashTest, MissingFileOrUnusableTrashFails)
{
    EXPECT_FALSE(moveToTrash(m_files.filePath(QStringLiteral("gone.swf"))));

    // A plain file where the data folder should be: nothing can be trashed.
    QFile blocker(m_home.path() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName() + QStringLiteral("/share")));
    const QString path = makeFile(QStringLiteral("a.swf"));
    EXPECT_FALSE(moveToTrash(path));
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace
} // namespace velumo::platform
