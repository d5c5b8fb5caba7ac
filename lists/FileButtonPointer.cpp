#include "lists/FileButtonPointer.h"

namespace velumo {

QPoint fileButtonPointerPos(const QRect& window, int frameLeft, int frameBottom, const QPoint& buttonPos,
    const QPoint& pressed, int toolBtnPnlHeight, int sliderPnlHeight)
{
    // The toolbar sits at the bottom of the client area, above the progress panel.
    const int x = window.left() + frameLeft + buttonPos.x() + pressed.x();
    const int y = window.top() + window.height() + buttonPos.y() + pressed.y() - frameBottom - toolBtnPnlHeight
        - sliderPnlHeight;
    return {x, y};
}

} // namespace velumo
