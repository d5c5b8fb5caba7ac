#include "platform/DesktopOpen.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace velumo::platform {

QUrl urlForAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    static const QRegularExpression hasScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (hasScheme.match(trimmed).hasMatch())
        return QUrl(trimmed);
    return QUrl(QStringLiteral("http://") + trimmed);
}

bool openUrl(const QString& address)
{
    const QUrl url = urlForAddress(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool openLocalFile(const QString& path)
{
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace velumo::platform
