#include "screensaver/ScreenSaverArgs.h"

namespace velumo {

std::optional<std::uint32_t> parseWindowId(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    qulonglong value = 0;
    if (trimmed.startsWith(QLatin1String("0x")) || trimmed.startsWith(QLatin1String("0X")))
        value = trimmed.mid(2).toULongLong(&ok, 16);
    else
        value = trimmed.toULongLong(&ok, 10);
    // X ids are 29 bits; 0 is no window.
    if (!ok || value == 0 || value > 0x1FFFFFFFu)
        return std::nullopt;
    return std::uint32_t(value);
}

Result<ScreenSaverArgs> parseScreenSaverArgs(const QStringList& args, const QString& environmentWindow)
{
    ScreenSaverArgs result;
    bool root = false;
    std::optional<std::uint32_t> explicitWindow;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString option = args[i];
        // Both one and two dashes, as X programs take them.
        if (option.startsWith(QLatin1String("--")))
            option.remove(0, 1);
        if (option == QLatin1String("-root")) {
            root = true;
        } else if (option == QLatin1String("-window")) {
            // A window of its own, the default.
        } else if (option == QLatin1String("-window-id")) {
            if (i + 1 >= args.size())
                return makeError(ErrorKind::Corrupt, "-window-id needs a window id");
            explicitWindow = parseWindowId(args[++i]);
            if (!explicitWindow)
                return makeError(ErrorKind::Corrupt, "not a window id: " + args[i].toStdString());
        } else {
            return makeError(ErrorKind::Unsupported, "unknown option: " + args[i].toStdString());
        }
    }
    if (explicitWindow) {
        result.target = ScreenSaverArgs::Target::Window;
        result.window = *explicitWindow;
    } else if (root) {
        // XScreenSaver names the window it made for the display mode; without it the mode
        // draws on the (virtual) root.
        if (const auto window = parseWindowId(environmentWindow)) {
            result.target = ScreenSaverArgs::Target::Window;
            result.window = *window;
        } else {
            result.target = ScreenSaverArgs::Target::Root;
        }
    }
    return result;
}

} // namespace velumo
