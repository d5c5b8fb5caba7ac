// Opening a movie in the window reads it on a worker thread: a read that waits never holds up
// the event loop, and a newer open wins over an older one still reading.
#include "lists/ListController.h"
#include "playback/TShockwaveFlash.h"
#include "shell/MainFrm.h"
#include "shell/MovieOpener.h"
#include "tests/support/WindowEnv.h"
#include "tools/swfwriter/SwfWriter.h"

#include <QFile>
#include <QMenu>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace velumo;

namespace {

using Env = test::WindowEnv;

// A still movie with a stage of the given size (the size tells the movies apart), `frames`
// frames long at 12 frames a second.
QByteArray stageMovie(int width, int height, int frames = 1)
{
    using namespace swfwriter;
    SwfWriter swf(8, Rect::pixels(width, height), 12.0);
    swf.setBackgroundColor({255, 255, 255});
    ShapeBuilder box;
    box.rect(0, 0, width * 20, height * 20, box.addFill(FillStyle::solid({0, 0, 255})));
    swf.defineShape(1, box);
    swf.placeObject2({.depth = 1, .characterId = 1});
    for (int i = 0; i < frames; ++i)
        swf.showFrame();
    const ByteVector bytes = swf.finish();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// A projector: a shell, the movie, the magic number and the movie's length.
QByteArray projectorOf(const QByteArray& movie)
{
    QByteArray bytes(64, 's');
    bytes += movie;
    bytes += QByteArray("\x56\x34\x12\xFA", 4);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((quint32(movie.size()) >> shift) & 0xFF));
    return bytes;
}

// A reader that holds back the reads of one path until released; the others go straight on.
struct HeldReader {
    QString heldPath;
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> heldDone = std::make_shared<QSemaphore>();

    MovieOpener::Reader reader() const
    {
        return [held = heldPath, gate = gate, done = heldDone](const MovieRequest& request) {
            if (request.path != held)
                return MovieOpener::readMovie(request);
            gate->acquire();
            MovieRead read = MovieOpener::readMovie(request);
            done->release();
            return read;
        };
    }
    void release() const { gate->release(); }
};

} // namespace

class TestAsyncOpen : public QObject {
    Q_OBJECT

private slots:
    void eventLoopRunsWhileAReadWaits();
    void newerOpenWinsOverOneStillReading_data();
    void newerOpenWinsOverOneStillReading();
    void projectorStillReadingLeavesTheTemporaryMovieAlone();
    void unsupportedOpenDropsTheOneStillReading();
    void endOfAMovieGoesOnOnceWhileTheNextIsRead();
};

void TestAsyncOpen::eventLoopRunsWhileAReadWaits()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    HeldReader held{env.write(QStringLiteral("slow.swf"), stageMovie(200, 150))};
    w->movieOpener().setReader(held.reader());
    QSignalSpy opened(w.get(), &TFrmMain::movieOpened);

    w->OpenFile(held.heldPath);
    QVERIFY(w->openPending());

    // Timers fire, the play area repaints and a menu opens while the read waits.
    bool fired = false;
    QTimer::singleShot(20, w.get(), [&fired] { fired = true; });
    QTRY_VERIFY(fired);
    int paints = 0;
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c)
            : count(c)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter(&paints);
    w->flash()->installEventFilter(&counter);
    w->flash()->update();
    QTRY_VERIFY(paints > 0);
    w->flash()->removeEventFilter(&counter);
    QMenu* menu = test::child<QMenu>(w.get(), "NullPopMenu");
    menu->popup(w->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu->isVisible());
    menu->close();

    // Nothing of the movie shows before its read ends.
    QVERIFY(w->openPending());
    QCOMPARE(opened.size(), 0);
    QCOMPARE(w->playMode(), PlayMode::Idle);
    QCOMPARE(w->flash()->Movie(), w->logoMoviePath());
    QCOMPARE(w->windowTitle(), QStringLiteral("Velumo"));

    held.release();
    QVERIFY(opened.wait(10000));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.front().front().toString(), held.heldPath);
    QVERIFY(!w->openPending());
    QVERIFY(env.messages.empty());
    QCOMPARE(w->playMode(), PlayMode::Swf);
    QCOMPARE(w->currentFile(), held.heldPath);
    QCOMPARE(w->windowTitle(), QStringLiteral("slow.swf - Velumo"));
    QVERIFY(w->IsMovieLoaded());
    QCOMPARE(w->flash()->loadResult().value().Width, 200);
}

void TestAsyncOpen::newerOpenWinsOverOneStillReading_data()
{
    // The held read ends as a movie that would play, or as one that would bring a message.
    QTest::addColumn<QByteArray>("heldBytes");
    QTest::newRow("held movie plays") << stageMovie(200, 150);
    QTest::newRow("held movie is damaged") << QByteArray(100, '\x07');
}

void TestAsyncOpen::newerOpenWinsOverOneStillReading()
{
    QFETCH(QByteArray, heldBytes);
    Env env;
    auto w = env.makeWindow();
    w->show();
    HeldReader held{env.write(QStringLiteral("older.swf"), heldBytes)};
    w->movieOpener().setReader(held.reader());
    const QString newer = env.write(QStringLiteral("newer.swf"), stageMovie(320, 240));
    QSignalSpy opened(w.get(), &TFrmMain::movieOpened);

    w->OpenFile(held.heldPath);
    w->OpenFile(newer);
    QVERIFY(test::waitOpened(*w));
    QCOMPARE(w->currentFile(), newer);

    // The older read ends afterwards and changes nothing.
    held.release();
    QVERIFY(held.heldDone->tryAcquire(1, 10000));
    QTest::qWait(100);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.front().front().toString(), newer);
    QVERIFY(env.messages.empty());
    QCOMPARE(w->currentFile(), newer);
    QCOMPARE(w->flash()->Movie(), newer);
    QCOMPARE(w->flash()->loadResult().value().Width, 320);
    QCOMPARE(w->windowTitle(), QStringLiteral("newer.swf - Velumo"));
}

void TestAsyncOpen::projectorStillReadingLeavesTheTemporaryMovieAlone()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    HeldReader held{env.write(QStringLiteral("older.exe"), projectorOf(stageMovie(200, 150)))};
    w->movieOpener().setReader(held.reader());
    const QByteArray newerMovie = stageMovie(320, 240);
    const QString newer = env.write(QStringLiteral("newer.exe"), projectorOf(newerMovie));

    w->OpenFile(held.heldPath);
    w->OpenFile(newer);
    QVERIFY(test::waitOpened(*w));
    QCOMPARE(w->currentFile(), newer);
    QCOMPARE(w->flash()->Movie(), w->tempMoviePath());

    // The older projector's movie never replaces the one the window plays from that file.
    held.release();
    QVERIFY(held.heldDone->tryAcquire(1, 10000));
    QTest::qWait(100);
    QFile temp(w->tempMoviePath());
    QVERIFY(temp.open(QIODevice::ReadOnly));
    QCOMPARE(temp.readAll(), newerMovie);
    QCOMPARE(w->currentFile(), newer);
    QCOMPARE(w->flash()->loadResult().value().Width, 320);
    QVERIFY(env.messages.empty());
}

void TestAsyncOpen::unsupportedOpenDropsTheOneStillReading()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    HeldReader held{env.write(QStringLiteral("older.swf"), stageMovie(200, 150))};
    w->movieOpener().setReader(held.reader());
    QSignalSpy opened(w.get(), &TFrmMain::movieOpened);

    w->OpenFile(held.heldPath);
    w->OpenFile(env.write(QStringLiteral("notes.txt"), "hello"));
    QVERIFY(!w->openPending());
    QCOMPARE(int(env.messages.size()), 1);
    QCOMPARE(env.messages.front().text, QStringLiteral("不支持的文件格式！"));

    held.release();
    QVERIFY(held.heldDone->tryAcquire(1, 10000));
    QTest::qWait(100);
    QCOMPARE(opened.size(), 0);
    QCOMPARE(w->playMode(), PlayMode::Idle);
    QCOMPARE(w->flash()->Movie(), w->logoMoviePath());
    QCOMPARE(int(env.messages.size()), 1);
}

void TestAsyncOpen::endOfAMovieGoesOnOnceWhileTheNextIsRead()
{
    Env env;
    auto w = env.makeWindow();
    w->show();
    // A one-frame movie is at its end at once; with continuous play the next entry opens.
    const QString first = env.write(QStringLiteral("first.swf"), stageMovie(200, 150));
    // The second plays long enough for the test to look at it.
    HeldReader held{env.write(QStringLiteral("second.swf"), stageMovie(320, 240, 240))};
    const QString third = env.write(QStringLiteral("third.swf"), stageMovie(160, 120));
    w->movieOpener().setReader(held.reader());
    for (const QString& path : {first, held.heldPath, third})
        QVERIFY(w->AddFileToLst(path, 0));
    w->ShowCurLst();
    w->settings().ForcePlay = true;
    QSignalSpy opened(w.get(), &TFrmMain::movieOpened);

    w->lists()->NextFile();
    QVERIFY(test::waitOpened(*w));
    QCOMPARE(w->currentFile(), first);
    QTRY_VERIFY(w->openPending()); // the progress timer went on to the second entry
    QTest::qWait(500); // a few progress ticks while its read waits
    held.release();
    QVERIFY(test::waitOpened(*w));
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.at(1).front().toString(), held.heldPath);
    QCOMPARE(w->currentFile(), held.heldPath);
}

QTEST_MAIN(TestAsyncOpen)
#include "tst_asyncopen.moc"
