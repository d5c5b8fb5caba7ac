// Screen-saver inhibit over D-Bus against a stand-in for the desktop's service on a private
// session bus (the program re-runs itself under dbus-run-session).
#include "platform/ScreenSaverInhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTest>

#include <cstring>

using namespace velumo::platform;

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList inhibited;
    QList<uint> released;

public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        inhibited << application + QLatin1Char('|') + reason;
        return 4242;
    }
    void UnInhibit(uint cookie) { released << cookie; }
};

class ScreenSaverTest : public QObject {
    Q_OBJECT

private slots:
    void inhibitsThroughTheDesktopService()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        FakeScreenSaver fake;
        QVERIFY(
            bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &fake, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

        {
            ScreenSaverInhibitor inhibitor;
            QVERIFY(inhibitor.inhibit(QStringLiteral("playing")));
            QCOMPARE(inhibitor.method(), ScreenSaverInhibitor::Method::DBus);
            QVERIFY(inhibitor.inhibit(QStringLiteral("again"))); // held already: no second request
            QCOMPARE(fake.inhibited, QStringList{QStringLiteral("Velumo|playing")});
            inhibitor.uninhibit();
            QVERIFY(!inhibitor.isInhibited());
            QTRY_COMPARE(fake.released, QList<uint>{4242});

            // Going away releases a request still held.
            QVERIFY(inhibitor.inhibit(QStringLiteral("playing")));
        }
        QTRY_COMPARE(fake.released.size(), 2);

        bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    }

    void withoutServiceOrDisplayNothingIsHeld()
    {
        // No service on this bus and no X display under the offscreen platform.
        ScreenSaverInhibitor inhibitor;
        QVERIFY(!inhibitor.inhibit(QStringLiteral("playing")));
        QCOMPARE(inhibitor.method(), ScreenSaverInhibitor::Method::Off);
    }
};

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--on-private-bus") != 0) {
        QStringList arguments{
            QStringLiteral("--"), QString::fromLocal8Bit(argv[0]), QStringLiteral("--on-private-bus")};
        for (int i = 1; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QStringLiteral("dbus-run-session"), arguments);
        if (!child.waitForFinished(120000))
            return 1;
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
    }
    // Drop our marker so QTest sees only its own options.
    for (int i = 1; i + 1 < argc; ++i)
        argv[i] = argv[i + 1];
    --argc;
    QCoreApplication app(argc, argv);
    ScreenSaverTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screensaver.moc"
