#pragma once

#include <QPoint>
#include <QRect>

namespace velumo {

// Where the pointer goes back after a mouse button is released on TBtnPreFile or TBtnNextFile
// while AutoSize is on (opening the next file resizes the window and moves the toolbar): over
// the same point of the button. `window` is the outer window rectangle on the screen,
// `frameLeft` and `frameBottom` the frame widths beside the client area, `buttonPos` the
// button's position inside ToolBtnPnl, `pressed` the point inside the button where the button
// went down; the two heights are those of ToolBtnPnl and SliderPnl.
QPoint fileButtonPointerPos(const QRect& window, int frameLeft, int frameBottom, const QPoint& buttonPos,
    const QPoint& pressed, int toolBtnPnlHeight, int sliderPnlHeight);

} // namespace velumo
