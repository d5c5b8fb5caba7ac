#include "common/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velumo {

namespace {

constexpr std::string_view PartSuffix = ".part";
// A temporary file this young may belong to a write that has just made it and not yet locked
// it, or has closed it and not yet renamed it: only older ones count as left behind.
constexpr time_t StaleAfterSeconds = 30;
constexpr std::size_t PartTagLength = 9; // "." and eight hexadecimal digits

// ".NAME.xxxxxxxx.part", as create() names its temporary files.
bool isPartName(std::string_view name)
{
    if (name.size() < 1 + 1 + PartTagLength + PartSuffix.size() || name[0] != '.' || !name.ends_with(PartSuffix))
        return false;
    const std::string_view tag = name.substr(name.size() - PartSuffix.size() - PartTagLength, PartTagLength);
    if (tag[0] != '.')
        return false;
    for (char c : tag.substr(1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::filesystem::path folderOf(const std::filesystem::path& path)
{
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

} // namespace

std::filesystem::path AtomicFile::followOwnLinks(const std::filesystem::path& path)
{
    std::filesystem::path current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info { };
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode) || info.st_uid != ::geteuid())
            return current;
        char buffer[4096];
        const ssize_t length = ::readlink(current.c_str(), buffer, sizeof buffer);
        if (length <= 0 || std::size_t(length) >= sizeof buffer)
            return current;
        const std::filesystem::path next(std::string(buffer, std::size_t(length)));
        current = next.is_absolute() ? next : folderOf(current) / next;
    }
    return current;
}

int AtomicFile::removeStaleParts(const std::filesystem::path& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    const int folderFd = ::dirfd(dir);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isPartName(entry->d_name))
            continue;
        const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info { };
        // Only our own regular files, only old ones, and only those no write holds locked.
        const time_t now = ::time(nullptr);
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && info.st_mtime + StaleAfterSeconds < now && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::unlinkat(folderFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

Result<AtomicFile> AtomicFile::create(const std::filesystem::path& requested, unsigned permissions, Links links)
{
    if (requested.filename().empty())
        return makeError(ErrorKind::Io, requested.string() + ": not a file name");
    const std::filesystem::path target = links == Links::FollowOwn ? followOwnLinks(requested) : requested;
    removeStaleParts(folderOf(target));
    std::random_device random;
    int lastError = EEXIST;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.part", unsigned(random()));
        std::filesystem::path temporary = target;
        // Shortened so that a target name near the length limit still leaves room for the suffix.
        std::string name = ".";
        name.append(target.filename().string(), 0, 200);
        name.append(suffix);
        temporary.replace_filename(name);
        // O_EXCL and O_NOFOLLOW: never write through a name someone else placed there.
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
        if (fd >= 0) {
            // Held until the file is closed: removeStaleParts() leaves a file alone while its
            // write runs.
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            // Errors while writing name the file the user asked for, not the temporary name.
            return AtomicFile(FileStream::adopt(fd, requested), target, temporary);
        }
        lastError = errno;
        if (lastError != EEXIST && lastError != EINTR)
            break;
    }
    return fileError(lastError, requested, "cannot create");
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : m_stream(std::move(other.m_stream))
    , m_target(std::move(other.m_target))
    , m_temporary(std::move(other.m_temporary))
    , m_done(std::exchange(other.m_done, true))
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

Status AtomicFile::commit()
{
    if (m_done)
        return makeError(ErrorKind::Io, m_target.string() + ": already finished");
    // On the disk before the rename, or a crash could leave an empty file under the target's name.
    Status closed = m_stream.sync();
    if (closed.ok())
        closed = m_stream.close();
    if (!closed.ok()) {
        discard();
        return closed;
    }
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int code = errno;
        discard();
        return fileError(code, m_target, "cannot replace");
    }
    m_done = true;
    // The rename itself lasts once the folder is on the disk too; a failure here loses nothing.
    const std::filesystem::path folder = folderOf(m_target);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        (void)::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

void AtomicFile::discard()
{
    if (m_done)
        return;
    m_done = true;
    (void)m_stream.close();
    ::unlink(m_temporary.c_str());
}

} // namespace velumo
