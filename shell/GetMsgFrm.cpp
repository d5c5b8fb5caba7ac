#include "shell/GetMsgFrm.h"

#include "platform/PeerCredentials.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace velumo {

namespace {

constexpr char kMagic[4] = {'V', 'L', 'M', '1'};
constexpr int kHeaderSize = 12;
// A command line is short; anything far larger is not ours.
constexpr quint32 kMaxTextBytes = 1u << 20;
constexpr char kAnswerHandled = 1;

} // namespace

QByteArray encodeHandOffMessage(quint32 code, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray message(kMagic, 4);
    char number[4];
    qToLittleEndian<quint32>(code, number);
    message.append(number, 4);
    qToLittleEndian<quint32>(static_cast<quint32>(utf8.size()), number);
    message.append(number, 4);
    message.append(utf8);
    return message;
}

TFrmGetMsg::TFrmGetMsg(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("FrmGetMsg"));
}

TFrmGetMsg::~TFrmGetMsg()
{
    close();
}

QString TFrmGetMsg::serverName()
{
    return kCaption + QString::number(::geteuid());
}

QString TFrmGetMsg::socketPath(const QString& folder)
{
    return folder + serverName();
}

Status TFrmGetMsg::listen()
{
    if (isListening())
        return {};
    const QString path = socketPath();
    m_lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // The lock lives as long as the instance; only a dead owner makes it stale.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return makeError(ErrorKind::Io, "another instance holds the hand-off channel");
    }
    // Holding the lock, any socket file left is a crashed instance's.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        const std::string reason = m_server->errorString().toStdString();
        delete m_server;
        m_server = nullptr;
        m_lock.reset();
        return makeError(ErrorKind::Io, "cannot listen on the hand-off socket: " + reason);
    }
    connect(m_server, &QLocalServer::newConnection, this, &TFrmGetMsg::onNewConnection);
    return {};
}

bool TFrmGetMsg::isListening() const
{
    return m_server && m_server->isListening();
}

void TFrmGetMsg::close()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    m_pending.clear();
    m_pendingOrder.clear();
    m_lock.reset();
}

void TFrmGetMsg::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] {
            m_pending.remove(socket);
            m_pendingOrder.removeOne(socket);
        });
        if (!platform::isSameUserPeer(platform::peerUid(static_cast<int>(socket->socketDescriptor())), ::geteuid())) {
            socket->abort();
            continue;
        }
        // Starts that connect and send nothing must not pile up: the oldest goes first.
        while (m_pendingOrder.size() >= kMaxPendingConnections)
            dropIdle(m_pendingOrder.front());
        m_pending.insert(socket, QByteArray());
        m_pendingOrder.append(socket);
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, this, [this, socket] { dropIdle(socket); });
        idle->start(m_idleTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, idle, [idle, this] { idle->start(m_idleTimeoutMs); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void TFrmGetMsg::dropIdle(QLocalSocket* socket)
{
    if (!m_pending.contains(socket))
        return; // a whole message came; its answer is on the way
    m_pending.remove(socket);
    m_pendingOrder.removeOne(socket);
    socket->abort();
    socket->deleteLater();
}

void TFrmGetMsg::onReadyRead(QLocalSocket* socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    it->append(socket->readAll());
    const QByteArray& buffer = *it;
    if (buffer.size() < kHeaderSize)
        return;
    if (std::memcmp(buffer.constData(), kMagic, 4) != 0) {
        socket->abort();
        return;
    }
    const quint32 code = qFromLittleEndian<quint32>(buffer.constData() + 4);
    const quint32 length = qFromLittleEndian<quint32>(buffer.constData() + 8);
    if (length > kMaxTextBytes) {
        socket->abort();
        return;
    }
    if (static_cast<quint64>(buffer.size()) < kHeaderSize + static_cast<quint64>(length))
        return;
    const QString text = QString::fromUtf8(buffer.constData() + kHeaderSize, static_cast<qsizetype>(length));
    m_pending.erase(it);
    m_pendingOrder.removeOne(socket);
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    // The handler may open a modal message box, whose event loop can see the sender give up and
    // the socket go away; so it runs from the event loop, never inside the socket's own signal.
    QPointer<QLocalSocket> guard(socket);
    QMetaObject::invokeMethod(
        this,
        [this, guard, code, text] {
            handleMessage(false, code, text);
            if (!guard || guard->state() != QLocalSocket::ConnectedState)
                return;
            guard->write(&kAnswerHandled, 1);
            guard->flush();
            guard->disconnectFromServer();
        },
        Qt::QueuedConnection);
}

void TFrmGetMsg::handleMessage(bool fromOwnProcess, quint32 code, const QString& text)
{
    if (fromOwnProcess) {
        if (code == kConversionFailed)
            emit conversionDone(false);
        else if (code == kConversionSucceeded)
            emit conversionDone(true);
        return;
    }
    if (code == kOpenText)
        emit handOffPath(text);
}

void TFrmGetMsg::notifyConversionDone(bool success)
{
    const quint32 code = success ? kConversionSucceeded : kConversionFailed;
    if (QThread::currentThread() == thread()) {
        handleMessage(true, code, QString());
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, code] { handleMessage(true, code, QString()); }, Qt::BlockingQueuedConnection);
}

HandOffResult sendToFirstInstance(const QString& folder, const QString& text, int answerTimeoutMs)
{
    const QByteArray path = QFile::encodeName(TFrmGetMsg::socketPath(folder));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return HandOffResult::NoFirstInstance;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return HandOffResult::NoFirstInstance;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    // A missing socket or a refused connection (a crashed instance's socket) is no instance.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return HandOffResult::NoFirstInstance;
    if (!platform::isSameUserPeer(platform::peerUid(fd), ::geteuid()))
        return HandOffResult::NoFirstInstance;

    const QByteArray message = encodeHandOffMessage(TFrmGetMsg::kOpenText, text);
    const char* data = message.constData();
    qsizetype left = message.size();
    while (left > 0) {
        const ssize_t sent = ::send(fd, data, static_cast<std::size_t>(left), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            return HandOffResult::NoFirstInstance;
        }
        data += sent;
        left -= sent;
    }

    // Wait until the first instance has acted. If it is too busy to answer, the text is with
    // it all the same, so this start still ends here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerTimeoutMs);
    for (;;) {
        const auto remaining
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (remaining.count() <= 0)
            return HandOffResult::Delivered;
        pollfd waitFor{fd, POLLIN, 0};
        const int ready = ::poll(&waitFor, 1, static_cast<int>(remaining.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return HandOffResult::Delivered;
        char answer = 0;
        const ssize_t got = ::recv(fd, &answer, 1, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Closed without an answer: the receiver refused us or died, so start on our own.
        return got == 1 && answer == kAnswerHandled ? HandOffResult::Delivered : HandOffResult::NoFirstInstance;
    }
}

} // namespace velumo
