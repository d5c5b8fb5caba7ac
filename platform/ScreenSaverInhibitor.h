#pragma once

#include <QString>

namespace velumo::platform {

// Keeps the desktop's screen saver from starting while held: an inhibit request to
// org.freedesktop.ScreenSaver over the session bus, else XScreenSaverSuspend on the X display.
class ScreenSaverInhibitor {
public:
    enum class Method { Off, DBus, XScreenSaver };

    ScreenSaverInhibitor() = default;
    ~ScreenSaverInhibitor();
    ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
    ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

    // Idempotent; answers whether some method now holds the screen saver off.
    bool inhibit(const QString& reason);
    void uninhibit();

    bool isInhibited() const { return m_method != Method::Off; }
    Method method() const { return m_method; }

private:
    bool inhibitDBus(const QString& reason);
    bool suspendX11(bool suspend);

    Method m_method = Method::Off;
    unsigned int m_cookie = 0;
    QString m_service;
    QString m_path;
};

} // namespace velumo::platform
