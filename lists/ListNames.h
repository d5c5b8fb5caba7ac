#pragma once

#include <QString>

#include <functional>

namespace velumo {

// Whether an EXE file is a projector (a player shell with a movie behind it).
using ProjectorTest = std::function<bool(const QString& path)>;

// The projector test of the file formats library.
bool isProjectorPath(const QString& path);

// The row text of a list entry: the file name part of the path with everything from its last "."
// removed; a name without "." is shown whole. Entries from lists made on Windows use "\" and
// drive colons, so those separate too when the path holds no "/".
QString listDisplayName(const QString& path);

// The upper-cased extension (".SWF"), or the whole text upper-cased when it has none.
QString upperFileExt(const QString& path);

// The file filter of AddFileToLst: SWF and FLV by name, EXE only when it is a projector.
bool acceptsListFile(const QString& path, const ProjectorTest& isProjector);

// Folder + "/" + name, without doubling a "/" the folder already ends in.
QString joinFolder(const QString& folder, const QString& name);

} // namespace velumo
