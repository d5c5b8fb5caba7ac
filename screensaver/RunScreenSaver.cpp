#include "screensaver/RunScreenSaver.h"

#include "platform/PrivateTempFolder.h"
#include "platform/ScreenSaverSettings.h"
#include "playback/TShockwaveFlash.h"
#include "screensaver/ScreenSaverArgs.h"
#include "screensaver/ScreenSaverView.h"
#include "screensaver/X11Windows.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace velumo {

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Nothing else is safe in a handler; the event loop reads the pipe.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM is how XScreenSaver ends a display mode; SIGINT and SIGHUP end it the same way.
bool catchEndSignals()
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte = 0;
        while (::read(g_signalPipe[0], &byte, 1) > 0) { }
        // exit() rather than quit(): quit() asks every window to close first, and the window
        // inside a foreign one never answers.
        QCoreApplication::exit(0);
    });
    return true;
}

void note(const std::string& text)
{
    std::fprintf(stderr, "velumo-screensaver: %s\n", text.c_str());
}

xcb_connection_t* xcbConnection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

int runScreenSaver(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const Result<ScreenSaverArgs> parsed
        = parseScreenSaverArgs(args, QString::fromLocal8Bit(qgetenv("XSCREENSAVER_WINDOW")));
    if (!parsed.ok()) {
        note(parsed.error().message);
        std::fprintf(stderr, "usage: velumo-screensaver [-root | -window | -window-id ID]\n");
        return 2;
    }
    // Qt gives up with an abort when it finds no display; say so plainly instead.
    if (parsed->target != ScreenSaverArgs::Target::OwnWindow && qEnvironmentVariableIsEmpty("DISPLAY")) {
        note("no X display (DISPLAY is not set)");
        return 1;
    }
    if (parsed->target != ScreenSaverArgs::Target::OwnWindow)
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("velumo-screensaver"));
    if (!catchEndSignals())
        note("cannot watch for the end signal");

    const platform::ScreenSaverConfig config = platform::ScreenSaverSettings().read();
    ScreenSaverView view(config);
    const QString movie = config.movie.value_or(QString());
    if (movie.isEmpty()) {
        note("no movie is set in " + QFile::encodeName(platform::ScreenSaverSettings::defaultPath()).toStdString());
    } else {
        const Result<QString> temp = platform::PrivateTempFolder::ensure();
        const Status loaded = view.loadMovie(movie, temp.ok() ? *temp : QString());
        if (!loaded.ok())
            note(QFile::encodeName(movie).toStdString() + ": " + loaded.error().describe());
    }

    std::optional<std::uint32_t> host;
    if (parsed->target == ScreenSaverArgs::Target::Window)
        host = parsed->window;
    else if (parsed->target == ScreenSaverArgs::Target::Root) {
        xcb_connection_t* connection = xcbConnection();
        if (!connection) {
            note("no X display");
            return 1;
        }
        host = X11Windows::virtualRoot(connection);
    }

    if (!host) {
        view.setWindowTitle(QStringLiteral("VLM ScreenSaver"));
        // A window of its own takes the movie's stage size, as a projector does.
        const Result<MovieInfo>& info = view.flash()->loadResult();
        view.resize(
            info.ok() && info->Width > 0 && info->Height > 0 ? QSize(info->Width, info->Height) : QSize(640, 480));
        view.show();
        return app.exec();
    }

    xcb_connection_t* connection = xcbConnection();
    const std::optional<QSize> size = connection ? X11Windows::windowSize(connection, *host) : std::nullopt;
    QWindow* foreign = size ? QWindow::fromWinId(WId(*host)) : nullptr;
    if (!foreign) {
        note(QStringLiteral("no window 0x%1").arg(*host, 0, 16).toStdString());
        return 1;
    }
    // The view becomes a child of the given window and covers it.
    view.setAttribute(Qt::WA_NativeWindow);
    view.winId();
    view.windowHandle()->setParent(foreign);
    view.setGeometry(QRect(QPoint(0, 0), *size));
    view.show();

    // Follows the window's size and ends with it (a preview closed, a screen gone).
    QTimer follow;
    follow.setInterval(500);
    QObject::connect(&follow, &QTimer::timeout, &view, [&view, connection, window = *host] {
        const std::optional<QSize> now = X11Windows::windowSize(connection, window);
        if (!now) {
            QCoreApplication::exit(0);
            return;
        }
        if (*now != view.size())
            view.setGeometry(QRect(QPoint(0, 0), *now));
    });
    follow.start();
    const int code = app.exec();
    view.hide();
    return code;
}

} // namespace velumo
