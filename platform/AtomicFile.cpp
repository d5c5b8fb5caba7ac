#include "platform/AtomicFile.h"

#include "common/AtomicFile.h"

#include <QFile>

#include <sys/stat.h>

#include <filesystem>

namespace velumo::platform {

Status writeFileAtomically(const QString& path, const QByteArray& bytes, AtomicFile::Links links)
{
    const std::filesystem::path target(QFile::encodeName(path).toStdString());
    const std::filesystem::path replaced
        = links == AtomicFile::Links::FollowOwn ? AtomicFile::followOwnLinks(target) : target;
    struct stat old { };
    const bool replacing = ::lstat(replaced.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    Result<AtomicFile> created = AtomicFile::create(target, 0666, links);
    if (!created.ok()) {
        // A missing folder is a failed write to the caller, like any other.
        Error error = created.takeError();
        error.kind = ErrorKind::Io;
        return error;
    }
    AtomicFile file = std::move(created).value();
    // A replaced settings or list file keeps the mode its owner gave it.
    if (replacing)
        VELUMO_TRY(file.stream().setPermissions(old.st_mode & 07777));
    VELUMO_TRY(file.stream().write(
        Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()))));
    return file.commit();
}

} // namespace velumo::platform
