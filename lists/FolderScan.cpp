#include "lists/FolderScan.h"

#include "lists/ListNames.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace velumo {

namespace {

struct Entry {
    QString name;
    bool folder = false;
};

class Walker {
public:
    Walker(const QStringList& upperExts, bool subFolders, const std::function<void(int, const QString&)>& found,
        const std::atomic<bool>* cancel)
        : m_exts(upperExts)
        , m_subFolders(subFolders)
        , m_found(found)
        , m_cancel(cancel)
    {
    }

    void walk(const QString& folder)
    {
        if (cancelled())
            return;
        DIR* dir = ::opendir(QFile::encodeName(folder).constData());
        if (!dir)
            return;
        struct stat self { };
        if (::fstat(::dirfd(dir), &self) != 0 || !m_visited.insert({self.st_dev, self.st_ino}).second) {
            ::closedir(dir);
            return;
        }

        std::vector<Entry> entries;
        while (const dirent* item = ::readdir(dir)) {
            const char* raw = item->d_name;
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            bool isFolder = item->d_type == DT_DIR;
            if (item->d_type == DT_UNKNOWN || item->d_type == DT_LNK) {
                struct stat info { };
                isFolder = ::fstatat(::dirfd(dir), raw, &info, 0) == 0 && S_ISDIR(info.st_mode);
            }
            entries.push_back({QFile::decodeName(raw), isFolder});
        }
        ::closedir(dir);

        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            const int c = a.name.compare(b.name, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a.name < b.name;
        });

        for (const Entry& entry : entries) {
            if (cancelled())
                break;
            const QString path = joinFolder(folder, entry.name);
            if (entry.folder) {
                if (m_subFolders)
                    walk(path);
                continue;
            }
            const qsizetype kind = m_exts.indexOf(upperFileExt(entry.name));
            if (kind >= 0)
                m_found(static_cast<int>(kind), path);
        }
    }

private:
    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

    QStringList m_exts;
    bool m_subFolders;
    const std::function<void(int, const QString&)>& m_found;
    const std::atomic<bool>* m_cancel;
    // Every folder walked so far: a link back to one of them would loop forever, and links to
    // the same folder from several places would list its files again and again.
    std::set<std::pair<dev_t, ino_t>> m_visited;
};

} // namespace

void walkFolder(const QString& folder, const QString& upperExt, bool subFolders,
    const std::function<void(const QString& path)>& found, const std::atomic<bool>* cancel)
{
    const std::function<void(int, const QString&)> one = [&found](int, const QString& path) { found(path); };
    Walker walker(QStringList{upperExt}, subFolders, one, cancel);
    walker.walk(folder);
}

void walkFolderKinds(const QString& folder, const QStringList& upperExts, bool subFolders,
    const std::function<void(int kind, const QString& path)>& found, const std::atomic<bool>* cancel)
{
    Walker walker(upperExts, subFolders, found, cancel);
    walker.walk(folder);
}

} // namespace velumo
