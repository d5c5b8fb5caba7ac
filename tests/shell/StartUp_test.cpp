#include "shell/StartUp.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velumo {
namespace {

TEST(StartUpTest, QtsOwnTextsAndFileTypesSpeakChinese)
{
    const QLocale saved;
    ASSERT_TRUE(useChineseLocale());
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
    // The properties window and the file dialog show the desktop's type names.
    EXPECT_EQ(QMimeDatabase().mimeTypeForName(QStringLiteral("application/vnd.adobe.flash.movie")).comment(),
        QStringLiteral("Shockwave Flash 文件"));
    QLocale::setDefault(saved);
}

TEST(StartUpTest, GetParamStrJoinsArguments)
{
    const QString self = QStringLiteral("/opt/velumo/velumo");
    EXPECT_EQ(GetParamStr({self}), self);
    EXPECT_EQ(GetParamStr({self, QStringLiteral("/m/a b.swf")}), QStringLiteral("/m/a b.swf"));
    EXPECT_EQ(GetParamStr({self, QStringLiteral("/m/my"), QStringLiteral("movie"), QStringLiteral("x.swf")}),
        QStringLiteral("/m/my movie x.swf"));
    EXPECT_EQ(GetParamStr({self, QString(), QStringLiteral("b")}), QStringLiteral(" b"));
}

TEST(StartUpTest, HandOffTextMakesAnExistingRelativePathAbsolute)
{
    QTemporaryDir dir;
    QFile movie(dir.filePath(QStringLiteral("my movie.swf")));
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
    movie.close();
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString self = QStringLiteral("velumo");
    EXPECT_EQ(handOffText({self, QStringLiteral("my"), QStringLiteral("movie.swf")}), movie.fileName());
    EXPECT_EQ(handOffText({self, QStringLiteral("other.swf")}), QStringLiteral("other.swf"));
    EXPECT_EQ(handOffText({self, movie.fileName()}), movie.fileName());
    EXPECT_EQ(handOffText({self}), self); // the program's own path stays as it is
    QDir::setCurrent(saved);
}

TEST(StartUpTest, OnlyALoneOptionPrintsAndExits)
{
    const QString self = QStringLiteral("velumo");
    EXPECT_EQ(commandLineAction({self, QStringLiteral("--help")}), CommandLineAction::PrintHelp);
    EXPECT_EQ(commandLineAction({self, QStringLiteral("--version")}), CommandLineAction::PrintVersion);
    EXPECT_EQ(commandLineAction({self, QStringLiteral("./--help")}), CommandLineAction::Run);
    EXPECT_EQ(commandLineAction({self, QStringLiteral("--help"), QStringLiteral("x")}), CommandLineAction::Run);
    EXPECT_EQ(commandLineAction({self}), CommandLineAction::Run);
    EXPECT_TRUE(commandLineVersionText().startsWith(QStringLiteral("Velumo ")));
    EXPECT_TRUE(commandLineHelpText().contains(QStringLiteral("./--help")));
}

} // namespace
} // namespace velumo
