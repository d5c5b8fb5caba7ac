#include "desktop/XdgFolders.h"

#include <QDir>
#include <QFile>

namespace velumo::XdgFolders {

namespace {

QString baseFolder(const char* variable, const QString& fallback)
{
    const QString value = QFile::decodeName(qgetenv(variable));
    // Relative values are to be ignored, as the base directory rules say.
    if (value.isEmpty() || !QDir::isAbsolutePath(value))
        return QDir::homePath() + fallback;
    return QDir::cleanPath(value);
}

} // namespace

QString dataHome()
{
    return baseFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

QString configHome()
{
    return baseFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

QString programFolder()
{
    return QDir::homePath() + QStringLiteral("/.local/libexec/velumo");
}

} // namespace velumo::XdgFolders
