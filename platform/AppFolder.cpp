#include "platform/AppFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace velumo::platform {

QString withTrailingSlash(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString applicationFolder()
{
    const QByteArray overridden = qgetenv("VELUMO_APP_DIR");
    if (!overridden.isEmpty())
        return withTrailingSlash(QDir(QFile::decodeName(overridden)).absolutePath());

    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return withTrailingSlash(QDir::currentPath());
    const QString exe = QFile::decodeName(QByteArray(buffer, static_cast<int>(length)));
    return withTrailingSlash(QFileInfo(exe).absolutePath());
}

QString userConfigFolder()
{
    QString base = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    // The base directory spec says relative values are to be ignored.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return withTrailingSlash(base) + QStringLiteral("velumo/");
}

bool isFolderWritable(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    return !native.isEmpty() && ::access(native.constData(), W_OK | X_OK) == 0;
}

} // namespace velumo::platform
