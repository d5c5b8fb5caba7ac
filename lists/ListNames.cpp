#include "lists/ListNames.h"

#include "flashfile/Projector.h"
#include "lists/ListFileFormat.h"

#include <QFile>

#include <algorithm>
#include <filesystem>

namespace velumo {

bool isProjectorPath(const QString& path)
{
    return IsProjectorFile(std::filesystem::path(QFile::encodeName(path).toStdString()));
}

QString listDisplayName(const QString& path)
{
    qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':')));
    }
    const QStringView name = QStringView(path).mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)).toString();
}

QString upperFileExt(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return path.toUpper();
    // ASCII upper case only: extensions compare the same way under every locale.
    QString ext = path.mid(dot);
    for (QChar& c : ext) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return ext;
}

bool acceptsListFile(const QString& path, const ProjectorTest& isProjector)
{
    if (!isListableEntry(path))
        return false;
    const QString ext = upperFileExt(path);
    if (ext == QLatin1String(".SWF") || ext == QLatin1String(".FLV"))
        return true;
    if (ext == QLatin1String(".EXE"))
        return isProjector ? isProjector(path) : isProjectorPath(path);
    return false;
}

QString joinFolder(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace velumo
