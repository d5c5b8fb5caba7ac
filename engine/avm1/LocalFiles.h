#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velumo::engine::avm1 {

// The files scripts reach on the host's disk.

// A file `url` names relative to the movie's own address: local files only, as a movie
// playing from disk may read them; nullopt for a network address or an unreadable file.
std::optional<std::string> readMovieRelativeFile(const std::string& movieUrl, std::string_view url);

// <folder>/localhost/<the movie's path, or localPath>/<name>.sol; "" when there is no folder or
// the path would leave it.
std::string sharedObjectFile(
    const std::string& folder, const std::string& movieUrl, std::string_view localPath, std::string_view name);
std::optional<std::vector<std::uint8_t>> readSharedObjectFile(const std::string& file);
// Written whole or not at all; no bytes remove the file.
bool writeSharedObjectFile(const std::string& file, std::span<const std::uint8_t> bytes);

} // namespace velumo::engine::avm1
