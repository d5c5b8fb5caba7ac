#include "flashfile/SwfHeader.h"

namespace velumo {

std::optional<SwfHeader> parseSwfHeader(Bytes first8)
{
    if (first8.size() < SwfHeaderSize || first8[1] != 'W' || first8[2] != 'S')
        return std::nullopt;
    SwfHeader header;
    switch (first8[0]) {
    case 'F':
        header.compression = SwfCompression::None;
        break;
    case 'C':
        header.compression = SwfCompression::Zlib;
        break;
    case 'Z':
        header.compression = SwfCompression::Lzma;
        break;
    default:
        return std::nullopt;
    }
    header.version = first8[3];
    header.fileLength = std::uint32_t(first8[4]) | (std::uint32_t(first8[5]) << 8) | (std::uint32_t(first8[6]) << 16)
        | (std::uint32_t(first8[7]) << 24);
    return header;
}

const char* signatureText(SwfCompression compression)
{
    switch (compression) {
    case SwfCompression::None:
        return "FWS";
    case SwfCompression::Zlib:
        return "CWS";
    case SwfCompression::Lzma:
        return "ZWS";
    }
    return "FWS";
}

} // namespace velumo
