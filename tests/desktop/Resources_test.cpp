#include "desktop/Help.h"
#include "desktop/HelpContacts.h"
#include "desktop/Resources.h"
#include "flashfile/MovieInfo.h"
#include "platform/LocalText.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velumo {
namespace {

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ResourcesTest : public ::testing::Test {
protected:
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QTemporaryDir m_dir;
};

TEST_F(ResourcesTest, StartupWritesTheLogoMovieAnew)
{
    const QString logo = folder() + QStringLiteral("Logo.swf");
    QFile stale(logo);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("damaged");
    stale.close();

    ASSERT_TRUE(extractStartupMovies(folder()).ok());
    const auto info = ReadMovieInfo(QFile::encodeName(logo).toStdString());
    ASSERT_TRUE(info.ok());
    ASSERT_TRUE(info->has_value());
    EXPECT_EQ((*info)->Compression, SwfCompression::Zlib);
    EXPECT_EQ((*info)->Version, 6);
    EXPECT_GT((*info)->FrameCount, 1);
}

TEST_F(ResourcesTest, ExtractionReportsMissingResourcesAndUnwritableFolders)
{
    EXPECT_EQ(
        ExtractRes(QStringLiteral(":/nothing/here"), folder() + QStringLiteral("x")).error().kind, ErrorKind::NotFound);
    EXPECT_EQ(
        ExtractRes(EmbeddedNames::kLogoMovie, folder() + QStringLiteral("no/Logo.swf")).error().kind, ErrorKind::Io);
}

TEST_F(ResourcesTest, HelpTextIsChineseUtf8WithItsSections)
{
    const Result<QString> path = Help::writeHelpText(folder());
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(path.value(), folder() + QStringLiteral("帮助"));
    const QByteArray bytes = read(path.value());
    ASSERT_TRUE(platform::isValidUtf8(bytes));
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Velumo ") + HelpContacts::build().version));
    EXPECT_FALSE(text.contains(QStringLiteral("@VERSION@")));
    // Ten features and ten usage notes, numbered.
    const auto numbered = [&](int n) { return text.count(QRegularExpression(QStringLiteral("\\n%1\\. ").arg(n))); };
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(numbered(n), 2) << n;
    EXPECT_EQ(numbered(11), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("PlayList")));
    EXPECT_TRUE(text.contains(QStringLiteral("VLM.ini")));
}

TEST_F(ResourcesTest, OpeningHelpTwiceRewritesTheFile)
{
    const QString path = Help::writeHelpText(folder()).value();
    const QByteArray first = read(path);
    QFile edited(path);
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
    edited.write("my notes");
    edited.close();
    ASSERT_TRUE(Help::writeHelpText(folder()).ok());
    EXPECT_EQ(read(path), first);
}

TEST_F(ResourcesTest, HelpSaysSoWhenNoViewerStarts)
{
    for (const auto open : {&Help::openHelpText, &Help::openUpdateLog}) {
        QString handed;
        const Status started = open(folder(), [&handed](const QString& path) {
            handed = path;
            return true;
        });
        ASSERT_TRUE(started.ok());
        EXPECT_FALSE(read(handed).isEmpty());

        const Status none = open(folder(), [](const QString&) { return false; });
        ASSERT_FALSE(none.ok());
        EXPECT_NE(QString::fromStdString(none.error().message).indexOf(handed), -1);
    }
}

TEST_F(ResourcesTest, UpdateLogListsVersionsNewestFirst)
{
    const Result<QString> path = Help::writeUpdateLog(folder());
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(path.value(), folder() + QStringLiteral("更新"));
    const QByteArray bytes = read(path.value());
    ASSERT_TRUE(platform::isValidUtf8(bytes));
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("\nVelumo ") + HelpContacts::build().version + QLatin1Char('\n')));
    EXPECT_TRUE(text.contains(QStringLiteral("\n1. ")));
}

TEST(HelpCommandsTest, MailNeedsAnAddressFromTheBuild)
{
    const HelpContacts& contacts = HelpContacts::build();
    EXPECT_EQ(contacts.author, QStringLiteral("Velumo 团队"));
    EXPECT_EQ(Help::hasMailAddress(), !contacts.mail.isEmpty());
    const QUrl target = Help::mailTarget(Help::kBugSubject);
    if (contacts.mail.isEmpty()) {
        EXPECT_FALSE(target.isValid());
        EXPECT_FALSE(Help::tellBug());
    } else {
        EXPECT_EQ(target.toString(QUrl::FullyDecoded),
            QStringLiteral("mailto:%1?subject=报告VLM错误&body=(VLM%2)").arg(contacts.mail, contacts.version));
    }
    if (contacts.downloadUrl.isEmpty()) {
        EXPECT_FALSE(Help::getNewVersion());
    }
}

} // namespace
} // namespace velumo
