// The hand-off between two real processes. The test program runs itself as the second start
// ("--handoff-client FOLDER ARGS..."), and the player itself is started for the end-to-end case.
#include "platform/PeerCredentials.h"
#include "shell/GetMsgFrm.h"
#include "shell/StartUp.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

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
    // A test may shorten how long this start waits for the answer.
    bool custom = false;
    const int timeout = qEnvironmentVariableIntValue("VELUMO_TEST_ANSWER_TIMEOUT_MS", &custom);
    const HandOffResult result = custom ? sendToFirstInstance(folder, GetParamStr(command), timeout)
                                        : sendToFirstInstance(folder, GetParamStr(command));
    return result == HandOffResult::Delivered ? 0 : kExitNoFirstInstance;
}

int connectTo(const QString& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Connects to the channel as a second start would, sends the first `bytes` of a message and
// closes, as a start that dies half-way does.
void sendPartOfAMessage(const QString& socketPath, const QByteArray& message, qsizetype bytes)
{
    const int fd = connectTo(socketPath);
    QVERIFY(fd >= 0);
    QVERIFY(::send(fd, message.constData(), static_cast<std::size_t>(bytes), MSG_NOSIGNAL) == bytes);
    ::close(fd);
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

    void aBoxLeftOpenPastTheSendersTimeOutIsSafe()
    {
        TFrmGetMsg server(folder());
        QVERIFY(server.listen().ok());
        // A sender that is accepted first and writes later, so the text arrives through the
        // socket's own read notice.
        const int sender = connectTo(server.socketPath());
        QVERIFY(sender >= 0);
        QTest::qWait(100);
        QStringList received;
        // The handler keeps a modal loop running, as an error box left open does, while the
        // sender gives up waiting and closes its end.
        connect(&server, &TFrmGetMsg::handOffPath, this, [&](const QString& path) {
            received << path;
            ::close(sender);
            QEventLoop box;
            QTimer::singleShot(300, &box, &QEventLoop::quit);
            box.exec();
        });
        const QByteArray message = encodeHandOffMessage(TFrmGetMsg::kOpenText, QStringLiteral("empty.swf"));
        QCOMPARE(::send(sender, message.constData(), std::size_t(message.size()), MSG_NOSIGNAL), message.size());
        QTRY_COMPARE(received, QStringList{QStringLiteral("empty.swf")});
        QTest::qWait(100);

        // The instance lives on and the channel still works.
        disconnect(&server, &TFrmGetMsg::handOffPath, this, nullptr);
        QSignalSpy spy(&server, &TFrmGetMsg::handOffPath);
        QProcess second;
        QCOMPARE(runSecondStart({QStringLiteral("next.swf")}, second), 0);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("next.swf"));
    }

    void aSecondStartWaitsForTheAnswerOnlyAsLongAsItsTimeOut()
    {
        TFrmGetMsg server(folder());
        QVERIFY(server.listen().ok());
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELUMO_TEST_ANSWER_TIMEOUT_MS"), QStringLiteral("200"));
        second.setProcessEnvironment(environment);
        bool senderEndedWhileOpen = false;
        connect(&server, &TFrmGetMsg::handOffPath, this, [&](const QString&) {
            QElapsedTimer open;
            open.start();
            while (second.state() != QProcess::NotRunning && open.elapsed() < 10000)
                QTest::qWait(20);
            senderEndedWhileOpen = second.state() == QProcess::NotRunning;
        });
        // The text is with the first instance, so the second start ends as delivered.
        QCOMPARE(runSecondStart({QStringLiteral("slow.swf")}, second), 0);
        QTRY_VERIFY(senderEndedWhileOpen);
    }

    void aSenderThatDiesHalfWayIsForgotten()
    {
        TFrmGetMsg server(folder());
        QVERIFY(server.listen().ok());
        QSignalSpy spy(&server, &TFrmGetMsg::handOffPath);
        const QByteArray message = encodeHandOffMessage(TFrmGetMsg::kOpenText, QStringLiteral("/m/half.swf"));
        for (const qsizetype bytes : {qsizetype(5), qsizetype(12), message.size() - 1}) {
            sendPartOfAMessage(server.socketPath(), message, bytes);
            QTest::qWait(100);
        }
        QCOMPARE(spy.count(), 0);

        QProcess second;
        QCOMPARE(runSecondStart({QStringLiteral("whole.swf")}, second), 0);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("whole.swf"));
    }

    // Connections that send nothing are capped and dropped after the idle time, so they never
    // keep a real second start from being served.
    void idleConnectionsAreCappedAndDropped()
    {
        TFrmGetMsg server(folder());
        server.setIdleTimeoutMs(300);
        QVERIFY(server.listen().ok());
        QList<int> idle;
        for (int i = 0; i < TFrmGetMsg::kMaxPendingConnections + 8; ++i) {
            const int fd = connectTo(server.socketPath());
            QVERIFY(fd >= 0);
            idle << fd;
        }
        QTRY_COMPARE(server.pendingConnections(), TFrmGetMsg::kMaxPendingConnections);

        QSignalSpy spy(&server, &TFrmGetMsg::handOffPath);
        QProcess second;
        QCOMPARE(runSecondStart({QStringLiteral("served.swf")}, second), 0);
        QCOMPARE(spy.count(), 1);

        // Past the idle time every silent connection is gone: the peer sees the end.
        QTRY_COMPARE_WITH_TIMEOUT(server.pendingConnections(), 0, 3000);
        for (const int fd : idle) {
            char byte = 0;
            QCOMPARE(::recv(fd, &byte, 1, 0), ssize_t(0));
            ::close(fd);
        }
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
