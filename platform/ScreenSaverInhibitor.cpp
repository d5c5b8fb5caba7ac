#include "platform/ScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace velumo::platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

Display* x11Display()
{
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->display() : nullptr;
}

} // namespace

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    uninhibit();
}

bool ScreenSaverInhibitor::inhibit(const QString& reason)
{
    if (m_method != Method::Off)
        return true;
    if (inhibitDBus(reason)) {
        m_method = Method::DBus;
        return true;
    }
    if (suspendX11(true)) {
        m_method = Method::XScreenSaver;
        return true;
    }
    return false;
}

void ScreenSaverInhibitor::uninhibit()
{
    if (m_method == Method::DBus) {
        QDBusMessage call = QDBusMessage::createMethodCall(m_service, m_path, kInterface, QStringLiteral("UnInhibit"));
        call << m_cookie;
        QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
    } else if (m_method == Method::XScreenSaver) {
        suspendX11(false);
    }
    m_method = Method::Off;
    m_cookie = 0;
}

bool ScreenSaverInhibitor::inhibitDBus(const QString& reason)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (!bus.interface()->isServiceRegistered(kService).value())
        return false;
    // Desktops differ in which object path they export; try the standard one first.
    for (const QString& path : {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")}) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kInterface, QStringLiteral("Inhibit"));
        call << QStringLiteral("Velumo") << reason;
        const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            m_cookie = reply.arguments().constFirst().toUInt();
            m_service = kService;
            m_path = path;
            return true;
        }
    }
    return false;
}

bool ScreenSaverInhibitor::suspendX11(bool suspend)
{
    Display* display = x11Display();
    if (!display)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)
        || !XScreenSaverQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 1))
        return false;
    XScreenSaverSuspend(display, suspend ? True : False);
    XFlush(display);
    return true;
}

} // namespace velumo::platform
