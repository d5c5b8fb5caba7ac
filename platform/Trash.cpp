#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace velumo::platform {

bool moveToTrash(const QString& path)
{
    // Qt 6.4 "succeeds" by moving the file into the current folder when the user's data folder
    // is missing, so make sure it exists before asking.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        return false;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return false;
    QString trashedAt;
    if (!QFile::moveToTrash(path, &trashedAt))
        return false;
    // Accept only a real trash location: a file left in place or moved elsewhere is a failure.
    return !trashedAt.isEmpty() && !QFileInfo::exists(path) && trashedAt.contains(QStringLiteral("Trash"));
}

} // namespace velumo::platform
