// `cmake --install` of this build into a private prefix: every file a distribution expects where
// it expects it, and the installed programs find their shells and screen saver through the
// links in bin/.
#include "desktop/ScreenSaverBuild.h"
#include "flashfile/MovieCompression.h"
#include "flashfile/Projector.h"
#include "tools/swfwriter/SwfWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velumo {
namespace {

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = new QTemporaryDir();
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(VELUMO_CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(VELUMO_BINARY_DIR), QStringLiteral("--prefix"),
                s_prefix->path()});
        install.waitForFinished(120000);
        s_output = QString::fromLocal8Bit(install.readAll());
        s_installed = install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
    }
    static void TearDownTestSuite()
    {
        delete s_prefix;
        s_prefix = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_installed) << s_output.toStdString(); }

    static QString at(const QString& relative) { return s_prefix->path() + QLatin1Char('/') + relative; }

    static inline QTemporaryDir* s_prefix = nullptr;
    static inline QString s_output;
    static inline bool s_installed = false;
};

TEST_F(InstallTest, EveryFileLandsWhereADistributionExpectsIt)
{
    QStringList expected = {
        QStringLiteral("lib/velumo/velumo"),
        QStringLiteral("lib/velumo/velumo-swf"),
        QStringLiteral("lib/velumo/Model7.dll"),
        QStringLiteral("lib/velumo/Model8.dll"),
        QStringLiteral("lib/velumo/Model9.dll"),
        QStringLiteral("lib/velumo/Model10.dll"),
        QStringLiteral("lib/velumo/Scr.dll"),
        QStringLiteral("share/applications/org.velumo.Velumo.desktop"),
        QStringLiteral("share/mime/packages/velumo.xml"),
        QStringLiteral("share/metainfo/org.velumo.Velumo.metainfo.xml"),
        QStringLiteral("share/man/man1/velumo.1.gz"),
        QStringLiteral("share/man/man1/velumo-swf.1.gz"),
        QStringLiteral("share/doc/velumo/copyright"),
        QStringLiteral("share/doc/velumo/changelog.gz"),
    };
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("share/icons/hicolor/%1x%1/").arg(size);
        expected << folder + QStringLiteral("apps/velumo.png");
        for (const char* type : {"swf", "flv", "plt"})
            expected << folder + QStringLiteral("mimetypes/velumo-%1.png").arg(QLatin1String(type));
    }
    for (const QString& file : expected)
        EXPECT_TRUE(QFileInfo(at(file)).isFile()) << file.toStdString();
    for (const char* program : {"velumo", "velumo-swf"}) {
        const QFileInfo link(at(QStringLiteral("bin/") + QLatin1String(program)));
        EXPECT_TRUE(link.isSymLink()) << program;
        EXPECT_EQ(link.symLinkTarget(), at(QStringLiteral("lib/velumo/") + QLatin1String(program)));
        EXPECT_TRUE(link.isExecutable()) << program;
    }
}

TEST_F(InstallTest, TheDesktopEntryOpensTheThreeTypesWithInstalledIcons)
{
    QFile entry(at(QStringLiteral("share/applications/org.velumo.Velumo.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=velumo %f")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=velumo")));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("MimeType=application/x-shockwave-flash;video/x-flv;application/x-velumo-playlist;")));
    QFile mime(at(QStringLiteral("share/mime/packages/velumo.xml")));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QString types = QString::fromUtf8(mime.readAll());
    EXPECT_TRUE(types.contains(QStringLiteral("<mime-type type=\"application/x-velumo-playlist\">")));
    EXPECT_TRUE(types.contains(QStringLiteral("<glob pattern=\"*.plt\"/>")));
    EXPECT_TRUE(types.contains(QStringLiteral("<icon name=\"velumo-plt\"/>")));
}

TEST_F(InstallTest, TheInstalledScrDllHoldsTheProgramThePlayerExpects)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("scr"));
    ASSERT_TRUE(InflateFile(toPath(at(QStringLiteral("lib/velumo/Scr.dll"))), toPath(program)).ok());
    EXPECT_EQ(std::uint64_t(QFileInfo(program).size()), screenSaverProgramLength());
}

TEST_F(InstallTest, TheToolFindsItsShellsThroughTheLink)
{
    QTemporaryDir dir;
    swfwriter::SwfWriter swf(8, swfwriter::Rect::pixels(40, 30), 12);
    swf.showFrame();
    const QString movie = dir.filePath(QStringLiteral("movie.swf"));
    ASSERT_TRUE(swf.save(QFile::encodeName(movie).toStdString()));
    const QString projector = dir.filePath(QStringLiteral("movie.exe"));
    QProcess run;
    run.start(at(QStringLiteral("bin/velumo-swf")),
        {QStringLiteral("convert"), movie, projector, QStringLiteral("--exe"), QStringLiteral("--shell"),
            QStringLiteral("8")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(IsProjectorFile(toPath(projector)));
}

} // namespace
} // namespace velumo
