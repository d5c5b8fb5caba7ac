// "设为屏保" and the options dialog's screen-saver page on the real window, over a private home:
// the questions, installing from the Scr.dll beside the program, XScreenSaver's preferences and
// the screen saver's settings.
#include "desktop/ScreenSaverBuild.h"
#include "desktop/ScreenSaverPrefs.h"
#include "platform/ScreenSaverSettings.h"
#include "tests/support/WindowEnv.h"
#include "tools/swfwriter/ShapeBuilder.h"
#include "tools/swfwriter/SwfWriter.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace velumo {
namespace {

using test::child;
using test::Message;
using test::whenModal;
using Env = test::WindowEnv;

const QString kInstallQuestion = QStringLiteral("Flash 屏保尚未安装。确定安装吗？");
const QString kSetQuestion = QStringLiteral("要将Flash 屏保设为系统当前屏保吗？");
const QString kFailed = QStringLiteral("安装屏幕保护组件失败！");

QString movie(const Env& env)
{
    using namespace swfwriter;
    SwfWriter swf(8, Rect::pixels(64, 48), 12.0);
    ShapeBuilder box;
    box.rect(0, 0, 64 * 20, 48 * 20, box.addFill(FillStyle::solid({0, 128, 0})));
    swf.defineShape(1, box);
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.showFrame();
    const ByteVector bytes = swf.finish();
    return env.write(
        QStringLiteral("影片 1.swf"), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

QString installed(const Env& env)
{
    return env.path("home") + QStringLiteral("/.local/libexec/velumo/VLM ScreenSaver.scr");
}

QString prefsFile(const Env& env)
{
    return env.path("home") + QStringLiteral("/.xscreensaver");
}

void shipScrDll(const Env& env)
{
    QVERIFY(
        QFile::copy(QStringLiteral(VELUMO_BINARY_DIR "/player/Scr.dll"), env.path("app") + QStringLiteral("/Scr.dll")));
}

QStringList texts(const std::vector<Message>& messages)
{
    QStringList result;
    for (const Message& m : messages)
        result << m.caption + QLatin1Char(':') + m.text;
    return result;
}

class ScreenSaverWindowTest : public QObject {
    Q_OBJECT

private slots:
    void withoutAMovieNothingHappens()
    {
        Env env;
        shipScrDll(env);
        auto w = env.makeWindow();
        w->runCommand(Command::SetAsScr);
        QVERIFY(env.messages.empty());
        QVERIFY(!QFileInfo::exists(installed(env)));
    }

    void installsAndMakesItCurrent()
    {
        Env env;
        shipScrDll(env);
        auto w = env.makeWindow();
        const QString path = movie(env);
        w->OpenFile(path);
        QVERIFY(velumo::test::waitOpened(*w));
        QVERIFY(w->IsMovieLoaded());
        w->runCommand(Command::SetAsScr);
        QCOMPARE(texts(env.messages),
            QStringList({QStringLiteral("提示:") + kInstallQuestion, QStringLiteral("提示:") + kSetQuestion}));
        QCOMPARE(quint64(QFileInfo(installed(env)).size()), quint64(screenSaverProgramLength()));
        QFile prefs(prefsFile(env));
        QVERIFY(prefs.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(prefs.readAll());
        QCOMPARE(ScreenSaverPrefs::programIndex(text, installed(env)), std::optional<int>(0));
        QCOMPARE(ScreenSaverPrefs::value(text, QStringLiteral("mode")), std::optional<QString>(QStringLiteral("one")));
        const platform::ScreenSaverConfig config = platform::ScreenSaverSettings().read();
        QCOMPARE(config.movie, std::optional<QString>(path));
        QVERIFY(!config.always && !config.backColor && !config.tColor);

        // Installed: only the second question.
        env.messages.clear();
        w->runCommand(Command::SetAsScr);
        QCOMPARE(texts(env.messages), QStringList({QStringLiteral("提示:") + kSetQuestion}));
    }

    void withoutScrDllItFailsAndWritesNothing()
    {
        Env env;
        auto w = env.makeWindow();
        w->OpenFile(movie(env));
        QVERIFY(velumo::test::waitOpened(*w));
        w->runCommand(Command::SetAsScr);
        QCOMPARE(texts(env.messages),
            QStringList({QStringLiteral("提示:") + kInstallQuestion, QStringLiteral("失败:") + kFailed}));
        QVERIFY(!QFileInfo::exists(installed(env)));
        QVERIFY(!QFileInfo::exists(prefsFile(env)));
        QVERIFY(!QFileInfo::exists(platform::ScreenSaverSettings::defaultPath()));
    }

    void cancelEndsTheCommand()
    {
        Env env;
        shipScrDll(env);
        env.answer = false;
        auto w = env.makeWindow();
        w->OpenFile(movie(env));
        QVERIFY(velumo::test::waitOpened(*w));
        w->runCommand(Command::SetAsScr);
        QCOMPARE(texts(env.messages), QStringList({QStringLiteral("提示:") + kInstallQuestion}));
        QVERIFY(!QFileInfo::exists(installed(env)));
        QVERIFY(!QFileInfo::exists(prefsFile(env)));
    }

    // The options page shows what is installed and set, and unticking "安装到系统中" removes
    // the program while the settings stay.
    void optionsPageReadsAndRemoves()
    {
        Env env;
        shipScrDll(env);
        auto w = env.makeWindow();
        const QString path = movie(env);
        w->OpenFile(path);
        QVERIFY(velumo::test::waitOpened(*w));
        w->runCommand(Command::SetAsScr);
        QVERIFY(QFileInfo::exists(installed(env)));

        bool seen = false;
        whenModal(w.get(), [&](QWidget* dialog) {
            auto* box = child<QCheckBox>(dialog, "Installed");
            QVERIFY(box->isEnabled());
            QVERIFY(box->isChecked());
            QCOMPARE(child<QLineEdit>(dialog, "ScrFile")->text(), path);
            QVERIFY(child<QCheckBox>(dialog, "AlPlay")->isChecked());
            box->setChecked(false);
            child<QCheckBox>(dialog, "AlPlay")->setChecked(false);
            seen = true;
            child<QPushButton>(dialog, "OKBtn")->click();
        });
        w->runCommand(Command::Option);
        QVERIFY(seen);
        QVERIFY(!QFileInfo::exists(installed(env)));
        const platform::ScreenSaverConfig config = platform::ScreenSaverSettings().read();
        QCOMPARE(config.movie, std::optional<QString>(path));
        QCOMPARE(config.always, std::optional<QString>(QStringLiteral("0")));
        QCOMPARE(config.backColor, std::optional<QString>(QStringLiteral("0")));
    }
};

} // namespace
} // namespace velumo

QTEST_MAIN(velumo::ScreenSaverWindowTest)
#include "tst_screensaver.moc"
