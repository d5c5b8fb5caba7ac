#pragma once

#include <QString>

#include <atomic>

namespace velumo {

// GetIECachePath: the "Cache" value of the current user's shell folders key
// (Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders), read from a Wine prefix's user.reg ($WINEPREFIX,
// else
// ~/.wine) and mapped into the prefix's drive_c (or dosdevices for other drives). Empty when
// there is no prefix, key or value.
QString GetIECachePath();
// The same for a given prefix folder.
QString ieCachePathInPrefix(const QString& prefix);
// The value's text as user.reg stores it, or empty (parsing only, for tests).
QString readShellFolderValue(const QByteArray& userReg, const QString& valueName);
// A Windows path ("C:\users\me\Cache\") inside a Wine prefix; the prefix's folder names are
// matched without regard to case, as Windows would. Empty when the drive is unknown.
QString windowsPathInPrefix(const QString& prefix, const QString& windowsPath);

// CopyCacheSwf: every file below `folder` (all levels) whose upper-cased extension is ".SWF" is
// copied straight into `destination` under its own name, replacing a file of that name; the one
// copied later wins. Failed copies and a destination equal to the source are skipped.
void copyCacheSwf(const QString& folder, const QString& destination, const std::atomic<bool>* cancel = nullptr);

} // namespace velumo
