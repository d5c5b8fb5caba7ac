#pragma once

#include "common/Result.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace velumo {

// The bytes of the regular file at `path`, at most `maxBytes` of them. Folders, pipes and
// devices are refused without blocking (a named pipe never waits for a writer, a link to
// /dev/zero is never read), and a file that holds more than `maxBytes` is an
// ErrorKind::Limit error; a file that grows while it is read is cut there the same way.
Result<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

} // namespace velumo
