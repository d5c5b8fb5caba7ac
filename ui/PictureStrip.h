#pragma once

#include <QPixmap>
#include <QRect>
#include <QSize>

namespace velumo {

// A picture strip holds the looks of several states side by side, all of one width: with n
// frames in a strip W wide, frame k (from 1) starts at x = (k - 1) * (W div n).
QRect stripFrameRect(QSize stripSize, int frameCount, int frame);

// Copies frame `frame` of `strip` into `target` (scaled when the sizes differ).
void drawStripFrame(class QPainter& painter, const QRect& target, const QPixmap& strip, int frameCount, int frame);

} // namespace velumo
