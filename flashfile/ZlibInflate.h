#pragma once

#include "common/ByteReader.h"
#include "common/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velumo {

// What a zlib stream gave: its bytes and, when they are not the whole stream, why it stopped.
struct InflatedBytes {
    std::vector<std::uint8_t> bytes; // everything decoded before the stop
    // Nothing when the stream ended within the cap. Else NeedMoreData (the data ends before the
    // stream does), Corrupt (damaged data), Unsupported (a preset dictionary) or Limit (the
    // stream holds more than the cap, or zlib had no memory).
    std::optional<Error> stop;
};

// Inflates the zlib stream at the start of `data` into at most `maxBytes` bytes. The buffer grows
// with the output, so a tiny hostile stream never makes us touch the whole cap; bytes after the
// stream's end are never looked at. Callers that accept a cut stream take `bytes` whatever
// `stop` says.
InflatedBytes inflateZlib(Bytes data, std::size_t maxBytes);

// The same into a buffer the caller holds (decoded pixels, say, with no second copy): answers
// how many bytes of `into` the stream filled; a cut or damaged stream fills what it can.
std::size_t inflateZlibInto(Bytes data, std::span<std::uint8_t> into);

} // namespace velumo
