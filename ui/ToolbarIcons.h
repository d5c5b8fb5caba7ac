#pragma once

#include <QPixmap>

namespace velumo {

// The toolbar's icons: the same in every skin, drawn in code with transparency.
enum class ToolbarIcon {
    Play,
    Pause,
    Stop,
    PreviousFile,
    Rewind,
    FastForward,
    NextFile,
    OpenFile,
    Capture,
    ShowList,
    SwapList,
    Explorer,
    LockToolBar,
};

QPixmap toolbarIcon(ToolbarIcon icon);

} // namespace velumo
