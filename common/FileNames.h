#pragma once

#include <string>
#include <string_view>

namespace velumo {

// The extension of a path: from the last "." of its file name to the end, the "." included.
// The whole text when the file name has no ".". Only the part after the last "/" is searched,
// so a dot in a folder name ("~/.cache/movie") is never taken for an extension.
std::string GetFileExt(std::string_view path);

// The path without its extension: the text before that last "."; the whole text when there is none.
std::string DelFileExt(std::string_view name);

// Whether GetFileExt(path), upper-cased, equals `upperExt` (".SWF", ".FLV", ".EXE", ".PLT").
// ASCII only: extensions are compared without regard to case on every platform.
bool HasFileExt(std::string_view path, std::string_view upperExt);

// ASCII upper case; other bytes (UTF-8 sequences) stay as they are.
std::string AsciiUpper(std::string_view text);

// True when `path` names an existing folder. Otherwise creates each missing level from the top
// down (never "/" itself), ignoring failures, and answers whether the folder exists now.
// An empty path gives false.
bool ForceFolder(std::string_view path);

} // namespace velumo
