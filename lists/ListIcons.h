#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

namespace velumo {

// ImgLst of the browser's file view: 0 projector EXE, 1 SWF, 2 FLV (16 x 16 each).
enum FileViewImage { ImageProjector = 0, ImageSwf = 1, ImageFlv = 2 };
const QList<QIcon>& fileViewImages();

// The 13 x 13 pictures of the list panel's buttons.
enum class ListButtonIcon { Close, Up, Down, Remove, SaveAs };
QPixmap listButtonIcon(ListButtonIcon which);
// A check mark for menu items that carry a sub-menu (the style draws none for them).
QIcon checkMarkIcon();

// Their background strip: normal, hover and down, 13 x 13 each.
QPixmap listButtonStrip();

} // namespace velumo
