// The player window playing FLV videos through the FLV player movie, offscreen, with every
// file it touches inside a temporary folder: opening, the time label and slider, pause and
// fast forward, continuous play on to the next file at the end, and a damaged file's message.
#include "playback/Flv.h"
#include "playback/TShockwaveFlash.h"
#include "shell/MainFrm.h"
#include "tests/support/WindowEnv.h"

#include <QAction>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using namespace velumo;

namespace {

using Env = test::WindowEnv;
using test::item;

const char* const kVideo = "flv1_mp3_160x120_15fps_2s.flv"; // 2 s, 160x120, MP3
const char* const kSoundOnly = "mp3_only_2s.flv"; // 2 s, MP3 only

} // namespace

class TestFlvWindow : public QObject {
    Q_OBJECT

private slots:
    void startUpWritesThePlayerMovie();
    void openFlvShowsThePlayingStateAndTime();
    void pauseAndFastForwardGoThroughTheBridge();
    void continuousPlayGoesOnToTheNextFileAtTheEnd();
    void theLastFileClosesAtItsEnd();
    void damagedAndMissingFiles();
};

void TestFlvWindow::startUpWritesThePlayerMovie()
{
    Env env;
    auto w = env.makeWindow();
    QVERIFY(QFileInfo::exists(w->flvPlayerPath()));
}

void TestFlvWindow::openFlvShowsThePlayingStateAndTime()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    const QString video = env.copy(kVideo, QStringLiteral("clip.flv"));
    w->OpenFile(video);
    QVERIFY(test::waitOpened(*w));
    QCOMPARE(w->playMode(), PlayMode::Flv);
    QCOMPARE(w->currentFile(), video);
    QVERIFY(w->IsMovieLoaded());
    QCOMPARE(w->windowTitle(), QStringLiteral("clip.flv - Velumo"));
    QCOMPARE(w->flash()->Movie(), w->flvPlayerPath());
    QVERIFY(item(w.get(), "MiBackPopPlayPause")->isChecked());
    QVERIFY(!item(w.get(), "MiFileInfo")->isEnabled());
    QVERIFY(!item(w.get(), "MiSaveAs")->isEnabled());
    QVERIFY(item(w.get(), "MiFileClose")->isEnabled());
    // The duration arrives from the player movie; the time label shows it within a second.
    QTRY_COMPARE_WITH_TIMEOUT(w->flv().FlvDuration(), 2, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(w->flv().FlvPosition() >= 1, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(w->flv().FlvTimeText().endsWith(QStringLiteral("/00:02")), 2000);
    QVERIFY(env.messages.empty());
}

void TestFlvWindow::pauseAndFastForwardGoThroughTheBridge()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    w->OpenFile(env.copy(kVideo, QStringLiteral("clip.flv")));
    QTRY_COMPARE_WITH_TIMEOUT(w->flv().statusText(), QStringLiteral("bufferFull"), 3000);
    w->TogglePlay();
    QVERIFY(!item(w.get(), "MiBackPopPlayPause")->isChecked());
    QTest::qWait(300);
    const int held = w->flv().FlvPosition();
    QTest::qWait(1200);
    QCOMPARE(w->flv().FlvPosition(), held);
    QCOMPARE(w->flv().FlvPosition(), 0);
    // Fast forward seeks by FLVSeekSec and stays paused.
    w->settings().FLVSeekSec = 1;
    w->FastForward();
    QTRY_COMPARE_WITH_TIMEOUT(w->flv().statusText(), QStringLiteral("seek"), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(w->flv().FlvPosition(), 1, 2000);
    QVERIFY(!item(w.get(), "MiBackPopPlayPause")->isChecked());
}

void TestFlvWindow::continuousPlayGoesOnToTheNextFileAtTheEnd()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    const QString first = env.copy(kVideo, QStringLiteral("first.flv"));
    const QString second = env.copy(kSoundOnly, QStringLiteral("second.flv"));
    w->settings().ForcePlay = true;
    w->AddFileToLst(first, 0);
    w->AddFileToLst(second, 0);
    w->ShowCurLst();
    item(w.get(), "MiNextFile")->trigger(); // nothing selected yet: the first row
    QVERIFY(test::waitOpened(*w));
    QCOMPARE(w->currentFile(), first);
    QTRY_COMPARE_WITH_TIMEOUT(w->currentFile(), second, 8000);
    QCOMPARE(w->playMode(), PlayMode::Flv);
    QVERIFY(env.messages.empty());
}

void TestFlvWindow::theLastFileClosesAtItsEnd()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    w->settings().ForcePlay = true;
    const QString only = env.copy(kSoundOnly, QStringLiteral("only.flv"));
    w->AddFileToLst(only, 0);
    w->ShowCurLst();
    item(w.get(), "MiNextFile")->trigger();
    QVERIFY(test::waitOpened(*w));
    QCOMPARE(w->currentFile(), only);
    QTRY_COMPARE_WITH_TIMEOUT(w->playMode(), PlayMode::Idle, 8000);
    QCOMPARE(w->flash()->Movie(), w->logoMoviePath());
}

void TestFlvWindow::damagedAndMissingFiles()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    w->OpenFile(env.write(QStringLiteral("damaged.flv"), QByteArray("FLV\x01\x05 not really", 16)));
    QVERIFY(test::waitOpened(*w));
    QCOMPARE(int(env.messages.size()), 1);
    QCOMPARE(env.messages.front().text, QStringLiteral("本程序尚无法支持此文件！"));
    QCOMPARE(env.messages.front().caption, QStringLiteral("错误"));
    QCOMPARE(w->playMode(), PlayMode::Idle);
    QVERIFY(!w->IsMovieLoaded());
    env.messages.clear();
    // A missing video closes without a word.
    w->OpenFile(env.path("home") + QStringLiteral("/missing.flv"));
    QVERIFY(test::waitOpened(*w));
    QVERIFY(env.messages.empty());
    QCOMPARE(w->playMode(), PlayMode::Idle);
    QCOMPARE(w->flash()->Movie(), w->logoMoviePath());
    // A FIFO under a video's name is no video: the window neither waits for a writer nor
    // freezes, and says it cannot play it.
    const QString fifo = env.path("home") + QStringLiteral("/pipe.flv");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    w->OpenFile(fifo);
    QVERIFY(test::waitOpened(*w));
    QCOMPARE(int(env.messages.size()), 1);
    QCOMPARE(env.messages.front().text, QStringLiteral("本程序尚无法支持此文件！"));
    QCOMPARE(w->playMode(), PlayMode::Idle);
}

QTEST_MAIN(TestFlvWindow)
#include "tst_flvwindow.moc"
