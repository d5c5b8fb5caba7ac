// The player window as a user meets it: the wheel and the keyboard, sizes kept between runs,
// small windows, status lines and the small touches. Offscreen, every file in a private folder.
#include "lists/ListController.h"
#include "lists/PlayListPanel.h"
#include "platform/IniFile.h"
#include "playback/TShockwaveFlash.h"
#include "shell/MainFrm.h"
#include "tests/support/WindowEnv.h"
#include "tools/swfwriter/SwfWriter.h"
#include "ui/StatusLine.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <memory>
#include <optional>

// Declared a friend by QCoreApplication: delivers an event as the window system would, which
// lets wheel turns climb to the parents as they do for a real wheel.
bool qt_sendSpontaneousEvent(QObject* receiver, QEvent* event)
{
    return QCoreApplication::sendSpontaneousEvent(receiver, event);
}

using namespace velumo;

namespace {

using Env = test::WindowEnv;
using test::Message;

const char* const kSwf25 = "flv1_320x240_10fps_25frames.swf"; // 320x240, 25 frames at 10 fps

// A stage of the given size filled with red, on a white background; `attributes` gives a
// FileAttributes tag first.
QString redStage(const Env& env, int width, int height, std::optional<std::uint32_t> attributes = {})
{
    using namespace swfwriter;
    SwfWriter swf(attributes ? 9 : 8, Rect::pixels(width, height), 12.0);
    if (attributes)
        swf.fileAttributes(*attributes);
    swf.setBackgroundColor({255, 255, 255});
    ShapeBuilder box;
    box.rect(0, 0, width * 20, height * 20, box.addFill(FillStyle::solid({255, 0, 0})));
    swf.defineShape(1, box);
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.showFrame();
    const ByteVector bytes = swf.finish();
    return env.write(QStringLiteral("red%1x%2_%3.swf").arg(width).arg(height).arg(attributes.value_or(0)),
        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

template <typename T> T* child(QObject* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

QAction* item(QObject* window, const char* name)
{
    return child<QAction>(window, name);
}

// Notches of the wheel over the middle of `target`, delivered as the window system does (only
// such events climb to the parents when the widget leaves them).
void turnWheel(QWidget* target, int notches)
{
    const QPoint local = target->rect().center();
    QWheelEvent wheel(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, 120 * notches),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    qt_sendSpontaneousEvent(target, &wheel);
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void wheelOverThePictureWorksAfterTheLists();
    void lastSizeSurvivesTenRestarts_data();
    void lastSizeSurvivesTenRestarts();
    void volumeIsKeptBetweenRuns();
    void swapListHintShowsItsLines();
    void commandLineErrorComesAfterTheWindow();
    void playingEntryIsHighlighted();
    void smallMoviesKeepEveryControl_data();
    void smallMoviesKeepEveryControl();
    void statusLineForWhatDoesNotPlayYet_data();
    void statusLineForWhatDoesNotPlayYet();
    void missingMovieIsNotAddedToTheFirstList();
    void handOffsInARowKeepTheirOrder();
};

void TestWindow::wheelOverThePictureWorksAfterTheLists()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    item(w.get(), "MiShowList")->trigger();
    w->AddFileToLst(env.copy(kSwf25, QStringLiteral("a.swf")), 0);
    w->ShowCurLst();
    auto* list = child<QListWidget>(w.get(), "PList");
    QTRY_VERIFY(list->isVisible() && list->count() == 1);
    QWidget* bar = child<QWidget>(w.get(), "ToolBtnPnl");

    // A click on a row gives the list the keyboard.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTRY_VERIFY(list->hasFocus());

    struct Case {
        const char* what;
        QWidget* over;
        int expectedChange;
    };
    // While the list has the keyboard only the picture takes the wheel for the volume.
    const Case listFocused[] = {{"over the picture", w->flash(), 8}, {"over the bars", bar, 0}};
    for (const Case& c : listFocused) {
        w->SetVolume(100);
        turnWheel(c.over, 1);
        QVERIFY2(w->GetVolume() == 100 + c.expectedChange, c.what);
    }

    // A click on the picture takes the keyboard back; then the bars take the wheel too.
    QTest::mouseClick(w->flash(), Qt::LeftButton, {}, w->flash()->rect().center());
    QTRY_VERIFY(w->flash()->hasFocus());
    const Case pictureFocused[] = {{"over the picture", w->flash(), -8}, {"over the bars", bar, -8}};
    for (const Case& c : pictureFocused) {
        w->SetVolume(100);
        turnWheel(c.over, -1);
        QVERIFY2(w->GetVolume() == 100 + c.expectedChange, c.what);
    }
}

void TestWindow::lastSizeSurvivesTenRestarts_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::newRow("default size") << QRect(237, 159, 550, 450);
    QTest::newRow("odd size") << QRect(37, 21, 601, 457);
}

void TestWindow::lastSizeSurvivesTenRestarts()
{
    QFETCH(QRect, stored);
    Env env;
    IniFile ini = env.paths.location.iniFile();
    QVERIFY(ini.writeValues({{QStringLiteral("FrmCfg"), QStringLiteral("LoadLastSize"), QStringLiteral("1")},
                                {QStringLiteral("LastFrm"), QStringLiteral("Left"), QString::number(stored.left())},
                                {QStringLiteral("LastFrm"), QStringLiteral("Top"), QString::number(stored.top())},
                                {QStringLiteral("LastFrm"), QStringLiteral("Height"), QString::number(stored.height())},
                                {QStringLiteral("LastFrm"), QStringLiteral("Width"), QString::number(stored.width())}})
                .ok());
    for (int run = 0; run < 10; ++run) {
        auto w = env.makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // What was restored is what gets stored: the frame's corner and the client size.
        QCOMPARE(w->pos(), stored.topLeft());
        QCOMPARE(w->size(), stored.size());
        w->close();
        const QRect saved(ini.readInteger(QStringLiteral("LastFrm"), QStringLiteral("Left"), -1),
            ini.readInteger(QStringLiteral("LastFrm"), QStringLiteral("Top"), -1),
            ini.readInteger(QStringLiteral("LastFrm"), QStringLiteral("Width"), -1),
            ini.readInteger(QStringLiteral("LastFrm"), QStringLiteral("Height"), -1));
        QCOMPARE(saved, stored);
    }
}

void TestWindow::volumeIsKeptBetweenRuns()
{
    Env env;
    {
        // A new installation starts at full volume.
        auto w = env.makeWindow();
        QCOMPARE(w->GetVolume(), 255);
        w->SetVolume(77);
        w->close();
    }
    const QString text = QString::fromUtf8([&] {
        QFile ini(env.paths.location.iniPath);
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }());
    QVERIFY2(text.contains(QStringLiteral("[VelumoCfg]\nVolume=77\n")), qPrintable(text));
    auto w = env.makeWindow();
    QCOMPARE(w->GetVolume(), 77);
    QCOMPARE(w->flash()->Volume(), 77);
    QVERIFY(qAbs(w->bars()->volumeFromSlider() - 77) <= 5);
}

void TestWindow::swapListHintShowsItsLines()
{
    Env env;
    auto w = env.makeWindow();
    const QString tip = child<QWidget>(w.get(), "TBtnSwapList")->toolTip();
    QCOMPARE(tip.split(QLatin1Char('\n')),
        (QStringList{QStringLiteral("切换列表"), QStringLiteral("第一列表：显示打开的SWF、FLV、EXE文件"),
            QStringLiteral("第二列表：载入打开的PLT播放列表文件")}));
    QVERIFY(!tip.contains(QLatin1Char('\r')));
}

void TestWindow::commandLineErrorComesAfterTheWindow()
{
    Env env;
    const QString bad = env.write(QStringLiteral("bad.swf"), QByteArray(100, '\x07'));
    auto w = env.makeWindow({bad});
    bool windowShown = false;
    w->setMessageHook([&](const QString& text, const QString& caption) {
        env.messages.push_back({text, caption});
        windowShown = w->isVisible();
    });
    QVERIFY(env.messages.empty());
    w->show();
    QTRY_COMPARE(int(env.messages.size()), 1);
    QCOMPARE(env.messages.front().text, QStringLiteral("本程序尚无法支持此文件！"));
    QVERIFY(windowShown);
}

void TestWindow::playingEntryIsHighlighted()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    auto* list = child<QListWidget>(w.get(), "PList");
    const QString first = env.copy(kSwf25, QStringLiteral("first.swf"));
    const QString second = env.copy(kSwf25, QStringLiteral("second.swf"));

    // Handed over by a second start: the new last row.
    w->HandOffPath(first);
    QVERIFY(velumo::test::waitOpened(*w));
    w->HandOffPath(second);
    QVERIFY(velumo::test::waitOpened(*w));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(list->item(1)->isSelected());

    // Chosen in the open dialog: the first chosen file's row.
    w->lists()->addOpenedFiles({first, env.write(QStringLiteral("notes.txt"), "x"), second});
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->currentRow(), 2);
    QVERIFY(list->item(2)->isSelected());
}

void TestWindow::smallMoviesKeepEveryControl_data()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<QSize>("movie");
    for (int skin = 0; skin < 3; ++skin)
        for (const QSize movie : {QSize(320, 240), QSize(64, 48)})
            QTest::addRow("skin %d, %dx%d", skin, movie.width(), movie.height()) << skin << movie;
}

void TestWindow::smallMoviesKeepEveryControl()
{
    QFETCH(int, skin);
    QFETCH(QSize, movie);
    Env env;
    IniFile ini = env.paths.location.iniFile();
    QVERIFY(ini.writeValues({{QStringLiteral("OtherCfg"), QStringLiteral("Skin"), QString::number(skin)}}).ok());
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QString path = redStage(env, movie.width(), movie.height());
    w->OpenFile(path);
    QVERIFY(velumo::test::waitOpened(*w));
    QVERIFY(env.messages.empty());
    // Auto size gives the movie's height, and the narrowest window the controls allow.
    QTRY_COMPARE(w->flash()->height(), movie.height());
    QTRY_VERIFY(w->width() == w->minimumWidth());
    QVERIFY(w->flash()->width() >= movie.width());
    const QPoint corner = w->pos();

    // Every control of both bars shows whole, inside its bar, none over another.
    for (const char* barName : {"ToolBtnPnl", "SliderPnl"}) {
        QWidget* bar = child<QWidget>(w.get(), barName);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->width(), w->width());
        std::vector<QRect> taken;
        for (QWidget* control : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QString name = control->objectName();
            // Backgrounds stretch under everything.
            if (name.startsWith(QLatin1String("TbPnl")) || name.startsWith(QLatin1String("SlPnl"))
                || name.startsWith(QLatin1String("ProPic")) || name == QLatin1String("ProSlider"))
                continue;
            QVERIFY2(control->isVisible(), qPrintable(name));
            QVERIFY2(bar->rect().contains(control->geometry()), qPrintable(name));
            for (const QRect& other : taken)
                QVERIFY2(!other.intersects(control->geometry()), qPrintable(name));
            taken.push_back(control->geometry());
        }
    }
    for (const char* name : {"ProPicL", "ProPicM", "ProPicR"}) {
        QWidget* part = child<QWidget>(w.get(), name);
        QVERIFY2(part->isVisible() && part->width() > 0, name);
        QVERIFY2(child<QWidget>(w.get(), "SliderPnl")->rect().contains(part->geometry()), name);
    }
    // The whole menu bar: every menu has its place on it, none is folded away.
    QMenuBar* menus = w->menuBar();
    for (QAction* menu : menus->actions()) {
        if (!menu->isVisible())
            continue;
        const QRect place = menus->actionGeometry(menu);
        QVERIFY2(!place.isEmpty() && menus->rect().contains(place), qPrintable(menu->text()));
    }
    for (QWidget* extension : menus->findChildren<QWidget*>(QStringLiteral("qt_menubar_ext_button")))
        QVERIFY(!extension->isVisible());

    // The movie is centred in the wider play area: red in the middle, white beside it.
    const QImage picture = w->flash()->currentFrameImage();
    const int margin = (w->flash()->width() - movie.width()) / 2;
    const int y = movie.height() / 2;
    QCOMPARE(QColor(picture.pixel(w->flash()->width() / 2, y)), QColor(Qt::red));
    QCOMPARE(QColor(picture.pixel(margin + 2, y)), QColor(Qt::red));
    QCOMPARE(QColor(picture.pixel(w->flash()->width() - margin - 3, y)), QColor(Qt::red));
    if (margin >= 4) {
        QCOMPARE(QColor(picture.pixel(margin - 3, y)), QColor(Qt::white));
        QCOMPARE(QColor(picture.pixel(w->flash()->width() - margin + 2, y)), QColor(Qt::white));
    }

    // The same movie again leaves the window where it is.
    w->OpenFile(path);
    QVERIFY(velumo::test::waitOpened(*w));
    QTest::qWait(50);
    QCOMPARE(w->pos(), corner);
    QCOMPARE(w->width(), w->minimumWidth());
}

void TestWindow::statusLineForWhatDoesNotPlayYet_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("line"); // a part of the line shown; empty: none
    QTest::newRow("ActionScript 3 movie") << "as3"
                                          << "ActionScript 3";
    QTest::newRow("ActionScript 2 movie with attributes") << "as2"
                                                          << "";
    QTest::newRow("plain movie") << "plain"
                                 << "";
    // Videos play: no line about them.
    QTest::newRow("video") << "flv"
                           << "";
}

void TestWindow::statusLineForWhatDoesNotPlayYet()
{
    QFETCH(QString, kind);
    QFETCH(QString, line);
    Env env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QString path;
    if (kind == QLatin1String("as3"))
        path = redStage(env, 550, 400, 0x08);
    else if (kind == QLatin1String("as2"))
        path = redStage(env, 550, 400, 0x01);
    else if (kind == QLatin1String("plain"))
        path = redStage(env, 550, 400);
    else
        path = env.copy("flv1_mp3_160x120_15fps_2s.flv", QStringLiteral("clip.flv"));
    w->OpenFile(path);
    QVERIFY(velumo::test::waitOpened(*w));
    // Never a box: a line over the play area that goes by itself.
    QVERIFY(env.messages.empty());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    auto* status = child<StatusLine>(w.get(), "StatusLine");
    QCOMPARE(status->parentWidget(), static_cast<QWidget*>(w->flash()));
    QCOMPARE(status->isVisible(), !line.isEmpty());
    if (line.isEmpty())
        return;
    QVERIFY2(status->text().contains(line), qPrintable(status->text()));
    QVERIFY(w->flash()->rect().contains(status->geometry()));
    auto* timer = child<QTimer>(status, "StatusLineTimer");
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), StatusLine::ShownMs);
    QTRY_VERIFY_WITH_TIMEOUT(!status->isVisible(), StatusLine::ShownMs + 2000);
}

void TestWindow::missingMovieIsNotAddedToTheFirstList()
{
    Env env;
    const QString there = env.copy(kSwf25, QStringLiteral("there.swf"));
    const QString missing = env.path("home") + QStringLiteral("/missing.swf");
    auto w = env.makeWindow({missing});
    w->show();
    QTest::qWait(50);
    QVERIFY(w->list(0).isEmpty());
    w->HandOffPath(missing);
    QVERIFY(velumo::test::waitOpened(*w));
    QVERIFY(w->list(0).isEmpty());
    QCOMPARE(w->flash()->Movie(), w->logoMoviePath());
    w->HandOffPath(there);
    QVERIFY(velumo::test::waitOpened(*w));
    QCOMPARE(w->list(0), QStringList{there});
    QVERIFY(env.messages.empty());
}

void TestWindow::handOffsInARowKeepTheirOrder()
{
    // Files handed over faster than they are read: each newer read replaces the older one, yet
    // every file that is there joins the list in the order it came, and the last one plays.
    Env env;
    auto w = env.makeWindow();
    w->show();
    const QString a = env.copy(kSwf25, QStringLiteral("a.swf"));
    const QString b = env.copy(kSwf25, QStringLiteral("b.swf"));
    const QString c = env.copy(kSwf25, QStringLiteral("c.swf"));
    const QString plain = env.write(QStringLiteral("tool.exe"), QByteArray(64, 'x'));
    w->HandOffPath(a);
    w->HandOffPath(env.path("home") + QStringLiteral("/gone.swf"));
    w->HandOffPath(b);
    w->HandOffPath(plain);
    w->HandOffPath(c);
    QVERIFY(velumo::test::waitOpened(*w));
    QCOMPARE(w->list(0), (QStringList{a, b, c}));
    QCOMPARE(w->currentFile(), c);
    QVERIFY(env.messages.empty());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
