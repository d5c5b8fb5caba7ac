#include "engine/bitmap/ZlibInflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace velumo::engine {

Result<std::vector<std::uint8_t>> inflateZlib(Bytes data, std::size_t maxBytes, bool allowShort)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return makeError(ErrorKind::Limit, "zlib: out of memory");
    // Grow the output as it fills, so a tiny hostile stream never makes us touch the whole cap.
    std::vector<std::uint8_t> out;
    std::size_t produced = 0;
    std::size_t consumed = 0;
    int status = Z_OK;
    constexpr std::size_t Slice = std::numeric_limits<uInt>::max() / 2; // zlib counts in 32 bits
    while (status == Z_OK && produced < maxBytes) {
        if (produced == out.size()) {
            const std::size_t grown = std::max<std::size_t>({64u << 10, data.size() * 4, out.size() * 2});
            out.resize(std::min(maxBytes, grown));
        }
        const std::size_t inSlice = std::min(Slice, data.size() - consumed);
        const std::size_t outSlice = std::min(Slice, out.size() - produced);
        stream.next_in = const_cast<Bytef*>(data.data() + consumed);
        stream.avail_in = static_cast<uInt>(inSlice);
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(outSlice);
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t used = inSlice - stream.avail_in;
        const std::size_t made = outSlice - stream.avail_out;
        consumed += used;
        produced += made;
        if (status == Z_BUF_ERROR)
            status = (used == 0 && made == 0) ? Z_BUF_ERROR : Z_OK;
        if (status == Z_OK && used == 0 && made == 0 && consumed == data.size())
            status = Z_BUF_ERROR; // input ran out
    }
    inflateEnd(&stream);
    out.resize(produced);
    const bool complete = status == Z_STREAM_END || produced == maxBytes;
    if (!complete && !allowShort) {
        const bool broken = status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_STREAM_ERROR;
        return makeError(broken ? ErrorKind::Corrupt : ErrorKind::NeedMoreData,
            std::string("zlib data ") + (broken ? "broken" : "truncated") + " after " + std::to_string(produced)
                + " bytes");
    }
    return out;
}

} // namespace velumo::engine
