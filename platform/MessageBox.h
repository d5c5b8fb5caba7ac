#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace velumo::platform {

// Message boxes of the player: the caption and icon the caller gives, and the Chinese button
// texts "确定" / "取消" whatever the desktop's language.
void showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text);
// The same for an error that ends the program before any window exists: the box stays on top
// and comes back until the user answers it, so it cannot vanish unread.
void showLastingMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text);
// OK and Cancel; true when the user chose OK.
bool askOkCancel(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text);

} // namespace velumo::platform
