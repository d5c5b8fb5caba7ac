// The Flash control through its own operations, offscreen.
#include "engine/audio/AudioOutput.h"
#include "playback/TShockwaveFlash.h"
#include "tests/support/SharedMedia.h"
#include "tests/support/TestPaths.h"
#include "tools/swfwriter/ActionAssembler.h"
#include "tools/swfwriter/SwfWriter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <set>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velumo::test {
namespace {

namespace sw = velumo::swfwriter;

// Four frames, each a full-stage box of its own colour: red, green, blue, black.
QString writeFourColourMovie(const QTemporaryDir& dir)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 50), 30);
    swf.setBackgroundColor({255, 255, 0});
    const sw::Rgba colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    for (std::uint16_t i = 0; i < 4; ++i) {
        sw::ShapeBuilder box;
        // Leave the left quarter free so the background shows.
        box.rect(25 * 20, 0, 75 * 20, 50 * 20, box.addFill(sw::FillStyle::solid(colours[i])));
        swf.defineShape(std::uint16_t(i + 1), box);
    }
    swf.placeObject2({.depth = 1, .characterId = 1});
    swf.showFrame();
    for (std::uint16_t i = 2; i <= 4; ++i) {
        swf.placeObject2({.depth = 1, .move = true, .characterId = i});
        swf.showFrame();
    }
    const QString path = dir.filePath(QStringLiteral("four.swf"));
    EXPECT_TRUE(swf.save(path.toStdString()));
    return path;
}

QRgb at(const TShockwaveFlash& flash, int x, int y)
{
    return flash.currentFrameImage().pixel(x, y) & 0xffffff;
}

class FlashWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_movie = writeFourColourMovie(m_dir);
        m_flash.resize(200, 100);
        m_flash.setQuality2(QStringLiteral("Low"));
    }

    QTemporaryDir m_dir;
    QString m_movie;
    TShockwaveFlash m_flash;
};

TEST_F(FlashWidget, LoadsPlaysAndDrops)
{
    EXPECT_EQ(m_flash.FrameNum(), -1);
    m_flash.setMovie(m_movie);
    EXPECT_EQ(m_flash.Movie(), m_movie);
    EXPECT_EQ(m_flash.FrameNum(), 0);
    EXPECT_EQ(m_flash.TotalFrames(), 4);
    EXPECT_TRUE(m_flash.Playing());
    EXPECT_EQ(at(m_flash, 100, 50), 0xff0000u);
    EXPECT_EQ(at(m_flash, 10, 50), 0xffff00u); // the movie's background

    m_flash.setMovie(QStringLiteral(" "));
    EXPECT_EQ(m_flash.FrameNum(), -1);
    EXPECT_FALSE(m_flash.Playing());
    EXPECT_TRUE(m_flash.Movie().trimmed().isEmpty());
}

TEST_F(FlashWidget, BadFilesLeaveFrameNumNegative)
{
    QFile junk(m_dir.filePath(QStringLiteral("junk.swf")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("CWS\x08\xff\xff\xff\x0fnot zlib at all");
    junk.close();
    for (const QString& path : {junk.fileName(), m_dir.filePath(QStringLiteral("missing.swf"))}) {
        m_flash.setMovie(path);
        EXPECT_EQ(m_flash.FrameNum(), -1) << path.toStdString();
        EXPECT_EQ(m_flash.TotalFrames(), 0);
        EXPECT_FALSE(m_flash.currentFrameImage().isNull());
        m_flash.Forward(); // nothing to do, nothing breaks
    }
}

TEST_F(FlashWidget, LoadResultCarriesTheHeaderOrWhyNothingPlays)
{
    m_flash.setMovie(m_movie);
    const Result<MovieInfo>& loaded = m_flash.loadResult();
    ASSERT_TRUE(loaded.ok()) << loaded.error().describe();
    EXPECT_EQ(loaded->Width, 100);
    EXPECT_EQ(loaded->Height, 50);
    EXPECT_FLOAT_EQ(loaded->FrameRate, 30.0f);
    EXPECT_EQ(loaded->FrameCount, 4);
    EXPECT_EQ(loaded->Version, 8);

    QFile junk(m_dir.filePath(QStringLiteral("junk.swf")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("CWS\x08\xff\xff\xff\x0fnot zlib at all");
    junk.close();
    // Special files are refused at once: a pipe with no writer, a link to an endless device and
    // a folder named like a movie.
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.swf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = m_dir.filePath(QStringLiteral("zero.swf"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = m_dir.filePath(QStringLiteral("folder.swf"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.swf")));
    struct Case {
        QString path;
        ErrorKind kind;
    };
    const Case cases[] = {
        {junk.fileName(), ErrorKind::Corrupt},
        {m_dir.filePath(QStringLiteral("missing.swf")), ErrorKind::NotFound},
        {QStringLiteral(" "), ErrorKind::NotFound},
        {fifo, ErrorKind::NotFound},
        {zero, ErrorKind::NotFound},
        {folder, ErrorKind::NotFound},
    };
    for (const Case& c : cases) {
        m_flash.setMovie(m_movie);
        ASSERT_TRUE(m_flash.loadResult().ok());
        m_flash.setMovie(c.path);
        ASSERT_FALSE(m_flash.loadResult().ok()) << c.path.toStdString();
        EXPECT_EQ(m_flash.loadResult().error().kind, c.kind) << c.path.toStdString();
    }
}

TEST_F(FlashWidget, FrameNumbersAndStepping)
{
    m_flash.setMovie(m_movie);
    m_flash.Forward();
    EXPECT_EQ(m_flash.CurrentFrame(), 1);
    EXPECT_FALSE(m_flash.Playing());
    EXPECT_EQ(at(m_flash, 100, 50), 0x00ff00u);
    m_flash.GotoFrame(3);
    EXPECT_EQ(m_flash.FrameNum(), 3);
    EXPECT_EQ(at(m_flash, 100, 50), 0x000000u);
    m_flash.Back();
    EXPECT_EQ(m_flash.FrameNum(), 2);
    EXPECT_EQ(at(m_flash, 100, 50), 0x0000ffu);
    m_flash.setFrameNum(0);
    EXPECT_EQ(at(m_flash, 100, 50), 0xff0000u);
    m_flash.Back();
    EXPECT_EQ(m_flash.FrameNum(), 0);
    m_flash.setPlaying(true);
    EXPECT_TRUE(m_flash.Playing());
}

TEST_F(FlashWidget, PlaysOnTheClockAndLoopsAtTheEnd)
{
    m_flash.setMovie(m_movie);
    // 30 frames a second: well within a second the movie has passed its last frame.
    std::set<int> seen;
    QElapsedTimer timer;
    timer.start();
    bool looped = false;
    int last = 0;
    while (timer.elapsed() < 3000 && !looped) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const int frame = m_flash.FrameNum();
        seen.insert(frame);
        looped = frame < last;
        last = frame;
    }
    EXPECT_TRUE(looped);
    EXPECT_EQ(seen.size(), 4u);

    m_flash.setLoop(false);
    timer.restart();
    while (timer.elapsed() < 3000 && m_flash.Playing())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(m_flash.Playing());
    EXPECT_EQ(m_flash.FrameNum(), 3);
}

TEST_F(FlashWidget, ZoomBackgroundAndQuality)
{
    m_flash.setMovie(m_movie);
    m_flash.setPlaying(false);
    // Show all: the 100 x 50 stage fills the 200 x 100 widget; x = 40 is background.
    EXPECT_EQ(at(m_flash, 40, 50), 0xffff00u);
    m_flash.Zoom(50); // twice as large around the centre: stage x 25..75 fills the widget
    EXPECT_EQ(at(m_flash, 5, 50), 0xff0000u);
    m_flash.Zoom(0);
    EXPECT_EQ(at(m_flash, 40, 50), 0xffff00u);
    m_flash.Zoom(200); // half the size, centred: stage x 0 at widget x 50
    EXPECT_EQ(at(m_flash, 60, 50), 0xffff00u);
    EXPECT_EQ(at(m_flash, 110, 50), 0xff0000u);
    m_flash.Zoom(0);

    m_flash.setBackgroundColor(0x123456);
    EXPECT_EQ(m_flash.BackgroundColor(), 0x123456);
    EXPECT_EQ(at(m_flash, 10, 50), 0x123456u);
    m_flash.setBackgroundColor(-1);
    EXPECT_EQ(at(m_flash, 10, 50), 0xffff00u);

    for (const char* name : {"Low", "Medium", "High"}) {
        m_flash.setQuality2(QString::fromLatin1(name));
        EXPECT_EQ(m_flash.Quality2(), QString::fromLatin1(name));
    }
    m_flash.setQuality2(QStringLiteral("nonsense"));
    EXPECT_EQ(m_flash.Quality2(), QStringLiteral("High"));
}

TEST_F(FlashWidget, LoadMovieLayerZeroAndExternalCalls)
{
    EXPECT_FALSE(m_flash.GetVariable(QStringLiteral("flv_url"))) << "no movie";
    m_flash.LoadMovie(0, m_movie);
    EXPECT_EQ(m_flash.TotalFrames(), 4);
    m_flash.SetVariable(QStringLiteral("flv_url"), QStringLiteral("x.flv"));
    EXPECT_EQ(m_flash.GetVariable(QStringLiteral("_root.flv_url")), QStringLiteral("x.flv"));
    EXPECT_TRUE(m_flash.CallFunction(QStringLiteral("<invoke name=\"pauseVideo\"/>")).isEmpty());
    m_flash.setVolume(300);
    EXPECT_EQ(m_flash.Volume(), 255);
}

// A movie whose first frame starts a steady tone is heard through the widget's mix, at the
// widget's volume, and is silent once the movie is closed.
TEST(FlashWidgetSound, FirstFrameSoundReachesTheMixAtTheVolume)
{
    QTemporaryDir dir;
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 100), 12);
    std::vector<std::uint8_t> tone;
    constexpr int toneSamples = 44100;
    for (int i = 0; i < toneSamples; ++i) {
        const std::int16_t value = (i / 50) % 2 ? 8000 : -8000;
        tone.push_back(std::uint8_t(value & 0xff));
        tone.push_back(std::uint8_t((value >> 8) & 0xff));
    }
    swf.defineSound(1, sw::SoundBits{}, toneSamples, tone);
    swf.startSound(1);
    swf.showFrame();
    const QString path = dir.filePath(QStringLiteral("tone.swf"));
    ASSERT_TRUE(swf.save(path.toStdString()));

    auto loudest = [](TShockwaveFlash& flash) {
        std::vector<std::int16_t> mix(2 * 4410);
        flash.audioSource().mix(mix);
        int peak = 0;
        for (const std::int16_t sample : mix)
            peak = std::max(peak, std::abs(int(sample)));
        return peak;
    };
    TShockwaveFlash flash;
    flash.setMovie(path);
    const int full = loudest(flash);
    EXPECT_GE(full, 7000);
    flash.setVolume(64);
    const int quarter = loudest(flash);
    EXPECT_GT(quarter, 0);
    EXPECT_LT(quarter, full / 2);
    flash.setMovie(QString());
    EXPECT_EQ(loudest(flash), 0);
}

// The window's control runs the movie's scripts: a stop() on the second frame holds the movie
// there, and an FSCommand reaches the host.
TEST(FlashWidgetScripts, StopHoldsTheMovieAndCommandsReachTheHost)
{
    QTemporaryDir dir;
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 100), 30);
    swf.showFrame();
    sw::ActionAssembler actions;
    actions.op(sw::Op::Stop).getUrl("FSCommand:held", "2");
    swf.doAction(actions.bytes());
    swf.showFrame();
    swf.showFrame();
    const QString path = dir.filePath(QStringLiteral("stop.swf"));
    ASSERT_TRUE(swf.save(path.toStdString()));

    TShockwaveFlash flash;
    QStringList commands;
    QObject::connect(&flash, &TShockwaveFlash::OnFSCommand,
        [&](const QString& command, const QString& args) { commands << command + QLatin1Char(' ') + args; });
    flash.setMovie(path);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(flash.FrameNum(), 1);
    EXPECT_FALSE(flash.Playing());
    EXPECT_EQ(commands, QStringList{QStringLiteral("held 2")});
}

// The FLV player's requests reach what the movie registered with ExternalInterface.addCallback.
TEST(FlashWidgetScripts, CallFunctionCallsTheMoviesCallback)
{
    QTemporaryDir dir;
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 100), 30);
    // flash.external.ExternalInterface.addCallback("seekVideo", null,
    //     function(s) { fscommand("sought", s); return "ok" })
    sw::ActionAssembler body;
    body.push({"FSCommand:sought", "s"}).op(sw::Op::GetVariable).getUrl2(0).push({"ok"}).op(sw::Op::Return);
    sw::ActionAssembler actions;
    actions.defineFunction("", {"s"}, body).push({sw::Null{}, "seekVideo", 3.0});
    actions.push({"flash"}).op(sw::Op::GetVariable).push({"external"}).op(sw::Op::GetMember);
    actions.push({"ExternalInterface"}).op(sw::Op::GetMember).push({"addCallback"}).op(sw::Op::CallMethod);
    actions.op(sw::Op::Pop).op(sw::Op::Stop);
    swf.doAction(actions.bytes());
    swf.showFrame();
    const QString path = dir.filePath(QStringLiteral("callback.swf"));
    ASSERT_TRUE(swf.save(path.toStdString()));

    TShockwaveFlash flash;
    QStringList commands;
    QObject::connect(&flash, &TShockwaveFlash::OnFSCommand,
        [&](const QString& command, const QString& args) { commands << command + QLatin1Char(' ') + args; });
    flash.setMovie(path);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(flash.CallFunction(QStringLiteral(
                  "<invoke name=\"seekVideo\" returntype=\"xml\"><arguments><number>42</number></arguments></invoke>")),
        QStringLiteral("<string>ok</string>"));
    // The host hears the callback's command once the call has returned, from the event loop.
    EXPECT_TRUE(commands.isEmpty());
    timer.restart();
    while (commands.isEmpty() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(commands, QStringList{QStringLiteral("sought 42")});
}

TEST(FlashWidgetButtons, HandCursorOverAButton)
{
    QTemporaryDir dir;
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 100), 12);
    sw::ShapeBuilder box;
    box.rect(0, 0, 400, 400, box.addFill(sw::FillStyle::solid({255, 0, 0})));
    swf.defineShape(1, box);
    swf.defineButton2(2, {{.characterId = 1, .depth = 1}});
    swf.placeObject2({.depth = 1, .characterId = 2, .matrix = sw::Matrix::translate(1000, 1000)});
    swf.showFrame();
    const QString path = dir.filePath(QStringLiteral("button.swf"));
    ASSERT_TRUE(swf.save(path.toStdString()));

    TShockwaveFlash flash;
    flash.resize(200, 200); // twice the stage: the button covers 100..140
    flash.setMovie(path);
    auto moveTo = [&](QPointF point) {
        QMouseEvent move(
            QEvent::MouseMove, point, flash.mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&flash, &move);
    };
    moveTo(QPointF(120, 120));
    EXPECT_EQ(flash.cursor().shape(), Qt::PointingHandCursor);
    moveTo(QPointF(20, 20));
    EXPECT_NE(flash.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(FlashWidget, OwnContextMenuInChinese)
{
    m_flash.setMovie(m_movie);
    m_flash.setPlaying(false); // the first frame stays while the menu is up
    QStringList items;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                items << action->text();
            if (action->menu())
                for (QAction* sub : action->menu()->actions())
                    items << sub->text();
        }
        // The zoom item acts like the operation: twice as large.
        menu->actions().first()->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), m_flash.mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(&m_flash, &event);
    const QStringList expected{QStringLiteral("放大"), QStringLiteral("缩小"), QStringLiteral("显示全部"),
        QStringLiteral("画面质量"), QStringLiteral("低"), QStringLiteral("中"), QStringLiteral("高"),
        QStringLiteral("播放"), QStringLiteral("循环"), QStringLiteral("倒带"), QStringLiteral("前进"),
        QStringLiteral("后退")};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(at(m_flash, 5, 50), 0xff0000u); // zoomed in: the box fills the left edge
}

TEST(FlashWidgetMedia, FfmpegMovieShowsItsPicture)
{
    // One JPEG frame from ffmpeg: a red box at (40, 30), 80x60, on white.
    TShockwaveFlash flash;
    flash.resize(400, 300);
    flash.setMovie(fixtureFile(QStringLiteral("mjpeg_red_box_400x300.swf")));
    ASSERT_EQ(flash.FrameNum(), 0);
    const QImage image = flash.currentFrameImage();
    ASSERT_EQ(image.size(), QSize(400, 300));
    for (const QPoint inside : {QPoint(45, 35), QPoint(80, 60), QPoint(114, 84)}) {
        const QRgb box = image.pixel(inside);
        EXPECT_GT(qRed(box), 200) << inside.x() << "," << inside.y();
        EXPECT_LT(qGreen(box), 60) << inside.x() << "," << inside.y();
    }
    for (const QPoint outside : {QPoint(5, 5), QPoint(30, 60), QPoint(200, 150), QPoint(395, 295)})
        EXPECT_GT(qGray(image.pixel(outside)), 235) << outside.x() << "," << outside.y();
}

TEST(FlashWidgetMedia, RealMovieShowsSomething)
{
    VELUMO_SKIP_WITHOUT_SHARED_MEDIA();
    TShockwaveFlash flash;
    flash.resize(400, 300);
    flash.setMovie(mediaFile(QStringLiteral("freehep/freehep_shapes.swf")));
    ASSERT_EQ(flash.FrameNum(), 0);
    const QImage image = flash.currentFrameImage();
    // The red rectangle in the upper left of the drawing, white paper around it.
    const QRgb box = image.pixel(60, 50);
    EXPECT_GT(qRed(box), 180);
    EXPECT_LT(qGreen(box), 80);
    EXPECT_EQ(image.pixel(5, 5) & 0xffffff, 0xffffffu);
}

} // namespace
} // namespace velumo::test
