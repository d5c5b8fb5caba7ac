// The hand-off between two real processes. The test program runs itself as the second start
// ("--handoff-client FOLDER ARGS..."), and the player itself is started for the end-to-end case.
#include "platform/PeerCredentials.h"
#include "shell/GetMsgFrm.h"
#include "shell/StartUp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace velumo;

namespace {

constexpr int kExitNoFirstInstance = 3;

int runClient(int argc, char** argv)
{
    const QString folder = QFile::decodeName(argv[2]);
    QStringList command{QFile::decodeName(argv[0])};
    for (int i = 3; i < argc; ++i)
        command << QFile::decodeName(argv[i]);
    return sendToFirstInstance(folder, GetParamStr(command)) == HandOffResult::Delivered ? 0 : kExitNoFirstInstance;
}

// A socket file nobody listens on, as a crashed instance leaves it.
void leaveStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(path));
}

} // namespace

class HandOffTest : public QObject {
    Q_OBJECT

private:
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }

    // Starts this program as a second instance and waits for it while the event loop runs.
    int runSecondStart(const QStringList& arguments, QProcess& process)
    {
        process.start(QCoreApplication::applicationFilePath(),
            QStringList{QStringLiteral("--handoff-client"), folder()} + arguments);
        if (!process.waitForStarted(5000))
            return -1;
        QElapsedTimer timer;
        timer.start();
        while (process.state() != QProcess::NotRunning && timer.elapsed() < 15000)
            QTest::qWait(10);
        return process.state() == QProcess::NotRunning ? process.exitCode() : -2;
    }

    QTemporaryDir m_dir;

private slots:
    void firstInstanceActsBeforeTheSecondEnds()
    {
        TFrmGetMsg server(folder());
        QVERIFY(server.listen().ok());
        QProcess second;
        QStringList received;
        bool secondWaited = false;
        connect(&server, &TFrmGetMsg::handOffPath, this, [&](const QString& path) {
            received << path;
            secondWaited = second.state() == QProcess::Running;
        });

        // A path with spaces that arrived unquoted is joined again.
        QCOMPARE(runSecondStart({QStringLiteral("/m/my"), QStringLiteral("movie.swf")}, second), 0);
        QCOMPARE(received, QStringList{QStringLiteral("/m/my movie.swf")});
        QVERIFY(secondWaited);

        // The channel stays open for the next start.
        QCOMPARE(runSecondStart({QStringLiteral("b.plt")}, second), 0);
        QCOMPARE(received.last(), QStringLiteral("b.plt"));
    }

    void secondStartWithoutArgumentsSendsItsOwnPath()
    {
        TFrmGetMsg server(folder());
        QVERIFY(server.listen().ok());
        QSignalSpy spy(&server, &TFrmGetMsg::handOffPath);
        QProcess second;
        QCOMPARE(runSecondStart({}, second), 0);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QCoreApplication::applicationFilePath());
    }

    void nothingListeningOrAStaleSocketMeansNoFirstInstance()
    {
        QProcess second;
        QCOMPARE(runSecondStart({QStringLiteral("a.swf")}, second), kExitNoFirstInstance);

        leaveStaleSocket(TFrmGetMsg::socketPath(folder()));
        QCOMPARE(runSecondStart({QStringLiteral("a.swf")}, second), kExitNoFirstInstance);

        // The next first instance clears the stale socket and is found.
        TFrmGetMsg server(folder());
        QVERIFY(server.listen().ok());
        QSignalSpy spy(&server, &TFrmGetMsg::handOffPath);
        QCOMPARE(runSecondStart({QStringLiteral("a.swf")}, second), 0);
        QCOMPARE(spy.count(), 1);
    }

    void aSecondListenerCannotTakeTheChannelOver()
    {
        TFrmGetMsg first(folder());
        QVERIFY(first.listen().ok());
        TFrmGetMsg intruder(folder());
        QVERIFY(!intruder.listen().ok());
        QSignalSpy firstSpy(&first, &TFrmGetMsg::handOffPath);
        QSignalSpy intruderSpy(&intruder, &TFrmGetMsg::handOffPath);
        QProcess second;
        QCOMPARE(runSecondStart({QStringLiteral("a.swf")}, second), 0);
        QCOMPARE(firstSpy.count(), 1);
        QCOMPARE(intruderSpy.count(), 0);

        // Once the first has gone, a new instance may take the channel.
        first.close();
        QVERIFY(intruder.listen().ok());
    }

    void messageTable_data()
    {
        QTest::addColumn<bool>("fromOwnProcess");
        QTest::addColumn<uint>("code");
        QTest::addColumn<int>("paths");
        QTest::addColumn<QVariantList>("conversions");
        QTest::newRow("other process opens text") << false << 0x71Au << 1 << QVariantList{};
        QTest::newRow("other process cannot fake a failure") << false << 0x71Bu << 0 << QVariantList{};
        QTest::newRow("other process cannot fake a success") << false << 0x71Cu << 0 << QVariantList{};
        QTest::newRow("own failure notice") << true << 0x71Bu << 0 << QVariantList{false};
        QTest::newRow("own success notice") << true << 0x71Cu << 0 << QVariantList{true};
        QTest::newRow("own process text is ignored") << true << 0x71Au << 0 << QVariantList{};
        QTest::newRow("unknown code") << false << 0x588u << 0 << QVariantList{};
    }

    void messageTable()
    {
        QFETCH(bool, fromOwnProcess);
        QFETCH(uint, code);
        QFETCH(int, paths);
        QFETCH(QVariantList, conversions);
        TFrmGetMsg handler(folder());
        QSignalSpy pathSpy(&handler, &TFrmGetMsg::handOffPath);
        QSignalSpy doneSpy(&handler, &TFrmGetMsg::conversionDone);
        handler.handleMessage(fromOwnProcess, code, QStringLiteral("a.swf"));
        QCOMPARE(pathSpy.count(), paths);
        QCOMPARE(doneSpy.count(), conversions.size());
        for (int i = 0; i < conversions.size(); ++i)
            QCOMPARE(doneSpy.at(i).at(0), conversions.at(i));
    }

    void conversionNoticeFromAWorkerReturnsAfterItWasHandled()
    {
        TFrmGetMsg handler(folder());
        bool handled = false;
        connect(&handler, &TFrmGetMsg::conversionDone, this, [&](bool success) { handled = success; });
        bool handledWhenCallReturned = false;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            handler.notifyConversionDone(true);
            handledWhenCallReturned = handled;
        }));
        worker->start();
        QTRY_VERIFY(worker->isFinished());
        QVERIFY(handledWhenCallReturned);
    }

    void peersOfAnotherUserAreRefused()
    {
        int pair[2];
        QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0);
        QCOMPARE(platform::peerUid(pair[0]), std::optional<uid_t>(::geteuid()));
        ::close(pair[0]);
        ::close(pair[1]);
        QVERIFY(platform::isSameUserPeer(::geteuid(), ::geteuid()));
        QVERIFY(!platform::isSameUserPeer(::geteuid() + 1, ::geteuid()));
        QVERIFY(!platform::isSameUserPeer(std::nullopt, ::geteuid()));
        QCOMPARE(platform::peerUid(-1), std::nullopt);
    }

    // The player program itself: with UseCurrent on, a second start ends with 0 once the first
    // instance has taken the path; with it off, the second start opens its own window.
    void playerHandsOffToTheRunningInstance()
    {
        const QString player = QStringLiteral(VELUMO_BINARY_DIR "/player/velumo");
        QVERIFY2(QFileInfo::exists(player), "build the velumo target first");
        const QString app = m_dir.filePath(QStringLiteral("app"));
        const QString runtime = m_dir.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(app) && QDir().mkpath(runtime) && QDir().mkpath(m_dir.filePath(QStringLiteral("home"))));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::copy(QStringLiteral(VELUMO_SOURCE_DIR "/resources/logo/Logo.swf"), app + "/a.swf"));
        auto writeIni = [&](const QByteArray& text) {
            QFile ini(app + QStringLiteral("/VLM.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write(text);
        };
        writeIni("[FrmCfg]\nUseCurrent=1\n");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELUMO_APP_DIR"), app);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("home/.config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("home/.local/share")));

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(player, {});
        QVERIFY(first.waitForStarted(5000));
        const QString socket = runtime + QStringLiteral("/velumo/") + TFrmGetMsg::serverName();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 15000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(player, {app + QStringLiteral("/a.swf")});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        writeIni("[FrmCfg]\nUseCurrent=0\n");
        QProcess own;
        own.setProcessEnvironment(env);
        own.start(player, {app + QStringLiteral("/a.swf")});
        QVERIFY(own.waitForStarted(5000));
        QVERIFY(!own.waitForFinished(1500)); // runs its own window
        own.kill();
        own.waitForFinished(5000);

        // A termination signal closes the window the normal way: settings written, channel gone.
        QFile::remove(app + QStringLiteral("/VLM.ini"));
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(socket));
        QVERIFY(QFileInfo::exists(app + QStringLiteral("/VLM.ini")));
    }
};

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--handoff-client") == 0)
        return runClient(argc, argv);
    QCoreApplication app(argc, argv);
    HandOffTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_handoff.moc"
