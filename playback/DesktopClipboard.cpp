#include "playback/DesktopClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace velumo {

QString DesktopClipboard::clipboardText() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void DesktopClipboard::setClipboardText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace velumo
