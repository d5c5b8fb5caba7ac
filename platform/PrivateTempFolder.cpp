#include "platform/PrivateTempFolder.h"

#include "platform/AppFolder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace velumo::platform {

namespace {

bool usableRuntimeDir(const QByteArray& dir)
{
    struct stat info { };
    return !dir.isEmpty() && dir.startsWith('/') && ::lstat(dir.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && ::access(dir.constData(), W_OK | X_OK) == 0;
}

// An existing folder (not a link) of ours that no one else may enter.
bool isOurPrivateFolder(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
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

Result<QString> PrivateTempFolder::ensureUnpredictable(const QString& systemTemp)
{
    const QString folder = withTrailingSlash(systemTemp);
    const QString prefix = QStringLiteral("velumo-%1-").arg(::geteuid());
    // Only a folder that is ours and private qualifies; no one else can make one that is.
    QStringList names = QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::System);
    names.sort();
    for (const QString& name : names) {
        if (name.size() == prefix.size() + 6 && isOurPrivateFolder(folder + name))
            return folder + name + QLatin1Char('/');
    }
    QByteArray pattern = QFile::encodeName(folder + prefix) + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return makeError(ErrorKind::Io, "cannot create " + pattern.toStdString() + ": " + std::strerror(errno));
    const QString made = QFile::decodeName(pattern) + QLatin1Char('/');
    VELUMO_TRY(ensurePrivateFolder(made));
    return made;
}

Result<QString> PrivateTempFolder::ensure()
{
    static std::mutex mutex;
    static QString found;
    std::lock_guard lock(mutex);
    // The folder found before, while it is still there as it was; never made again by its
    // known name.
    if (!found.isEmpty() && isOurPrivateFolder(found))
        return found;
    const QString path = candidatePath();
    Status fixed = ensurePrivateFolder(path);
    if (fixed.ok()) {
        found = path;
        return path;
    }
    // The runtime folder is ours by its nature; only the shared temp folder can be taken.
    if (!path.startsWith(withTrailingSlash(QDir::tempPath())))
        return fixed.takeError();
    Result<QString> fallback = ensureUnpredictable(QDir::tempPath());
    if (!fallback.ok())
        return makeError(ErrorKind::Io, fixed.error().message + "; " + fallback.error().message);
    found = fallback.value();
    return found;
}

} // namespace velumo::platform
