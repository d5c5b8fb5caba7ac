// Without a desktop screen-saver service the X server's own screen saver is suspended. The test
// starts its own Xvfb and runs on it with no session bus.
#include "platform/ScreenSaverInhibitor.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdlib>

using namespace velumo::platform;

class ScreenSaverX11Test : public QObject {
    Q_OBJECT

private slots:
    void suspendsTheXScreenSaver()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QVERIFY(x11 && x11->display());
        int eventBase = 0;
        int errorBase = 0;
        QVERIFY(XScreenSaverQueryExtension(x11->display(), &eventBase, &errorBase));

        ScreenSaverInhibitor inhibitor;
        QVERIFY(inhibitor.inhibit(QStringLiteral("playing")));
        QCOMPARE(inhibitor.method(), ScreenSaverInhibitor::Method::XScreenSaver);
        inhibitor.uninhibit();
        QCOMPARE(inhibitor.method(), ScreenSaverInhibitor::Method::Off);
    }
};

int main(int argc, char** argv)
{
    // Xvfb picks a free display itself and tells its number on standard output, so the test
    // never lands on another server that happens to run here.
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("640x480x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!xvfb.waitForStarted(5000))
        return 1;
    QByteArray number;
    for (int i = 0; i < 100 && !number.contains('\n'); ++i) {
        xvfb.waitForReadyRead(100);
        number += xvfb.readAllStandardOutput();
    }
    bool ok = false;
    const int displayNumber = number.trimmed().toInt(&ok);
    if (!ok) {
        xvfb.kill();
        return 1;
    }
    const QString display = QStringLiteral(":%1").arg(displayNumber);
    setenv("DISPLAY", display.toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velumo-test-bus", 1);
    // Wait until the server accepts clients.
    Display* probe = nullptr;
    for (int i = 0; i < 100 && !(probe = XOpenDisplay(display.toLocal8Bit().constData())); ++i)
        QTest::qSleep(50);
    if (!probe) {
        xvfb.kill();
        return 1;
    }
    XCloseDisplay(probe);

    int result = 0;
    {
        QGuiApplication app(argc, argv);
        ScreenSaverX11Test test;
        result = QTest::qExec(&test, argc, argv);
    }
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    return result;
}

#include "tst_screensaver_x11.moc"
