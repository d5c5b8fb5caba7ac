#pragma once

#include "ui/FrameMetrics.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

class QApplication;

namespace velumo {

class SliderPanel;
class ToolBarPanel;

// One of the three looks: its caption, the name of its window style, the prefix of its toolbar
// bitmaps, the time label colour and the window frame sizes.
struct SkinInfo {
    QString caption;
    QString storeItem;
    QString resourcePrefix;
    // Folder of the skin's files among the embedded resources.
    QString folder;
    QColor timeLabelColor;
    FrameMetrics frame;
};

// The toolbar skins: index 0 "Vista RTM", 1 "Office 2007", 2 "QQ 2006". Each has a style sheet
// for the windows (frame colours, menus, standard controls) and a set of 24-bit toolbar bitmaps.
// Nothing is cached: every apply loads the bitmaps afresh.
class ToolbarSkin {
public:
    static constexpr int Count = 3;

    // Out-of-range indexes give skin 0.
    static const SkinInfo& info(int index);
    static FrameMetrics frameMetrics(int index) { return info(index).frame; }

    // Resource path of a toolbar bitmap, e.g. element "Bk_AL" of skin 0 gives
    // ":/skins/Vista/TB_VISTA_BK_AL.bmp"; names are matched without regard to case.
    static QString bitmapPath(int index, const QString& element);
    static QImage bitmap(int index, const QString& element);
    static QString styleSheet(int index);

    // Applies skin `index`: the style sheet to the application (when given), then the toolbar
    // layer to both bars. Answers the skin's frame sizes.
    static FrameMetrics apply(int index, ToolBarPanel& toolbar, SliderPanel& slider, QApplication* app);

    // Every toolbar element name, as the skins name them.
    static const QStringList& elementNames();
};

} // namespace velumo
