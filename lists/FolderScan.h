#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace velumo {

// One folder walk: every entry whose upper-cased extension equals `upperExt` is handed to
// `found` with its full path (folder + "/" + name, real file names kept). With `subFolders` the
// walk descends into every sub-folder; folders themselves are never handed over. Entries come
// sorted by name within each folder, so a walk gives the same order on every file system.
// Symbolic links are followed, but no folder is walked twice (a link back up would loop).
// `cancel`, when set, ends the walk early. Folders that cannot be listed are skipped.
void walkFolder(const QString& folder, const QString& upperExt, bool subFolders,
    const std::function<void(const QString& path)>& found, const std::atomic<bool>* cancel = nullptr);

// The same walk for several extensions at once: `found` gets the index of the extension in
// `upperExts` with each path. One pass over the tree serves a scan that lists every kind.
void walkFolderKinds(const QString& folder, const QStringList& upperExts, bool subFolders,
    const std::function<void(int kind, const QString& path)>& found, const std::atomic<bool>* cancel = nullptr);

} // namespace velumo
