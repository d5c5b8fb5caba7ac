#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace velumo::platform {

namespace {

Error ioError(const std::string& what, const QString& path, int code)
{
    return makeError(ErrorKind::Io, what + " " + QFile::encodeName(path).toStdString() + ": " + std::strerror(code));
}

} // namespace

Status writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    QByteArray pattern = QFile::encodeName(folder + QLatin1String("/.") + target.fileName() + QLatin1String(".XXXXXX"));

    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return ioError("cannot create a temporary file beside", path, errno);
    auto fail = [&](const std::string& what, int code) -> Status {
        ::close(fd);
        ::unlink(pattern.constData());
        return ioError(what, path, code);
    };

    struct stat old { };
    const QByteArray nativeTarget = QFile::encodeName(path);
    if (::stat(nativeTarget.constData(), &old) == 0) {
        (void)::fchmod(fd, old.st_mode & 07777);
    } else {
        // mkstemp makes 0600; a new settings or list file gets the usual umask-based mode.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        (void)::fchmod(fd, 0666 & ~mask);
    }

    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<std::size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot write", errno);
        }
        data += written;
        left -= written;
    }
    if (::fsync(fd) != 0)
        return fail("cannot flush", errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(pattern.constData());
        return ioError("cannot close", path, code);
    }
    if (::rename(pattern.constData(), nativeTarget.constData()) != 0) {
        const int code = errno;
        ::unlink(pattern.constData());
        return ioError("cannot replace", path, code);
    }
    // Make the rename itself durable.
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

} // namespace velumo::platform
