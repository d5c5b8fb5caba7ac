#pragma once

// A private Xvfb for tests that need real X11 behaviour. The server picks a free display itself
// and tells its number on standard output, so a test never lands on another server.
#include <QProcess>
#include <QString>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace velumo::test {

class XvfbServer {
public:
    // Starts the server and points DISPLAY and Qt at it; false when that failed.
    bool start()
    {
        m_process.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("800x600x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_process.waitForStarted(5000))
            return false;
        QByteArray number;
        // A loaded machine can take a while to start a server: up to 30 s for its number.
        for (int i = 0; i < 300 && !number.contains('\n'); ++i) {
            m_process.waitForReadyRead(100);
            number += m_process.readAllStandardOutput();
        }
        bool ok = false;
        const int displayNumber = number.trimmed().toInt(&ok);
        if (!ok)
            return false;
        m_display = QStringLiteral(":%1").arg(displayNumber);
        setenv("DISPLAY", m_display.toLocal8Bit().constData(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velumo-test-bus", 1);
        for (int i = 0; i < 300; ++i) {
            xcb_connection_t* probe = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
            const bool up = !xcb_connection_has_error(probe);
            xcb_disconnect(probe);
            if (up)
                return true;
            QTest::qSleep(50);
        }
        return false;
    }

    ~XvfbServer()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

    const QString& display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

} // namespace velumo::test
