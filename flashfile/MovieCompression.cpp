#include "flashfile/MovieCompression.h"

#include "flashfile/AtomicFile.h"
#include "flashfile/ByteViewStream.h"
#include "flashfile/FileStream.h"
#include "flashfile/MemoryStream.h"
#include "flashfile/MovieBody.h"
#include "flashfile/Pieces.h"
#include "flashfile/SwfHeader.h"
#include "flashfile/ZlibReader.h"

#include <algorithm>
#include <array>

namespace velumo {

namespace {

// What the body of a movie inflates to at most: zlib cannot expand more than about 1032 times,
// LZMA rarely more than a few thousand. Used only to prepare room, never as a limit.
std::uint64_t roomHint(const SwfHeader& fields, std::uint64_t storedBytes)
{
    const std::uint64_t bound = storedBytes > (UINT64_MAX >> 13) ? UINT64_MAX : storedBytes * 8192 + 65536;
    return std::min<std::uint64_t>(fields.fileLength, bound);
}

Status writeHeader(ByteStream& target, std::array<std::uint8_t, SwfHeaderSize> header, char signature)
{
    header[0] = std::uint8_t(signature);
    VELUMO_TRY(target.rewind());
    return target.write(header);
}

template <typename Convert>
Status convertFile(const std::filesystem::path& source, const std::filesystem::path& target, Convert convert)
{
    VELUMO_TRY_ASSIGN(FileStream input, FileStream::open(source, FileStream::Mode::Read));
    VELUMO_TRY_ASSIGN(AtomicFile output, AtomicFile::create(target));
    VELUMO_TRY(convert(input, output.stream()));
    return output.commit();
}

Result<std::vector<std::uint8_t>> loadMovie(ByteStream& source, std::size_t maxBytes)
{
    VELUMO_TRY_ASSIGN(const std::uint64_t storedBytes, source.size());
    VELUMO_TRY_ASSIGN(MovieBody movie, openMovieBody(source, maxBytes, PieceSize));
    if (movie.fields.compression == SwfCompression::None && storedBytes > maxBytes)
        return makeError(ErrorKind::Limit, "the movie has more than " + std::to_string(maxBytes) + " bytes");
    MemoryStream out;
    out.setLimit(maxBytes);
    out.expectSize(
        movie.fields.compression == SwfCompression::None ? storedBytes : roomHint(movie.fields, storedBytes));
    VELUMO_TRY(writeHeader(out, movie.header, 'F'));
    auto copied = copyAll(*movie.body, out);
    if (!copied.ok()) {
        Error error = copied.takeError();
        if (error.kind == ErrorKind::Limit)
            error.message = "the movie unpacks to more than " + std::to_string(maxBytes) + " bytes";
        return error;
    }
    return out.take();
}

} // namespace

Status CompressMovie(ByteStream& source, ByteStream& target)
{
    VELUMO_TRY(target.rewind());
    std::array<std::uint8_t, SwfHeaderSize> header{};
    VELUMO_TRY(source.rewind());
    VELUMO_TRY(source.readExact(header));
    const std::optional<SwfHeader> fields = parseSwfHeader(header);
    if (fields && fields->compression == SwfCompression::Lzma) {
        VELUMO_TRY_ASSIGN(MovieBody movie, openMovieBody(source, UINT64_MAX, PieceSize));
        VELUMO_TRY(writeHeader(target, movie.header, 'C'));
        VELUMO_TRY(deflateAll(*movie.body, target));
    } else {
        VELUMO_TRY(writeHeader(target, header, 'C'));
        VELUMO_TRY(deflateAll(source, target));
    }
    return target.truncate();
}

Status DecompressMovie(ByteStream& source, ByteStream& target)
{
    VELUMO_TRY(target.rewind());
    VELUMO_TRY_ASSIGN(const std::uint64_t storedBytes, source.size());
    VELUMO_TRY_ASSIGN(MovieBody movie, openZlibOrLzmaBody(source, target.maxSize(), PieceSize));
    VELUMO_TRY(writeHeader(target, movie.header, 'F'));
    target.expectSize(roomHint(movie.fields, storedBytes));
    VELUMO_TRY(copyAll(*movie.body, target));
    return target.truncate();
}

Status CompressMovie(const std::filesystem::path& source, const std::filesystem::path& target)
{
    return convertFile(source, target, [](ByteStream& in, ByteStream& out) { return CompressMovie(in, out); });
}

Status DecompressMovie(const std::filesystem::path& source, const std::filesystem::path& target)
{
    return convertFile(source, target, [](ByteStream& in, ByteStream& out) { return DecompressMovie(in, out); });
}

Status InflateFile(const std::filesystem::path& sourcePath, const std::filesystem::path& targetPath)
{
    return convertFile(sourcePath, targetPath, [](ByteStream& in, ByteStream& out) -> Status {
        ZlibReader inflater(in, PieceSize);
        VELUMO_TRY(copyAll(inflater, out));
        return {};
    });
}

Result<std::vector<std::uint8_t>> LoadMovieBytes(const std::filesystem::path& path, std::size_t maxBytes)
{
    VELUMO_TRY_ASSIGN(FileStream input, FileStream::open(path, FileStream::Mode::Read));
    return loadMovie(input, maxBytes);
}

Result<std::vector<std::uint8_t>> LoadMovieBytes(Bytes movie, std::size_t maxBytes)
{
    ByteViewStream input(movie);
    return loadMovie(input, maxBytes);
}

} // namespace velumo
