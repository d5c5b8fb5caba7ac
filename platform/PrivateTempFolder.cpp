#include "platform/PrivateTempFolder.h"

#include "platform/AppFolder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velumo::platform {

namespace {

bool usableRuntimeDir(const QByteArray& dir)
{
    struct stat info { };
    return !dir.isEmpty() && dir.startsWith('/') && ::lstat(dir.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && ::access(dir.constData(), W_OK | X_OK) == 0;
}

} // namespace

QString PrivateTempFolder::candidatePath()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (usableRuntimeDir(runtime))
        return withTrailingSlash(QFile::decodeName(runtime)) + QStringLiteral("velumo/");
    return withTrailingSlash(QDir::tempPath()) + QStringLiteral("velumo-%1/").arg(::geteuid());
}

Status PrivateTempFolder::ensurePrivateFolder(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QByteArray native = QFile::encodeName(trimmed);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return makeError(ErrorKind::Io, "cannot create " + native.toStdString() + ": " + std::strerror(errno));

    struct stat info { };
    if (::lstat(native.constData(), &info) != 0)
        return makeError(ErrorKind::Io, "cannot inspect " + native.toStdString() + ": " + std::strerror(errno));
    if (S_ISLNK(info.st_mode))
        return makeError(ErrorKind::Io, native.toStdString() + " is a symbolic link");
    if (!S_ISDIR(info.st_mode))
        return makeError(ErrorKind::Io, native.toStdString() + " is not a folder");
    if (info.st_uid != ::geteuid())
        return makeError(ErrorKind::Io, native.toStdString() + " belongs to another user");
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return makeError(ErrorKind::Io, "cannot make " + native.toStdString() + " private: " + std::strerror(errno));
    return {};
}

Result<QString> PrivateTempFolder::ensure()
{
    const QString path = candidatePath();
    VELUMO_TRY(ensurePrivateFolder(path));
    return path;
}

} // namespace velumo::platform
