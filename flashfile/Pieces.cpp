#include "flashfile/Pieces.h"

#include <algorithm>
#include <memory>
#include <zlib.h>

namespace velumo {

namespace {

// One heap buffer per call: several workers may convert at once, and threads have small stacks.
std::unique_ptr<std::uint8_t[]> pieceBuffer()
{
    return std::make_unique_for_overwrite<std::uint8_t[]>(PieceSize);
}

} // namespace

Result<std::uint64_t> copyAll(ByteSource& from, ByteStream& to)
{
    auto buffer = pieceBuffer();
    std::uint64_t total = 0;
    for (;;) {
        VELUMO_TRY_ASSIGN(const std::size_t got, from.read({buffer.get(), PieceSize}));
        if (got == 0)
            return total;
        VELUMO_TRY(to.write({buffer.get(), got}));
        total += got;
    }
}

Status copyExactly(ByteSource& from, ByteStream& to, std::uint64_t count)
{
    auto buffer = pieceBuffer();
    while (count > 0) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(count, PieceSize));
        VELUMO_TRY_ASSIGN(const std::size_t got, from.read({buffer.get(), want}));
        if (got == 0)
            return makeError(ErrorKind::NeedMoreData, "the data ends " + std::to_string(count) + " bytes early");
        VELUMO_TRY(to.write({buffer.get(), got}));
        count -= got;
    }
    return {};
}

Status deflateAll(ByteSource& from, ByteStream& to)
{
    z_stream zlib{};
    if (deflateInit(&zlib, Z_BEST_COMPRESSION) != Z_OK)
        return makeError(ErrorKind::Limit, "cannot start the zlib deflater");
    struct End {
        z_stream* stream;
        ~End() { deflateEnd(stream); }
    } end{&zlib};

    auto input = pieceBuffer();
    auto output = pieceBuffer();
    bool last = false;
    while (!last) {
        VELUMO_TRY_ASSIGN(const std::size_t got, from.read({input.get(), PieceSize}));
        last = got == 0;
        zlib.next_in = input.get();
        zlib.avail_in = uInt(got);
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        do {
            zlib.next_out = output.get();
            zlib.avail_out = uInt(PieceSize);
            const int status = deflate(&zlib, flush);
            if (status == Z_STREAM_ERROR)
                return makeError(ErrorKind::Corrupt, "zlib deflater failed");
            VELUMO_TRY(to.write({output.get(), PieceSize - zlib.avail_out}));
        } while (zlib.avail_out == 0);
    }
    return {};
}

} // namespace velumo
