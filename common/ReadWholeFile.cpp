#include "common/ReadWholeFile.h"

#include "common/FileStream.h"

#include <algorithm>
#include <string>

namespace velumo {

Result<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    VELUMO_TRY_ASSIGN(FileStream file, FileStream::open(path, FileStream::Mode::Read));
    VELUMO_TRY_ASSIGN(const std::uint64_t size, file.size());
    const auto tooLarge = [&] {
        return makeError(ErrorKind::Limit, path.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
    };
    if (size > maxBytes)
        return tooLarge();
    std::vector<std::uint8_t> bytes(std::size_t(size) + 1);
    std::size_t filled = 0;
    for (;;) {
        VELUMO_TRY_ASSIGN(const std::size_t got, file.read(std::span(bytes).subspan(filled)));
        filled += got;
        if (got == 0 || filled < bytes.size())
            break;
        // It grew since it was measured: read on in steps, never past the limit.
        if (bytes.size() > maxBytes)
            return tooLarge();
        bytes.resize(std::min<std::size_t>(maxBytes + 1, bytes.size() * 2));
    }
    if (filled > maxBytes)
        return tooLarge();
    bytes.resize(filled);
    return bytes;
}

} // namespace velumo
