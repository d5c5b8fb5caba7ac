#include "engine/swf/SwfHeader.h"

#include "flashfile/MovieCompression.h"

#include <zlib.h>

#include <algorithm>

namespace velumo::engine {

namespace {

constexpr std::size_t FileHeaderSize = 8;

// Inflates a zlib stream, stopping at its end, at the end of the input (keeping what came
// through) or at the limit. The declared length is only a hint for the first allocation.
Result<std::vector<std::uint8_t>> inflateBody(Bytes input, std::size_t hint, std::size_t limit)
{
    std::vector<std::uint8_t> out;
    out.reserve(std::min<std::size_t>(hint, 64u << 20));
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return makeError(ErrorKind::Corrupt, "zlib initialisation failed");
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = uInt(std::min<std::size_t>(input.size(), 0x7fffffffu));
    std::uint8_t chunk[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof chunk - stream.avail_out;
        if (out.size() + produced > limit) {
            inflateEnd(&stream);
            return makeError(ErrorKind::Limit, "movie is larger than the limit when uncompressed");
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // input ends without the stream's end: keep what we have
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END && status != Z_BUF_ERROR && status != Z_OK && out.empty())
        return makeError(ErrorKind::Corrupt, "bad zlib data", FileHeaderSize);
    return out;
}

} // namespace

Result<MovieBytes> readMovieBytes(Bytes file, const Limits& limits)
{
    if (file.size() < FileHeaderSize)
        return makeError(ErrorKind::NeedMoreData, "file is shorter than a movie header", 0);
    const char signature = char(file[0]);
    if ((signature != 'F' && signature != 'C' && signature != 'Z') || file[1] != 'W' || file[2] != 'S')
        return makeError(ErrorKind::Corrupt, "not a movie (no FWS, CWS or ZWS signature)", 0);

    MovieBytes movie;
    movie.header.compression = signature;
    movie.header.version = file[3];
    movie.header.declaredLength = std::uint32_t(file[4]) | std::uint32_t(file[5]) << 8 | std::uint32_t(file[6]) << 16
        | std::uint32_t(file[7]) << 24;

    auto whole = LoadMovieBytes(file, limits.maxMovieBytes);
    if (whole) {
        movie.bytes = std::move(*whole);
    } else if (whole.error().kind == ErrorKind::NeedMoreData && signature == 'C') {
        // A cut zlib stream still plays up to where it ends, as it would while downloading.
        const std::size_t bodyLimit = limits.maxMovieBytes > FileHeaderSize ? limits.maxMovieBytes - FileHeaderSize : 0;
        VELUMO_TRY_ASSIGN(std::vector<std::uint8_t> body,
            inflateBody(file.subspan(FileHeaderSize), std::min<std::size_t>(movie.header.declaredLength, bodyLimit),
                bodyLimit));
        movie.bytes.assign(file.begin(), file.begin() + FileHeaderSize);
        movie.bytes.insert(movie.bytes.end(), body.begin(), body.end());
    } else {
        return whole.takeError();
    }
    if (movie.bytes.size() < FileHeaderSize)
        return makeError(ErrorKind::Corrupt, "movie body missing", 0);

    ByteReader reader(Bytes(movie.bytes).subspan(FileHeaderSize), FileHeaderSize);
    VELUMO_TRY_ASSIGN(movie.header.frameSize, readRect(reader));
    VELUMO_TRY_ASSIGN(const std::uint16_t rate, reader.u16());
    movie.header.frameRate = rate / 256.0;
    VELUMO_TRY_ASSIGN(movie.header.frameCount, reader.u16());
    movie.tagsOffset = FileHeaderSize + reader.position();
    return movie;
}

} // namespace velumo::engine
