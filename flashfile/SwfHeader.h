#pragma once

#include "common/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace velumo {

// How an SWF body is stored, by the first signature byte.
enum class SwfCompression : std::uint8_t {
    None, // "FWS"
    Zlib, // "CWS": the body is one zlib stream
    Lzma, // "ZWS": 4-byte compressed length, 5 bytes of LZMA properties, raw LZMA data
};

inline constexpr std::size_t SwfHeaderSize = 8;
// "ZWS" files carry the compressed length and the LZMA properties before the data.
inline constexpr std::size_t ZwsPrefixSize = 17;
inline constexpr std::size_t LzmaPropertiesSize = 5;

// The 8 header bytes: signature, version, and the length of the movie when uncompressed (a
// field written by the tool that made the file, which may be wrong).
struct SwfHeader {
    SwfCompression compression = SwfCompression::None;
    std::uint8_t version = 0;
    std::uint32_t fileLength = 0;
};

// The header of the first 8 bytes, or nothing when they are no "FWS", "CWS" or "ZWS" signature.
std::optional<SwfHeader> parseSwfHeader(Bytes first8);

// "FWS", "CWS" or "ZWS".
const char* signatureText(SwfCompression compression);

} // namespace velumo
