#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace velumo {

// The hand-off channel of a running instance: a local socket named "VLMGetParamStr" plus the
// user id in the user's private runtime folder, reachable by the same user only. A second start
// sends its command-line text with code 0x71A and waits until this instance has acted on it;
// the conversion worker reports the end of a batch job with 0x71B (failure) or 0x71C (success)
// through notifyConversionDone(), in this process only.
class TFrmGetMsg : public QObject {
    Q_OBJECT

public:
    static constexpr quint32 kOpenText = 0x71A;
    static constexpr quint32 kConversionFailed = 0x71B;
    static constexpr quint32 kConversionSucceeded = 0x71C;
    static inline const QString kCaption = QStringLiteral("VLMGetParamStr");

    // `folder`: the private runtime folder (ends in "/") that holds the socket and its lock.
    explicit TFrmGetMsg(const QString& folder, QObject* parent = nullptr);
    ~TFrmGetMsg() override;

    // Takes the instance lock and starts listening. Fails when another live instance already
    // listens (the lock is held); a socket left behind by a crash is removed first.
    Status listen();
    bool isListening() const;
    void close();

    // The message table: from another process only 0x71A (open `text`) counts; from this
    // process only the two conversion notices. Everything else is ignored.
    void handleMessage(bool fromOwnProcess, quint32 code, const QString& text);

    // For the conversion worker: delivers the notice on the user-interface thread and returns
    // after it was handled (a blocking call from a worker thread, a direct one from the UI).
    void notifyConversionDone(bool success);

    // Connections that have not sent a whole message yet: at most kMaxPendingConnections are
    // kept (the oldest goes for a new one), and each goes after idleTimeoutMs() without a byte.
    static constexpr int kMaxPendingConnections = 16;
    static constexpr int kDefaultIdleTimeoutMs = 5000;
    int idleTimeoutMs() const { return m_idleTimeoutMs; }
    void setIdleTimeoutMs(int ms) { m_idleTimeoutMs = ms; }
    int pendingConnections() const { return int(m_pending.size()); }

    static QString serverName(); // "VLMGetParamStr" + uid
    static QString socketPath(const QString& folder);
    QString socketPath() const { return socketPath(m_folder); }

signals:
    // A path handed over by a second start; connect TFrmMain::HandOffPath. Emitted directly,
    // so the second start is answered only after the slot has returned.
    void handOffPath(const QString& path);
    // The end of a batch conversion job, for the batch dialog.
    void conversionDone(bool success);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    void dropIdle(QLocalSocket* socket);

    QHash<QLocalSocket*, QByteArray> m_pending;
    QList<QLocalSocket*> m_pendingOrder; // oldest first
    int m_idleTimeoutMs = kDefaultIdleTimeoutMs;
};

// What a second start found when it tried to hand its text over.
enum class HandOffResult {
    NoFirstInstance, // nothing listens (or only a stale socket): start normally
    Delivered, // the first instance has acted on the text
};

// The client side, without Qt's event loop so it runs before any application object: connect,
// check that the server runs as our user, send the text with 0x71A and wait for the answer.
HandOffResult sendToFirstInstance(const QString& folder, const QString& text, int answerTimeoutMs = 60000);

// One message on the wire: "VLM1", the code and the UTF-8 text length (both 32-bit little
// endian), then the text. Shared by both sides and the tests.
QByteArray encodeHandOffMessage(quint32 code, const QString& text);

} // namespace velumo
