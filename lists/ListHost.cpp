#include "lists/ListHost.h"

#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace velumo {

void ListHost::showError(const QString& text)
{
    platform::showMessageBox(hostWidget(), QMessageBox::Critical, QStringLiteral("错误"), text);
}

bool ListHost::askOkCancel(const QString& text, const QString& caption)
{
    return platform::askOkCancel(hostWidget(), QMessageBox::Question, caption, text);
}

} // namespace velumo
