#pragma once

#include "common/Result.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace velumo {

// Where the screen-saver program draws, from its command line and environment as XScreenSaver
// starts display modes: "-root" (the screen saver's own window when XSCREENSAVER_WINDOW names
// one, else the virtual root), "-window-id ID" (a window of someone else, for previews), or with
// neither a window of its own.
struct ScreenSaverArgs {
    enum class Target { OwnWindow, Root, Window };
    Target target = Target::OwnWindow;
    std::uint32_t window = 0; // for Window
};

// `args` without the program name; `environmentWindow` is the text of XSCREENSAVER_WINDOW.
// A window id is decimal or hexadecimal after "0x". Unknown options are refused.
Result<ScreenSaverArgs> parseScreenSaverArgs(const QStringList& args, const QString& environmentWindow);

// A window id as XScreenSaver writes it; absent when the text is not one.
std::optional<std::uint32_t> parseWindowId(const QString& text);

} // namespace velumo
