#include "flashfile/ZlibInflate.h"

#include "common/ByteViewStream.h"
#include "flashfile/Pieces.h"
#include "flashfile/ZlibReader.h"

#include <algorithm>

namespace velumo {

InflatedBytes inflateZlib(Bytes data, std::size_t maxBytes)
{
    ByteViewStream input(data);
    ZlibReader inflater(input, std::clamp<std::size_t>(data.size(), 1, PieceSize));
    InflatedBytes result;
    std::size_t produced = 0;
    for (;;) {
        if (produced == maxBytes) {
            // One byte more tells a stream that ends at the cap from one that holds more.
            std::uint8_t probe = 0;
            auto more = inflater.read(std::span(&probe, 1));
            if (!more.ok())
                result.stop = more.takeError();
            else if (*more > 0)
                result.stop
                    = makeError(ErrorKind::Limit, "zlib data holds more than " + std::to_string(maxBytes) + " bytes");
            break;
        }
        if (produced == result.bytes.size()) {
            const std::size_t grown = std::max<std::size_t>({64u << 10, data.size() * 4, result.bytes.size() * 2});
            result.bytes.resize(std::min(maxBytes, grown));
        }
        auto got = inflater.read(std::span(result.bytes).subspan(produced));
        if (!got.ok()) {
            result.stop = got.takeError();
            break;
        }
        if (*got == 0)
            break;
        produced += *got;
    }
    result.bytes.resize(produced);
    return result;
}

std::size_t inflateZlibInto(Bytes data, std::span<std::uint8_t> into)
{
    ByteViewStream input(data);
    ZlibReader inflater(input, std::clamp<std::size_t>(data.size(), 1, PieceSize));
    std::size_t produced = 0;
    while (produced < into.size()) {
        auto got = inflater.read(into.subspan(produced));
        if (!got.ok() || *got == 0)
            break;
        produced += *got;
    }
    return produced;
}

} // namespace velumo
