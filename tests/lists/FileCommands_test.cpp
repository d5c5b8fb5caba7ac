#include "lists/FileCommands.h"
#include "lists/FilePropertiesFrm.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velumo {
namespace {

using namespace FileCommands;

class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    }
    void TearDown() override
    {
        if (m_savedData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_savedData);
    }
    QString makeFile(const QString& name, const QByteArray& bytes = "FWS")
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Prompts that answer `ok` and record what was asked.
    DeletePrompts prompts(bool ok)
    {
        DeletePrompts p;
        p.confirm = [this, ok](const QString& text, const QString& caption) {
            m_asked << text + QLatin1Char('|') + caption;
            return ok;
        };
        p.error
            = [this](const QString& text, const QString& caption) { m_errors << text + QLatin1Char('|') + caption; };
        return p;
    }
    QTemporaryDir m_data;
    QTemporaryDir m_files;
    QByteArray m_savedData;
    QStringList m_asked;
    QStringList m_errors;
};

TEST_F(FileCommandsTest, DeleteAsksThenTrashesAndASecondDeleteFindsNothing)
{
    const QString path = makeFile(QStringLiteral("playing.swf"));
    EXPECT_EQ(deleteCurrentFile(path, prompts(true)), DeleteOutcome::Deleted);
    EXPECT_EQ(m_asked, QStringList{QStringLiteral("确定删除文件吗？|注意！")});
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(m_data.path() + QStringLiteral("/Trash/files/playing.swf")));

    m_asked.clear();
    EXPECT_EQ(deleteCurrentFile(path, prompts(true)), DeleteOutcome::NoFile);
    EXPECT_TRUE(m_asked.isEmpty());
    EXPECT_EQ(deleteCurrentFile(QString(), prompts(true)), DeleteOutcome::NoFile);
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(FileCommandsTest, CancelLeavesTheFile)
{
    const QString path = makeFile(QStringLiteral("keep.swf"));
    EXPECT_EQ(deleteCurrentFile(path, prompts(false)), DeleteOutcome::Cancelled);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(FileCommandsTest, RefusedTrashShowsTheFailureAndKeepsTheFile)
{
    QFile blocker(m_data.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName()));
    const QString path = makeFile(QStringLiteral("stuck.swf"));
    EXPECT_EQ(deleteCurrentFile(path, prompts(true)), DeleteOutcome::Failed);
    EXPECT_EQ(m_errors, QStringList{QStringLiteral("删除文件失败！|错误")});
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(FileCommandsTest, PropertiesDescribeTheFile)
{
    const QString path = makeFile(QStringLiteral("movie.swf"), QByteArray(1536, 'x'));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const auto rows = TFrmFileProperties::describe(path);
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows[0].value, QStringLiteral("movie.swf"));
    EXPECT_EQ(rows[1].value, QFileInfo(path).absolutePath());
    EXPECT_EQ(rows[2].value, QStringLiteral("1.5 KB (1,536 字节)"));
    EXPECT_EQ(rows[7].value, QStringLiteral("rw-r--r-- (0644)"));
    EXPECT_EQ(TFrmFileProperties::sizeText(12), QStringLiteral("12 字节"));
    EXPECT_EQ(TFrmFileProperties::sizeText(3 * 1024 * 1024), QStringLiteral("3.0 MB (3,145,728 字节)"));

    TFrmFileProperties* window = ShowFileProperties(path, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Value0"))->text(), QStringLiteral("movie.swf"));
    window->close(); // frees itself
    EXPECT_EQ(ShowFileProperties(m_files.filePath(QStringLiteral("none.swf")), nullptr), nullptr);
}

} // namespace
} // namespace velumo
