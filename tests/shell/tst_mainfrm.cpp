// The player window driven through its components' names, offscreen, with every file it
// touches inside a temporary folder.
#include "hotkeys/HotKeyActions.h"
#include "hotkeys/VirtualKey.h"
#include "lists/ListController.h"
#include "lists/PlayListPanel.h"
#include "playback/TShockwaveFlash.h"
#include "shell/MainFrm.h"
#include "shell/PanelSplitter.h"
#include "shell/StartupBench.h"
#include "tests/support/WindowEnv.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>

using namespace velumo;

namespace {

using Env = test::WindowEnv;
using test::child;
using test::item;
using test::Message;
using test::whenModal;

const char* const kSwf25 = "flv1_320x240_10fps_25frames.swf"; // 320x240, 25 frames at 10 fps
// Header frame count 0, 25 frames on the timeline at 10 fps.
const char* const kHeaderCountZero = "mjpeg_320x240_10fps_25frames.swf";
const char* const kSwf250 = "flv1_mp3_320x240_25fps_250frames.swf"; // 250 frames at 25 fps
const char* const kSwf160 = "flv1_160x120_29.97fps_60frames.swf"; // 160x120
// An ELF program with a movie and the projector trailer appended.
const char* const kProjector = "projector_elf_plus_flv1.exe";

} // namespace

class TestMainFrm : public QObject {
    Q_OBJECT

private slots:
    void startsIdleWithTheLogo();
    void startUpAppliesTheSettingsFile();
    void openSwfSetsTitleTimeTimersAndMenus();
    void totalTimeFollowsTheRealFrameCount();
    void openSwfFollowsTheMovieSize();
    void openFailures_data();
    void openFailures();
    void missingMovieClosesQuietly();
    void projectorPlaysItsMovieUnderTheExeName();
    void commandLineAndHandOff();
    void transportRules();
    void progressKnobDragSeeksEveryFifthMove();
    void volumeCommandsAndSlider();
    void timeLabelClickSwitchesToFrames();
    void fullScreenBarsFollowTheCursor();
    void panelsAreNeverShownTogether();
    void splitterRefusesBelow80();
    void rightClickAndDoubleClickOnThePlayArea();
    void droppedFilesGoToTheFirstList();
    void fileButtonsKeepThePointerAfterAutoSize();
    void autoSizeStaysWithinTheScreen();
    void gotoFrameAndOpenUrlMessages();
    void openAndColourDialogs();
    void closeSavesSettingsListsAndRemovesTemporaryFiles();
    void closeWithUnwritableSettingsStillSavesLists();
    void commandTableMakesEveryItem();
    void everySourceOfACommandRunsItsHandler();
    void startupBenchReportsTheFirstLogoFrame();
};

void TestMainFrm::startsIdleWithTheLogo()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->windowTitle(), QStringLiteral("Velumo"));
    QVERIFY(QFile::exists(w->logoMoviePath()));
    QCOMPARE(w->flash()->Movie(), w->logoMoviePath());
    QVERIFY(!w->IsMovieLoaded());
    QCOMPARE(w->playMode(), PlayMode::Idle);
    QVERIFY(child<QTimer>(w.get(), "FreeMemTimer")->isActive());
    QCOMPARE(child<QTimer>(w.get(), "FreeMemTimer")->interval(), 5000);
    for (const char* timer : {"ProgressTimer", "BtnStateTimer", "ShowTimeTimer", "FullScrTimer"})
        QVERIFY2(!child<QTimer>(w.get(), timer)->isActive(), timer);
    for (const char* name : {"MiFileInfo", "MiFileAttr", "MiDelFile", "MiFileClose", "MiSaveAs", "MiPlayCtrl"})
        QVERIFY2(!item(w.get(), name)->isEnabled(), name);
    QCOMPARE(child<QWidget>(w.get(), "ToolBtnPnl")->height(), 25);
    QCOMPARE(child<QWidget>(w.get(), "SliderPnl")->height(), 23);
    QCOMPARE(item(w.get(), "N17")->shortcut(), QKeySequence(Qt::Key_Escape));
    QCOMPARE(item(w.get(), "MiExit")->text(), QStringLiteral("退出"));
}

void TestMainFrm::startUpAppliesTheSettingsFile()
{
    Env env;
    QFile ini(env.paths.location.iniPath);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[OtherCfg]\r\nShowList=1\r\nShowExplorer=1\r\nMovieQuality=1\r\nSkin=1\r\nBackMenu=0\r\n"
              "[CtrlCfg]\r\nDefaultBkColor=0\r\nBkColor=0xFF\r\n[FrmCfg]\r\nLockToolBar=1\r\nOnTop=1\r\n");
    ini.close();
    auto w = env.makeWindow();
    w->show();
    QVERIFY(child<QWidget>(w.get(), "PlayListPnl")->isVisible());
    QVERIFY(!child<QWidget>(w.get(), "ExplorerPnl")->isVisible());
    QVERIFY(item(w.get(), "MiMovieQualityLow")->isChecked());
    QVERIFY(item(w.get(), "MiBackPopQualifyLow")->isChecked());
    QCOMPARE(w->flash()->Quality2(), QStringLiteral("Low"));
    QVERIFY(item(w.get(), "MiSkinOffice2007")->isChecked());
    QVERIFY(item(w.get(), "MiActiveXMenu")->isChecked());
    QVERIFY(item(w.get(), "MiBkColorSelect")->isChecked());
    QCOMPARE(w->flash()->BackgroundColor(), 0xFF0000); // red as a Windows colour value
    QVERIFY(item(w.get(), "MiLockTb")->isChecked());
    QVERIFY(w->bars()->isChecked(MainFrmBars::Button::LockTb));
    QVERIFY(item(w.get(), "MiOnTop")->isChecked());
    QTRY_VERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    item(w.get(), "MiOnTop")->trigger();
    QVERIFY(!w->settings().OnTop);
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void TestMainFrm::totalTimeFollowsTheRealFrameCount()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    w->OpenFile(env.copy(kHeaderCountZero, QStringLiteral("streamed.swf")));
    QVERIFY(velumo::test::waitOpened(*w));
    QVERIFY(env.messages.empty());
    QCOMPARE(w->bars()->timeText(), QStringLiteral("00:00/00:02"));
}

void TestMainFrm::openSwfSetsTitleTimeTimersAndMenus()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    const QString movie = env.copy(kSwf25, QStringLiteral("Mixed Case.SWF"));
    w->OpenFile(QStringLiteral("  ") + movie + QStringLiteral(" \n"));
    QVERIFY(velumo::test::waitOpened(*w));
    QVERIFY(env.messages.empty());
    QCOMPARE(w->playMode(), PlayMode::Swf);
    QCOMPARE(w->currentFile(), movie);
    QCOMPARE(w->windowTitle(), QStringLiteral("Mixed Case.SWF - Velumo"));
    QVERIFY(w->IsMovieLoaded());
    QCOMPARE(w->bars()->timeText(), QStringLiteral("00:00/00:02"));
    QCOMPARE(child<QTimer>(w.get(), "ProgressTimer")->interval(), 100);
    QCOMPARE(child<QTimer>(w.get(), "BtnStateTimer")->interval(), 300);
    for (const char* timer : {"ProgressTimer", "BtnStateTimer", "ShowTimeTimer"})
        QVERIFY2(child<QTimer>(w.get(), timer)->isActive(), timer);
    for (const char* name :
        {"MiFileAttr", "MiDelFile", "MiFileClose", "MiSaveAs", "MiPlayCtrl", "MiBackPopSingleFrame", "MiGotoFrame",
            "MiBackPopGotoFrame", "MiFileInfo", "MiZipedSwf", "MiUnZipedSwf", "MiZipedExe", "MiUnZipedExe"})
        QVERIFY2(item(w.get(), name)->isEnabled(), name);
    QVERIFY(w->bars()->isChecked(MainFrmBars::Button::Play));
    QVERIFY(!w->bars()->isChecked(MainFrmBars::Button::Pause));
    QVERIFY(item(w.get(), "MiBackPopPlayPause")->isChecked());

    // The title follows ShowFileName and ShowFilePath.
    w->settings().ShowFilePath = true;
    w->OpenFile(movie);
    QVERIFY(velumo::test::waitOpened(*w));
    QCOMPARE(w->windowTitle(), movie + QStringLiteral(" - Velumo"));

    // Closing goes back to the logo and switches the items off again.
    item(w.get(), "MiFileClose")->trigger();
    QCOMPARE(w->playMode(), PlayMode::Idle);
    QCOMPARE(w->windowTitle(), QStringLiteral("Velumo"));
    QCOMPARE(w->flash()->Movie(), w->logoMoviePath());
    QVERIFY(w->bars()->timeText().isEmpty());
    QVERIFY(!child<QTimer>(w.get(), "ProgressTimer")->isActive());
    QVERIFY(!item(w.get(), "MiFileClose")->isEnabled());
    QVERIFY(!w->bars()->isChecked(MainFrmBars::Button::Play));
    // The frame steps keep their last state.
    QVERIFY(item(w.get(), "MiNextFrame")->isEnabled());
}

void TestMainFrm::openSwfFollowsTheMovieSize()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->OpenFile(env.copy(kSwf25, QStringLiteral("a.swf")));
    QVERIFY(velumo::test::waitOpened(*w));
    // 320 pixels are narrower than the bars need: the window stops at its least width, and the
    // play area is as high as the movie.
    QTRY_COMPARE(w->flash()->height(), 240);
    QCOMPARE(w->width(), w->minimumWidth());
    QVERIFY(w->flash()->width() > 320);

    // Without auto size the window keeps its size.
    item(w.get(), "MiAutoSize")->trigger();
    QVERIFY(!w->settings().AutoSize);
    const QSize grown = w->flash()->size() + QSize(100, 60);
    w->resize(w->width() + 100, w->height() + 60);
    QTRY_COMPARE(w->flash()->size(), grown);
    w->OpenFile(env.copy(kSwf25, QStringLiteral("b.swf")));
    QVERIFY(velumo::test::waitOpened(*w));
    QTest::qWait(50);
    QCOMPARE(w->flash()->size(), grown);
}

void TestMainFrm::openFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("text file") << "notes.txt" << QByteArray("hello") << "不支持的文件格式！";
    QTest::newRow("no extension") << "movie" << QByteArray("FWS") << "不支持的文件格式！";
    QTest::newRow("exe that is no projector") << "tool.exe" << QByteArray(64, 'x') << "不支持的文件格式！";
    QTest::newRow("swf of garbage") << "bad.swf" << QByteArray(100, '\x07') << "本程序尚无法支持此文件！";
    QTest::newRow("compressed swf cut short")
        << "cut.swf" << QByteArray("CWS\x08\x00\x10\x00\x00\x78\x9c\x01", 11) << "本程序尚无法支持此文件！";
}

void TestMainFrm::openFailures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Env env;
    auto w = env.makeWindow();
    w->show();
    w->OpenFile(env.write(name, bytes));
    QVERIFY(velumo::test::waitOpened(*w));
    QCOMPARE(int(env.messages.size()), 1);
    QCOMPARE(env.messages.front().text, message);
    QCOMPARE(env.messages.front().caption, QStringLiteral("错误"));
    QVERIFY(!w->IsMovieLoaded());
    QCOMPARE(w->windowTitle(), QStringLiteral("Velumo"));
    QCOMPARE(w->flash()->Movie(), w->logoMoviePath());
}

void TestMainFrm::missingMovieClosesQuietly()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    // A missing movie says nothing, also while another one was playing: the window is left as
    // after closing, without a late complaint from the progress timer about the empty control.
    w->OpenFile(env.copy(kSwf25, QStringLiteral("playing.swf")));
    QVERIFY(velumo::test::waitOpened(*w));
    QVERIFY(w->IsMovieLoaded());
    w->OpenFile(env.path("home") + QStringLiteral("/missing.swf"));
    QVERIFY(velumo::test::waitOpened(*w));
    QTest::qWait(400); // a few progress ticks
    QVERIFY(env.messages.empty());
    QVERIFY(!w->IsMovieLoaded());
    QCOMPARE(w->windowTitle(), QStringLiteral("Velumo"));
    QCOMPARE(w->flash()->Movie(), w->logoMoviePath());
}

void TestMainFrm::projectorPlaysItsMovieUnderTheExeName()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    const QString exe = env.copy(kProjector, QStringLiteral("game.exe"));
    w->OpenFile(exe);
    QVERIFY(velumo::test::waitOpened(*w));
    QVERIFY2(env.messages.empty(), env.messages.empty() ? "" : qPrintable(env.messages.front().text));
    QCOMPARE(w->playMode(), PlayMode::Swf);
    QCOMPARE(w->currentFile(), exe);
    QCOMPARE(w->windowTitle(), QStringLiteral("game.exe - Velumo"));
    QCOMPARE(w->flash()->Movie(), w->tempMoviePath());
    QVERIFY(QFile::exists(w->tempMoviePath()));
}

void TestMainFrm::commandLineAndHandOff()
{
    Env env;
    const QString movie = env.copy(kSwf25, QStringLiteral("A.Swf"));
    {
        auto w = env.makeWindow({movie});
        w->show();
        QTRY_COMPARE(w->currentFile(), movie);
        QCOMPARE(w->list(0), QStringList{movie});
        QCOMPARE(w->currentListIndex(), 0);
        w->close();
    }
    {
        // A projector on the command line opens nothing and shows no logo; mlst.plt came back.
        auto w = env.makeWindow({env.copy(kProjector, QStringLiteral("p.exe"))});
        w->show();
        QCOMPARE(w->playMode(), PlayMode::Idle);
        QVERIFY(w->flash()->Movie() != w->logoMoviePath());
        QCOMPARE(w->list(0), QStringList{movie});

        // A second start hands its path over: the first list becomes current and gets it.
        const QString other = env.copy(kSwf25, QStringLiteral("other.swf"));
        w->HandOffPath(other);
        QVERIFY(velumo::test::waitOpened(*w));
        QCOMPARE(w->currentFile(), other);
        QCOMPARE(w->list(0), (QStringList{movie, other}));
        w->HandOffPath(env.write(QStringLiteral("x.txt"), "x"));
        QVERIFY(velumo::test::waitOpened(*w));
        QCOMPARE(w->currentFile(), other);
        // A projector opens; any other executable (a start without arguments hands over the
        // program itself) is ignored without a message.
        const QString exe = env.copy(kProjector, QStringLiteral("handed.exe"));
        w->HandOffPath(exe);
        QVERIFY(velumo::test::waitOpened(*w));
        QCOMPARE(w->currentFile(), exe);
        w->HandOffPath(env.write(QStringLiteral("velumo.exe"), QByteArray(64, 'x')));
        QVERIFY(velumo::test::waitOpened(*w));
        QCOMPARE(w->currentFile(), exe);
        QVERIFY(env.messages.empty());

        // A list file becomes the second list.
        const QString plt = env.write(QStringLiteral("mine.plt"), (movie + QStringLiteral("\r\n")).toUtf8());
        w->HandOffPath(plt);
        QVERIFY(velumo::test::waitOpened(*w));
        QCOMPARE(w->currentListIndex(), 1);
        QCOMPARE(w->list(1), QStringList{movie});
        QCOMPARE(w->settings().ListFile, plt);
    }
}

void TestMainFrm::transportRules()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    // Nothing happens while only the logo plays.
    item(w.get(), "N1")->trigger();
    QCOMPARE(w->playMode(), PlayMode::Idle);

    w->OpenFile(env.copy(kSwf250, QStringLiteral("long.swf")));
    QVERIFY(velumo::test::waitOpened(*w));
    TShockwaveFlash* flash = w->flash();
    QCOMPARE(flash->TotalFrames(), 250);

    // Play/pause toggles the control and the buttons together.
    item(w.get(), "N1")->trigger();
    QVERIFY(!flash->Playing());
    QVERIFY(!w->bars()->isChecked(MainFrmBars::Button::Play));
    QVERIFY(w->bars()->isChecked(MainFrmBars::Button::Pause));
    QVERIFY(!item(w.get(), "MiBackPopPlayPause")->isChecked());
    item(w.get(), "MiPause")->trigger(); // already paused: nothing
    QVERIFY(!flash->Playing());
    item(w.get(), "MiPlay")->trigger();
    QVERIFY(flash->Playing());
    item(w.get(), "MiBackPopPlayPause")->trigger();
    QVERIFY(!flash->Playing());

    // Fast forward and rewind by PlayStep, inside the movie, keeping the paused state.
    flash->GotoFrame(200);
    item(w.get(), "MiNextSomeFrames")->trigger();
    QCOMPARE(flash->CurrentFrame(), 249);
    QVERIFY(!flash->Playing());
    flash->GotoFrame(30);
    item(w.get(), "N7")->trigger();
    QCOMPARE(flash->CurrentFrame(), 0);
    w->settings().PlayStep = 10;
    item(w.get(), "MiBackPopPreSomeFrames")->trigger();
    QCOMPARE(flash->CurrentFrame(), 10);

    // Single frames.
    item(w.get(), "MiNextFrame")->trigger();
    QCOMPARE(flash->CurrentFrame(), 11);
    item(w.get(), "MiBackPopNextFrame")->trigger();
    QCOMPARE(flash->CurrentFrame(), 10);

    // The progress slider follows the frame and seeks where it is put.
    w->SetProgressPos(125);
    QCOMPARE(w->ProgressPosFromSlider(), 125);
    w->SetProgressPos(400); // clamped to the frame count
    QCOMPARE(w->ProgressPosFromSlider(), 250);

    // Stop goes back to the logo.
    item(w.get(), "N2")->trigger();
    QCOMPARE(w->playMode(), PlayMode::Idle);
    QCOMPARE(flash->Movie(), w->logoMoviePath());
}

void TestMainFrm::progressKnobDragSeeksEveryFifthMove()
{
    Env env;
    auto w = env.makeWindow();
    w->resize(700, 450);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    item(w.get(), "MiAutoSize")->trigger(); // keep the bar long
    w->OpenFile(env.copy(kSwf250, QStringLiteral("drag.swf")));
    QVERIFY(velumo::test::waitOpened(*w));
    TShockwaveFlash* flash = w->flash();
    QVERIFY(flash->Playing());
    QWidget* knob = child<QWidget>(w.get(), "ProSlider");
    auto send = [&](QEvent::Type type, int globalX, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPoint global(globalX, knob->mapToGlobal(knob->rect().center()).y());
        QMouseEvent event(type, QPointF(knob->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(knob, &event);
    };

    // Pressing the knob pauses the movie and the timers and seeks to the knob.
    const int start = knob->mapToGlobal(knob->rect().center()).x();
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!flash->Playing());
    QVERIFY(w->bars()->isChecked(MainFrmBars::Button::Pause));
    QVERIFY(!child<QTimer>(w.get(), "ProgressTimer")->isActive());
    const int pressedFrame = flash->CurrentFrame();

    // Twelve moves: the movie follows on the fifth and the tenth only.
    QList<int> frames;
    QList<int> knobFrames;
    for (int move = 1; move <= 12; ++move) {
        send(QEvent::MouseMove, start + move * 20, Qt::NoButton, Qt::LeftButton);
        frames.append(flash->CurrentFrame());
        knobFrames.append(w->ProgressPosFromSlider());
    }
    QCOMPARE(frames.at(3), pressedFrame);
    QVERIFY(frames.at(4) > pressedFrame);
    QCOMPARE(frames.at(4), frames.at(8));
    QVERIFY(frames.at(9) > frames.at(4));
    QCOMPARE(frames.at(11), frames.at(9));
    QCOMPARE(frames.at(4), knobFrames.at(4));
    QCOMPARE(frames.at(9), knobFrames.at(9));

    // Releasing plays on as before and restarts the timers.
    send(QEvent::MouseButtonRelease, start + 240, Qt::LeftButton, Qt::NoButton);
    QVERIFY(flash->Playing());
    QVERIFY(child<QTimer>(w.get(), "ProgressTimer")->isActive());
    QVERIFY(child<QTimer>(w.get(), "BtnStateTimer")->isActive());
}

void TestMainFrm::volumeCommandsAndSlider()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    struct Case {
        int start;
        const char* command;
        int expected;
    };
    const Case cases[] = {{253, "N12", 255}, {100, "N12", 105}, {2, "N13", 0}, {128, "N13", 123}};
    for (const Case& c : cases) {
        w->SetVolume(c.start);
        item(w.get(), c.command)->trigger();
        QCOMPARE(w->GetVolume(), c.expected);
        QCOMPARE(w->flash()->Volume(), c.expected);
        // The knob stands for the same volume, within one step of its track.
        QVERIFY(qAbs(w->bars()->volumeFromSlider() - c.expected) <= 5);
    }
    w->SetVolumeSlider(0);
    QCOMPARE(w->bars()->volumeFromSlider(), 0);
    w->SetVolumeSlider(300);
    QCOMPARE(w->bars()->volumeFromSlider(), 255);

    // A wheel turn that no child takes: +8 per notch, clamped.
    w->SetVolume(250);
    QWheelEvent wheel(QPointF(10, 10), QPointF(w->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.get(), &wheel);
    QCOMPARE(w->GetVolume(), 255);
    QWheelEvent down(QPointF(10, 10), QPointF(w->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.get(), &down);
    QCOMPARE(w->GetVolume(), 247);
}

void TestMainFrm::timeLabelClickSwitchesToFrames()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    w->OpenFile(env.copy(kSwf25, QStringLiteral("t.swf")));
    QVERIFY(velumo::test::waitOpened(*w));
    w->flash()->setPlaying(false);
    w->flash()->GotoFrame(12);
    QLabel* label = child<QLabel>(w.get(), "ShowTimelbl");
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(w->timeDisplayMode(), 2);
    QCOMPARE(w->bars()->timeText(), QStringLiteral("12 / 25"));
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(w->timeDisplayMode(), 1);
    QCOMPARE(w->bars()->timeText(), QStringLiteral("00:01/00:02"));
}

void TestMainFrm::fullScreenBarsFollowTheCursor()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QWidget* toolBar = child<QWidget>(w.get(), "ToolBtnPnl");
    QWidget* sliderBar = child<QWidget>(w.get(), "SliderPnl");
    const QRect screen = w->screen()->geometry();

    QCursor::setPos(screen.center());
    item(w.get(), "MiFullScr")->trigger();
    QVERIFY(w->isFullScreenMode());
    QVERIFY(item(w.get(), "MiFullScr")->isChecked());
    QVERIFY(item(w.get(), "MiBackPopFullScr")->isChecked());
    QVERIFY(child<QTimer>(w.get(), "FullScrTimer")->isActive());
    QVERIFY(!toolBar->isVisible());
    QVERIFY(!sliderBar->isVisible());

    // Near the bottom edge the bars come up within the timer's period, and go again above it.
    QCursor::setPos(screen.center().x(), screen.bottom() - 20);
    QTRY_VERIFY_WITH_TIMEOUT(toolBar->isVisible() && sliderBar->isVisible(), 10000);
    QCursor::setPos(screen.center());
    QTRY_VERIFY_WITH_TIMEOUT(!toolBar->isVisible(), 10000);

    // Locking shows nothing new and stops the timer; unlocking hides the bars at once.
    item(w.get(), "MiLockTb")->trigger();
    QVERIFY(!child<QTimer>(w.get(), "FullScrTimer")->isActive());
    QVERIFY(w->bars()->isChecked(MainFrmBars::Button::LockTb));
    item(w.get(), "N16")->trigger();
    QVERIFY(!w->settings().LockToolBar);
    QVERIFY(child<QTimer>(w.get(), "FullScrTimer")->isActive());

    // The list shows in full screen without changing the setting for the windowed view.
    item(w.get(), "N14")->trigger();
    QVERIFY(child<QWidget>(w.get(), "PlayListPnl")->isVisible());
    QVERIFY(!w->settings().ShowList);
    QVERIFY(!item(w.get(), "MiShowList")->isChecked());

    // Esc leaves full screen only while EscCancelFullScreen is on.
    w->settings().EscCancelFullScreen = false;
    item(w.get(), "N17")->trigger();
    QVERIFY(w->isFullScreenMode());
    w->settings().EscCancelFullScreen = true;
    item(w.get(), "N17")->trigger();
    QVERIFY(!w->isFullScreenMode());
    QVERIFY(toolBar->isVisible());
    QVERIFY(!child<QTimer>(w.get(), "FullScrTimer")->isActive());
    item(w.get(), "N17")->trigger(); // outside full screen: nothing
    QVERIFY(!w->isFullScreenMode());
    QVERIFY(!child<QWidget>(w.get(), "PlayListPnl")->isVisible()); // back as ShowList says

    // A window partly above the screen comes back at its top edge.
    w->move(w->x(), -30);
    item(w.get(), "MiFullScr")->trigger();
    item(w.get(), "MiFullScr")->trigger();
    QTRY_VERIFY(w->geometry().top() >= 0);

    // With locked bars full screen keeps them and runs no timer.
    item(w.get(), "MiLockTb")->trigger();
    item(w.get(), "MiBackPopFullScr")->trigger();
    QVERIFY(w->isFullScreenMode());
    QVERIFY(toolBar->isVisible());
    QVERIFY(!child<QTimer>(w.get(), "FullScrTimer")->isActive());
}

void TestMainFrm::panelsAreNeverShownTogether()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    QWidget* list = child<QWidget>(w.get(), "PlayListPnl");
    QWidget* listSpt = child<QWidget>(w.get(), "PlayListSpt");
    QWidget* explorer = child<QWidget>(w.get(), "ExplorerPnl");
    QWidget* explorerSpt = child<QWidget>(w.get(), "ExplorerSpt");
    QVERIFY(!list->isVisible() && !explorer->isVisible());

    item(w.get(), "MiShowList")->trigger();
    QVERIFY(list->isVisible() && listSpt->isVisible());
    QVERIFY(w->settings().ShowList);
    QVERIFY(w->bars()->isChecked(MainFrmBars::Button::ShowList));
    QVERIFY(!w->navInExplorer());

    item(w.get(), "MiShowExplorer")->trigger();
    QVERIFY(explorer->isVisible() && explorerSpt->isVisible());
    QVERIFY(!list->isVisible());
    QVERIFY(!w->settings().ShowList);
    QVERIFY(!item(w.get(), "MiShowList")->isChecked());
    QVERIFY(w->settings().ShowExplorer);
    QVERIFY(w->navInExplorer());

    item(w.get(), "N14")->trigger();
    QVERIFY(list->isVisible());
    QVERIFY(!explorer->isVisible());
    QVERIFY(!w->settings().ShowExplorer);

    // "×" closes the list; one click on the menu item shows it again.
    QTest::mouseClick(child<QWidget>(w.get(), "PLstBtn_Close"), Qt::LeftButton);
    QVERIFY(!list->isVisible());
    QVERIFY(!item(w.get(), "MiShowList")->isChecked());
    item(w.get(), "MiShowList")->trigger();
    QVERIFY(list->isVisible());
}

void TestMainFrm::splitterRefusesBelow80()
{
    QWidget panel;
    panel.setFixedWidth(100);
    PanelSplitter splitter(&panel, PanelSplitter::PanelSide::Right);
    QVERIFY(splitter.dragBy(20)); // towards the panel: 80 is still allowed
    QCOMPARE(panel.width(), 80);
    QVERIFY(!splitter.dragBy(1));
    QCOMPARE(panel.width(), 80);
    QVERIFY(splitter.dragBy(-50));
    QCOMPARE(panel.width(), 130);

    // In the window the play area before the splitter keeps 80 pixels as well, so a wide drag
    // never pushes the window wider.
    Env env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    item(w.get(), "MiShowList")->trigger();
    auto* listSpt = child<PanelSplitter>(w.get(), "PlayListSpt");
    QTRY_VERIFY(listSpt->isVisible() && listSpt->x() > 200);
    const int windowWidth = w->width();
    QVERIFY(listSpt->dragBy(80 - listSpt->x()));
    QTRY_COMPARE(w->flash()->width(), 80);
    QVERIFY(!listSpt->dragBy(-1));
    QVERIFY(listSpt->dragBy(10));
    QTRY_COMPARE(w->flash()->width(), 90);
    QCOMPARE(w->width(), windowWidth);
}

void TestMainFrm::rightClickAndDoubleClickOnThePlayArea()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QWidget* swfMenu = child<QMenu>(w.get(), "SwfPopMenu");
    QWidget* nullMenu = child<QMenu>(w.get(), "NullPopMenu");
    // Right-clicks the play area and answers the menu that popped up (closing it; the
    // control's own menu runs a loop of its own).
    auto rightClick = [&]() -> QWidget* {
        const QPoint local = w->flash()->rect().center();
        QCursor::setPos(w->flash()->mapToGlobal(local));
        QWidget* shown = nullptr;
        bool answered = false;
        // Runs in the menu's own loop when it has one, else right after the event.
        QTimer::singleShot(0, [&shown, &answered] {
            shown = QApplication::activePopupWidget();
            if (shown)
                shown->close();
            answered = true;
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, w->flash()->mapToGlobal(local));
        QApplication::sendEvent(w->flash(), &event);
        [&] { QTRY_VERIFY(answered); }();
        return shown;
    };

    // A double-click on the play area toggles full screen while DbClickFullScreen is on.
    auto doubleClick = [&] {
        const QPoint local = w->flash()->rect().center();
        QCursor::setPos(w->flash()->mapToGlobal(local));
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(local), QPointF(w->flash()->mapToGlobal(local)),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->flash(), &event);
        QTest::qWait(20);
    };
    doubleClick();
    QTRY_VERIFY(w->isFullScreenMode());
    doubleClick();
    QTRY_VERIFY(!w->isFullScreenMode());
    w->settings().DbClickFullScreen = false;
    doubleClick();
    QVERIFY(!w->isFullScreenMode());
    w->settings().DbClickFullScreen = true;

    QCOMPARE(rightClick(), nullMenu); // the logo is showing
    w->OpenFile(env.copy(kSwf25, QStringLiteral("r.swf")));
    QVERIFY(velumo::test::waitOpened(*w));
    QCOMPARE(rightClick(), swfMenu);

    // While a modal dialog is open, or with the control's own menu chosen, no player menu.
    w->setModalDialogOpen(ModalDialog::About, true);
    QWidget* shown = rightClick();
    QVERIFY(shown != swfMenu && shown != nullMenu);
    w->setModalDialogOpen(ModalDialog::About, false);
    item(w.get(), "MiActiveXMenu")->trigger();
    QCOMPARE(int(w->settings().BackMenu), 0);
    shown = rightClick();
    QVERIFY(shown != swfMenu && shown != nullMenu);
}

void TestMainFrm::droppedFilesGoToTheFirstList()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    const QString a = env.copy(kSwf25, QStringLiteral("one.swf"));
    const QString b = env.copy(kSwf25, QStringLiteral("two.swf"));
    const QString text = env.write(QStringLiteral("three.txt"), "x");
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(text), QUrl::fromLocalFile(b)});
    const QPoint at = w->flash()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->flash(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->flash(), &drop);
    QVERIFY(velumo::test::waitOpened(*w));
    QCOMPARE(w->list(0), (QStringList{a, b}));
    QCOMPARE(w->currentFile(), a);
    delete mime;
}

void TestMainFrm::fileButtonsKeepThePointerAfterAutoSize()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QString big = env.copy(kSwf25, QStringLiteral("big.swf")); // 320x240
    const QString small = env.copy(kSwf160, QStringLiteral("small.swf"));
    QVERIFY(w->settings().AutoSize);
    // Nothing is selected in the list yet, so the next file is its first row.
    w->AddFileToLst(small, 0);
    w->AddFileToLst(big, 0);
    w->ShowCurLst();
    w->OpenFile(big);
    QVERIFY(velumo::test::waitOpened(*w));
    QTRY_COMPARE(w->flash()->height(), 240);

    // The step shrinks the window, which moves the button; the pointer follows it.
    auto* next = child<QWidget>(w.get(), "TBtnNextFile");
    const QPoint pressed(7, 9);
    const QPoint before = next->mapToGlobal(pressed);
    QCursor::setPos(0, 0);
    QTest::mousePress(next, Qt::LeftButton, Qt::NoModifier, pressed);
    QTest::mouseRelease(next, Qt::LeftButton, Qt::NoModifier, pressed);
    QVERIFY(velumo::test::waitOpened(*w));
    QCOMPARE(w->currentFile(), small);
    QTRY_COMPARE(w->flash()->height(), 120);
    QVERIFY(next->mapToGlobal(pressed) != before);
    QTRY_COMPARE(QCursor::pos(), next->mapToGlobal(pressed));

    // Without auto size the pointer is left alone.
    item(w.get(), "MiAutoSize")->trigger();
    QCursor::setPos(0, 0);
    QTest::mousePress(next, Qt::LeftButton, Qt::NoModifier, pressed);
    QTest::mouseRelease(next, Qt::LeftButton, Qt::NoModifier, pressed);
    QCoreApplication::processEvents();
    QCOMPARE(QCursor::pos(), QPoint(0, 0));
}

void TestMainFrm::autoSizeStaysWithinTheScreen()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // FWS, version 8, a stage of 40,000 x 40,000 pixels, one empty frame.
    const int bits = 21;
    const std::uint32_t fields[4] = {0, 40000 * 20, 0, 40000 * 20};
    QString text = QString::number(bits, 2).rightJustified(5, QLatin1Char('0'));
    for (std::uint32_t v : fields)
        text += QString::number(v, 2).rightJustified(bits, QLatin1Char('0'));
    while (text.size() % 8)
        text += QLatin1Char('0');
    QByteArray body;
    for (int i = 0; i < text.size(); i += 8)
        body.append(char(text.mid(i, 8).toInt(nullptr, 2)));
    body.append(QByteArray("\x00\x18\x01\x00\x00\x00", 6));
    QByteArray movie = QByteArray("FWS\x08", 4);
    const quint32 length = quint32(8 + body.size());
    for (int i = 0; i < 4; ++i)
        movie.append(char((length >> (8 * i)) & 0xFF));
    movie.append(body);
    const QString path = env.path("huge.swf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(movie);
    file.close();

    w->OpenFile(path);
    QVERIFY(velumo::test::waitOpened(*w));
    const QRect area = w->screen()->availableGeometry();
    QVERIFY(w->frameGeometry().width() <= area.width());
    QVERIFY(w->frameGeometry().height() <= area.height());
    QVERIFY(area.contains(w->frameGeometry().topLeft()));
}

void TestMainFrm::gotoFrameAndOpenUrlMessages()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    w->OpenFile(env.copy(kSwf250, QStringLiteral("g.swf")));
    QVERIFY(velumo::test::waitOpened(*w));
    w->flash()->setPlaying(false);

    // Answers the dialog once it is up: a bad input, then a good one.
    auto answer = [](const char* editName, const QStringList& inputs, bool* seenFlag, TFrmMain* window) {
        whenModal(window, [=](QWidget* dialog) {
            *seenFlag = window->anyModalDialogOpen();
            auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(editName));
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"));
            QVERIFY(edit && ok);
            for (const QString& input : inputs) {
                edit->setText(input);
                ok->click();
            }
        });
    };

    bool flagSet = false;
    answer("FrameEdit", {QStringLiteral("abc"), QStringLiteral(" 12 ")}, &flagSet, w.get());
    item(w.get(), "MiBackPopGotoFrame")->trigger();
    QVERIFY(flagSet);
    QVERIFY(!w->anyModalDialogOpen());
    QCOMPARE(int(env.messages.size()), 1);
    QCOMPARE(env.messages.at(0).text, QStringLiteral("输入框内填入的必须是数字！"));
    QCOMPARE(w->flash()->CurrentFrame(), 11); // frames are typed counted from 1

    env.messages.clear();
    const QString other = env.copy(kSwf25, QStringLiteral("u.swf"));
    answer("UrlEdit", {env.path("home") + QStringLiteral("/none.swf"), other}, &flagSet, w.get());
    item(w.get(), "MiOpenURL")->trigger();
    QVERIFY(velumo::test::waitOpened(*w));
    QCOMPARE(int(env.messages.size()), 1);
    QCOMPARE(env.messages.at(0).text, QStringLiteral("文件不存在！"));
    QCOMPARE(w->currentFile(), other);
}

void TestMainFrm::openAndColourDialogs()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    const QString a = env.copy(kSwf25, QStringLiteral("first.swf"));
    const QString b = env.copy(kSwf25, QStringLiteral("second.swf"));

    // The open dialog: its filters, several files chosen, all into the first list, the first opens.
    QStringList filters;
    whenModal(w.get(), [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        filters = dialog->nameFilters();
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        dialog->setDirectory(env.path("home"));
        dialog->selectFile(QStringLiteral("\"first.swf\" \"second.swf\""));
        static_cast<QDialog*>(dialog)->accept();
    });
    item(w.get(), "MiOpen")->trigger();
    QVERIFY(velumo::test::waitOpened(*w));
    QVERIFY(filters.value(0).startsWith(QStringLiteral("支持的格式(*.SWF;*.EXE;*.FLV) (")));
    QCOMPARE(w->list(0), (QStringList{a, b}));
    QCOMPARE(w->currentFile(), a);
    QCOMPARE(w->settings().OpenFilePath, env.path("home"));

    // A custom background: stored as a Windows colour value, handed to the control as RGB.
    whenModal(w.get(), [](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        QVERIFY(dialog);
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    item(w.get(), "MiBkColorSelect")->trigger();
    QCOMPARE(w->settings().BkColor, 0x563412);
    QVERIFY(!w->settings().DefaultBkColor);
    QCOMPARE(w->flash()->BackgroundColor(), 0x123456);
    QVERIFY(item(w.get(), "MiBkColorSelect")->isChecked());
    item(w.get(), "MiBkColorDefault")->trigger();
    QCOMPARE(w->flash()->BackgroundColor(), -1);
    QVERIFY(w->settings().DefaultBkColor);
}

void TestMainFrm::closeSavesSettingsListsAndRemovesTemporaryFiles()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    const QString movie = env.copy(kSwf25, QStringLiteral("keep.swf"));
    w->HandOffPath(movie);
    QVERIFY(velumo::test::waitOpened(*w));
    w->OpenFile(env.copy(kProjector, QStringLiteral("p.exe")));
    QVERIFY(velumo::test::waitOpened(*w));
    QVERIFY(QFile::exists(w->tempMoviePath()));
    item(w.get(), "MiForcePlay")->trigger();
    item(w.get(), "MiSkinQQ")->trigger();
    const QString logo = w->logoMoviePath();
    const QString tempMovie = w->tempMoviePath();
    item(w.get(), "MiExit")->trigger();
    QVERIFY(env.messages.empty());

    QFile ini(env.app(QStringLiteral("VLM.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    QVERIFY(text.contains(QStringLiteral("ForcePlay=1")));
    QVERIFY(text.contains(QStringLiteral("Skin=2")));
    QVERIFY(!text.contains(QStringLiteral("LastFrm"))); // only with LoadLastSize
    QVERIFY(QFile::exists(env.app(QStringLiteral("mlst.plt"))));
    QVERIFY(!QFile::exists(env.app(QStringLiteral("fav.plt"))));
    QVERIFY(!QFile::exists(logo));
    QVERIFY(!QFile::exists(tempMovie));

    // The next start reads them back.
    auto again = env.makeWindow();
    again->show();
    QVERIFY(again->settings().ForcePlay);
    QVERIFY(item(again.get(), "MiForcePlay")->isChecked());
    QVERIFY(item(again.get(), "MiSkinQQ")->isChecked());
    QCOMPARE(again->list(0), QStringList{movie});
}

void TestMainFrm::closeWithUnwritableSettingsStillSavesLists()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    // A folder where VLM.ini should be: the settings cannot be replaced.
    QVERIFY(QDir().mkpath(env.paths.location.iniPath));
    const QString movie = env.copy(kSwf25, QStringLiteral("m.swf"));
    w->HandOffPath(movie);
    QVERIFY(velumo::test::waitOpened(*w));
    const QString logo = w->logoMoviePath();
    w->close();
    QCOMPARE(int(env.messages.size()), 1);
    QCOMPARE(env.messages.front().caption, QStringLiteral("错误"));
    QVERIFY(QFile::exists(env.app(QStringLiteral("mlst.plt"))));
    QVERIFY(!QFile::exists(logo));
}

namespace {

// Every item the window built for a command (menus, pop-ups, hidden entries).
QList<QAction*> itemsOf(QObject* window, Command command)
{
    QList<QAction*> found;
    for (QAction* a : window->findChildren<QAction*>())
        if (a->data().isValid() && a->data().toInt() == static_cast<int>(command))
            found.append(a);
    return found;
}

// Closes every modal dialog that comes up and counts them.
class ModalCloser {
public:
    explicit ModalCloser(QObject* owner)
        : m_poll(new QTimer(owner))
    {
        m_poll->setInterval(10);
        QObject::connect(m_poll, &QTimer::timeout, m_poll, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++m_seen;
                dialog->reject();
            }
        });
        m_poll->start();
    }
    int seen() const { return m_seen; }

private:
    QTimer* m_poll;
    int m_seen = 0;
};

void clickButton(QWidget* button)
{
    // Inside the main part of a split button as well.
    const QPoint at(5, 5);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

void TestMainFrm::commandTableMakesEveryItem()
{
    Env env;
    auto w = env.makeWindow();
    w->show();

    // Every command has its row, in order.
    const auto rows = TFrmMain::commandRows();
    QCOMPARE(int(rows.size()), kCommandCount);
    for (int i = 0; i < kCommandCount; ++i)
        QCOMPARE(static_cast<int>(rows[i].command), i);

    // Each item of every layout exists once, as the layout says, and an item whose command has
    // no handler is disabled.
    std::set<std::string> names;
    int disabledForNoHandler = 0;
    for (MenuId menu : {MenuId::MainMenu, MenuId::SwfPopMenu, MenuId::NullPopMenu, MenuId::CaptureDownMenu}) {
        int depth = 0;
        for (const MenuEntry& entry : TFrmMain::menuLayout(menu)) {
            depth += entry.kind == MenuEntry::Kind::SubMenu ? 1 : entry.kind == MenuEntry::Kind::EndSubMenu ? -1 : 0;
            QVERIFY(depth >= 0);
            if (entry.kind == MenuEntry::Kind::SubMenu) {
                QVERIFY2(names.insert(entry.objectName).second, entry.objectName);
                QMenu* sub = child<QMenu>(w.get(), entry.objectName);
                QCOMPARE(sub->title(), QString::fromUtf8(entry.caption));
                continue;
            }
            if (entry.kind != MenuEntry::Kind::Item)
                continue;
            QVERIFY2(names.insert(entry.objectName).second, entry.objectName);
            const QList<QAction*> found = w->findChildren<QAction*>(QString::fromLatin1(entry.objectName));
            QVERIFY2(found.size() == 1, entry.objectName);
            QAction* a = found.front();
            QCOMPARE(a->text(), QString::fromUtf8(entry.caption));
            QCOMPARE(a->isCheckable(), entry.checkable());
            QCOMPARE(a->data().toInt(), static_cast<int>(entry.command));
            if (!TFrmMain::hasHandler(entry.command)) {
                QVERIFY2(!a->isEnabled(), entry.objectName);
                ++disabledForNoHandler;
            }
        }
        QCOMPARE(depth, 0);
    }
    // Every command has its handler, so no item is disabled for want of one.
    QCOMPARE(disabledForNoHandler, 0);
    for (int command = 0; command < kCommandCount; ++command)
        QVERIFY2(TFrmMain::hasHandler(static_cast<Command>(command)), QByteArray::number(command).constData());

    // The hidden entries carry the sixteen hotkey actions in order, then Esc.
    for (int i = 0; i < int(kHotkeyActions.size()); ++i) {
        const QByteArray name = "N" + QByteArray::number(i + 1);
        QVERIFY(names.insert(name.toStdString()).second);
        QAction* hidden = item(w.get(), name.constData());
        QCOMPARE(hidden->text(), QString::fromUtf8(kHotkeyActions[i].shownName));
        QCOMPARE(hidden->data().toInt(), static_cast<int>(kHotkeyActions[i].command));
        QCOMPARE(hidden->isEnabled(), TFrmMain::hasHandler(kHotkeyActions[i].command));
        // A fresh settings file gives every action its default local key.
        QCOMPARE(hidden->shortcut(),
            hidden->isEnabled() ? shortcutSequence(kHotKeyActionInfo[i].defaultHotKey) : QKeySequence());
    }
    QVERIFY(item(w.get(), "N9")->isEnabled()); // the screenshot hotkey's entry
    QCOMPARE(item(w.get(), "N17")->data().toInt(), static_cast<int>(Command::EscFullScreen));
    QCOMPARE(item(w.get(), "N17")->shortcut(), QKeySequence(Qt::Key_Escape));

    // Toolbar buttons are enabled exactly when their command has a handler.
    for (const ToolbarEntry& entry : TFrmMain::toolbarLayout())
        QCOMPARE(w->bars()->isEnabled(entry.button), TFrmMain::hasHandler(entry.command));
    QVERIFY(w->bars()->isEnabled(MainFrmBars::Button::Capture));
    QVERIFY(w->bars()->isEnabled(MainFrmBars::Button::SwapList));
}

void TestMainFrm::everySourceOfACommandRunsItsHandler()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ModalCloser closer(w.get());
    QSignalSpy runs(w.get(), &TFrmMain::commandTriggered);
    const QString movie = env.copy(kSwf250, QStringLiteral("c.swf"));

    // Each toolbar button and each enabled item of its command run that command once; a button
    // or item whose command has no handler runs nothing.
    for (const ToolbarEntry& entry : TFrmMain::toolbarLayout()) {
        if (!w->IsMovieLoaded()) {
            w->OpenFile(movie);
            QVERIFY(velumo::test::waitOpened(*w));
        }
        const bool handled = TFrmMain::hasHandler(entry.command);
        runs.clear();
        clickButton(w->bars()->widget(entry.button));
        QTRY_COMPARE(int(runs.size()), handled ? 1 : 0);
        if (handled)
            QCOMPARE(runs.front().front().value<Command>(), entry.command);
        for (QAction* source : itemsOf(w.get(), entry.command)) {
            if (!w->IsMovieLoaded()) {
                w->OpenFile(movie);
                QVERIFY(velumo::test::waitOpened(*w));
            }
            runs.clear();
            source->trigger();
            QTRY_COMPARE(int(runs.size()), handled ? 1 : 0);
            if (handled)
                QCOMPARE(runs.front().front().value<Command>(), entry.command);
        }
    }

    // The same effect from every source: the toggles flip their setting each time, and the
    // open command's sources (the play button while nothing is open) show the open dialog.
    struct Toggle {
        Command command;
        MainFrmBars::Button button;
        std::function<bool()> state;
    };
    const Toggle toggles[] = {
        {Command::ShowList, MainFrmBars::Button::ShowList, [&] { return w->settings().ShowList; }},
        {Command::ShowExplorer, MainFrmBars::Button::Explorer, [&] { return w->settings().ShowExplorer; }},
        {Command::LockToolBar, MainFrmBars::Button::LockTb, [&] { return w->settings().LockToolBar; }},
    };
    for (const Toggle& toggle : toggles) {
        QList<QAction*> sources = itemsOf(w.get(), toggle.command);
        QVERIFY(sources.size() >= 2); // a menu item and a hidden entry at least
        for (QAction* source : sources) {
            const bool before = toggle.state();
            source->trigger();
            QVERIFY2(toggle.state() != before, qPrintable(source->objectName()));
            QCOMPARE(w->bars()->isChecked(toggle.button), toggle.state());
            const bool afterItem = toggle.state();
            clickButton(w->bars()->widget(toggle.button));
            QCOMPARE(toggle.state(), !afterItem);
        }
    }
    w->CloseMovie();
    const int dialogsBefore = closer.seen();
    const QList<QAction*> openSources = itemsOf(w.get(), Command::Open);
    QCOMPARE(openSources.size(), 3); // MiOpen, MiBackPopOpenFile, NullPlay
    for (QAction* source : openSources)
        source->trigger();
    clickButton(w->bars()->widget(MainFrmBars::Button::OpenFile));
    clickButton(w->bars()->widget(MainFrmBars::Button::Play));
    QTRY_COMPARE(closer.seen() - dialogsBefore, 5);
}

void TestMainFrm::startupBenchReportsTheFirstLogoFrame()
{
    struct Case {
        QStringList args;
        std::optional<int> seconds;
        bool maximized;
    };
    const Case cases[] = {
        {{}, std::nullopt, false},
        {{QStringLiteral("a.swf")}, std::nullopt, false},
        {{QStringLiteral("--maximized")}, std::nullopt, false},
        {{QStringLiteral("--bench-startup")}, 3, false},
        {{QStringLiteral("--bench-startup"), QStringLiteral("7")}, 7, false},
        {{QStringLiteral("--bench-startup"), QStringLiteral("-2")}, 0, false},
        {{QStringLiteral("--bench-startup"), QStringLiteral("5"), QStringLiteral("--maximized")}, 5, true},
    };
    for (const Case& c : cases) {
        QCOMPARE(StartupBench::requestedSeconds(c.args), c.seconds);
        QCOMPARE(StartupBench::requestedMaximized(c.args), c.maximized);
    }

    Env env;
    auto w = env.makeWindow();
    QStringList lines;
    new StartupBench(*w, 0, [&lines](const QString& line) { lines.append(line); });
    w->show();
    QTRY_COMPARE(lines.size(), 3);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("first logo frame painted after ")), qPrintable(lines.at(0)));
    const double seconds = lines.at(0).section(QLatin1Char(' '), 5, 5).toDouble();
    QVERIFY(seconds > 0);
    // The logo's processor time as a share of a core, with the size it was drawn at.
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("logo cost: ")), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(1).contains(QStringLiteral("% of a core over "))
            && lines.at(1).endsWith(
                QStringLiteral("play area %1 x %2").arg(w->flash()->width()).arg(w->flash()->height())),
        qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).contains(QStringLiteral("peak resident")), qPrintable(lines.at(2)));
    // The bench closes the window, which saves as a user's close does.
    QTRY_VERIFY(!w->isVisible());
    QVERIFY(QFile::exists(env.app(QStringLiteral("VLM.ini"))));
}

QTEST_MAIN(TestMainFrm)
#include "tst_mainfrm.moc"
