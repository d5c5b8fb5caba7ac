// The screen-saver program on a private Xvfb: it draws the configured movie into a window the
// test creates (given by -window-id, or by XSCREENSAVER_WINDOW with -root), with the configured
// background, keeps a stopping movie playing when asked, and ends on SIGTERM.
#include "common/FileStream.h"
#include "flashfile/MovieCompression.h"
#include "flashfile/Projector.h"
#include "platform/ScreenSaverSettings.h"
#include "tests/support/XvfbServer.h"
#include "tools/swfwriter/ActionAssembler.h"
#include "tools/swfwriter/ShapeBuilder.h"
#include "tools/swfwriter/SwfWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace sw = velumo::swfwriter;

QString g_display;

constexpr sw::Rgba kStage{0, 0, 200};
constexpr sw::Rgba kBox{230, 20, 20};
constexpr QRgb kBoxRgb = 0xE61414;
constexpr QRgb kStageRgb = 0x0000C8;

// A window of the test's own, 400 x 300, black.
class TestWindow {
public:
    TestWindow()
    {
        m_display = XOpenDisplay(g_display.toLocal8Bit().constData());
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(
            m_display, DefaultRootWindow(m_display), 20, 20, 400, 300, 0, 0, BlackPixel(m_display, 0));
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
    }
    ~TestWindow()
    {
        if (!m_display)
            return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    Window id() const { return m_window; }
    QString idText() const { return QStringLiteral("0x%1").arg(qulonglong(m_window), 0, 16); }

    // 0xRRGGBB at a point of the window.
    QRgb pixel(int x, int y) const
    {
        XImage* image = XGetImage(m_display, m_window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xFFFFFFFF;
        const unsigned long value = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return QRgb(value & 0xFFFFFF);
    }

private:
    Display* m_display = nullptr;
    Window m_window = 0;
};

// A 200 x 100 movie in kStage with kBox over its left half. `stopFirst`: frame 1 stops the
// movie and the box appears only on frame 2.
void writeMovie(const QString& path, bool stopFirst)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(200, 100), 24);
    swf.setBackgroundColor(kStage);
    sw::ShapeBuilder box;
    box.rect(0, 0, 100 * 20, 100 * 20, box.addFill(sw::FillStyle::solid(kBox)));
    swf.defineShape(1, box);
    if (stopFirst) {
        sw::ActionAssembler stop;
        stop.op(sw::Op::Stop);
        swf.doAction(stop.bytes());
        swf.showFrame();
    }
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.showFrame();
    swf.showFrame();
    QVERIFY(swf.save(QFile::encodeName(path).toStdString()));
}

class ScreenSaverX11Test : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), g_display);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        env.remove(QStringLiteral("XSCREENSAVER_WINDOW"));
        return env;
    }

    void configure(const QString& movie, bool always, std::optional<int> tColor)
    {
        velumo::platform::ScreenSaverSettings settings(path(QStringLiteral("config/QNVLM/QNSCR.ini")));
        QVERIFY(settings.writeValues(movie, always, !tColor, tColor).ok());
    }

    static QString program() { return QStringLiteral(VELUMO_BINARY_DIR "/screensaver/main/velumo-screensaver"); }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(path(QStringLiteral("runtime"))));
        QVERIFY(QFile::setPermissions(
            path(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        writeMovie(path(QStringLiteral("movie.swf")), false);
        writeMovie(path(QStringLiteral("stops.swf")), true);
        // A projector on one of the build's shells, carrying movie.swf.
        const auto native = [](const QString& p) { return std::filesystem::path(QFile::encodeName(p).toStdString()); };
        const QString projector = path(QStringLiteral("movie.exe"));
        QVERIFY(velumo::InflateFile(native(QStringLiteral(VELUMO_BINARY_DIR "/player/Model8.dll")), native(projector))
                    .ok());
        auto movie
            = velumo::FileStream::open(native(path(QStringLiteral("movie.swf"))), velumo::FileStream::Mode::Read);
        QVERIFY(movie.ok());
        QVERIFY(velumo::AppendProjectorMovie(*movie, native(projector)).ok());
    }

    void drawsTheMovie_data()
    {
        QTest::addColumn<QString>("movie");
        QTest::addColumn<bool>("always");
        QTest::addColumn<int>("tColor"); // -1: the movie's background
        QTest::addColumn<bool>("viaEnvironment");
        QTest::addColumn<QRgb>("box");
        QTest::addColumn<QRgb>("stage");
        QTest::newRow("window id, movie background") << "movie.swf" << true << -1 << false << kBoxRgb << kStageRgb;
        // TColor is 0x00BBGGRR: 0x0000FF00 is green.
        QTest::newRow("window id, own colour")
            << "movie.swf" << true << 0x0000FF00 << false << kBoxRgb << QRgb(0x00FF00);
        QTest::newRow("root in XSCREENSAVER_WINDOW") << "movie.swf" << false << -1 << true << kBoxRgb << kStageRgb;
        // The movie stops on its first frame; autoplay starts it again, so the box shows.
        QTest::newRow("autoplay past stop()") << "stops.swf" << true << -1 << false << kBoxRgb << kStageRgb;
        // Without autoplay it stays on the first frame: the stage without the box.
        QTest::newRow("no autoplay") << "stops.swf" << false << -1 << false << kStageRgb << kStageRgb;
        QTest::newRow("projector") << "movie.exe" << true << -1 << false << kBoxRgb << kStageRgb;
        // Nothing to play: the configured colour alone.
        QTest::newRow("missing movie") << "missing.swf" << true << 0x0000FF00 << false << QRgb(0x00FF00)
                                       << QRgb(0x00FF00);
    }

    void drawsTheMovie()
    {
        QFETCH(QString, movie);
        QFETCH(bool, always);
        QFETCH(int, tColor);
        QFETCH(bool, viaEnvironment);
        QFETCH(QRgb, box);
        QFETCH(QRgb, stage);
        configure(path(movie), always, tColor < 0 ? std::nullopt : std::optional<int>(tColor));

        TestWindow window;
        QVERIFY(window.id() != 0);
        QCOMPARE(window.pixel(100, 150), QRgb(0x000000));
        QProcess run;
        QProcessEnvironment env = environment();
        QStringList args;
        if (viaEnvironment) {
            env.insert(QStringLiteral("XSCREENSAVER_WINDOW"), window.idText());
            args << QStringLiteral("-root");
        } else {
            args << QStringLiteral("-window-id") << window.idText();
        }
        run.setProcessEnvironment(env);
        run.start(program(), args);
        QVERIFY(run.waitForStarted(5000));
        // The 2:1 movie fills the 400 x 300 window's width: the stage is 400 x 200 from y 50.
        QTRY_COMPARE_WITH_TIMEOUT(window.pixel(300, 150), stage, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(window.pixel(100, 150), box, 5000);
        if (box == stage) {
            // Give a wrongly started movie the time to show its box.
            QTest::qWait(1000);
            QCOMPARE(window.pixel(100, 150), box);
        }
        QCOMPARE(window.pixel(300, 290), stage); // below the stage
        QCOMPARE(run.state(), QProcess::Running);

        // XScreenSaver ends a display mode with SIGTERM.
        run.terminate();
        QVERIFY(run.waitForFinished(5000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        // A projector's movie is copied out only while it loads.
        QCOMPARE(QDir(path(QStringLiteral("runtime/velumo"))).entryList({QStringLiteral("screensaver-*")}, QDir::Files),
            QStringList());
    }

    // Without XSCREENSAVER_WINDOW, -root covers the screen (Xvfb has no virtual root).
    void rootCoversTheScreen()
    {
        configure(path(QStringLiteral("movie.swf")), true, std::nullopt);
        Display* display = XOpenDisplay(g_display.toLocal8Bit().constData());
        QVERIFY(display);
        auto rootPixel = [display](int x, int y) {
            XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
            const QRgb value = image ? QRgb(XGetPixel(image, 0, 0) & 0xFFFFFF) : 0xFFFFFFFF;
            if (image)
                XDestroyImage(image);
            return value;
        };
        QProcess run;
        run.setProcessEnvironment(environment());
        run.start(program(), {QStringLiteral("-root")});
        QVERIFY(run.waitForStarted(5000));
        // The 800 x 600 screen shows the 2:1 stage as 800 x 400 from y 100.
        QTRY_COMPARE_WITH_TIMEOUT(rootPixel(200, 300), kBoxRgb, 15000);
        QCOMPARE(rootPixel(600, 300), kStageRgb);
        QCOMPARE(rootPixel(790, 590), kStageRgb);
        run.terminate();
        QVERIFY(run.waitForFinished(5000));
        QCOMPARE(run.exitCode(), 0);
        XCloseDisplay(display);
    }

    void endsWithItsWindow()
    {
        configure(path(QStringLiteral("movie.swf")), true, std::nullopt);
        QProcess run;
        {
            TestWindow window;
            run.setProcessEnvironment(environment());
            run.start(program(), {QStringLiteral("-window-id"), window.idText()});
            QVERIFY(run.waitForStarted(5000));
            QTRY_COMPARE_WITH_TIMEOUT(window.pixel(100, 150), kBoxRgb, 15000);
        }
        QVERIFY(run.waitForFinished(5000));
        QCOMPARE(run.exitCode(), 0);
    }

    void refusesWhatItCannotUse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("-fast")} << 2;
        QTest::newRow("window id missing") << QStringList{QStringLiteral("-window-id")} << 2;
        QTest::newRow("not a window id") << QStringList{QStringLiteral("-window-id"), QStringLiteral("zz")} << 2;
        QTest::newRow("no such window") << QStringList{QStringLiteral("-window-id"), QStringLiteral("0x1fffff0")} << 1;
    }

    void refusesWhatItCannotUse()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QProcess run;
        run.setProcessEnvironment(environment());
        run.start(program(), args);
        QVERIFY(run.waitForFinished(15000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), exitCode);
        QVERIFY(!run.readAllStandardError().isEmpty());
    }
};

} // namespace

int main(int argc, char** argv)
{
    velumo::test::XvfbServer server;
    if (!server.start())
        return 1;
    g_display = server.display();
    QCoreApplication app(argc, argv);
    ScreenSaverX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screensaver_x11.moc"
