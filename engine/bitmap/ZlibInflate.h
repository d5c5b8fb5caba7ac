#pragma once

#include "common/ByteReader.h"
#include "common/Result.h"

#include <cstdint>
#include <vector>

namespace velumo::engine {

// Inflates a zlib stream into at most `maxBytes`. A stream that ends early or breaks gives the
// bytes decoded so far when `allowShort`, else an error; output beyond the cap is never made.
Result<std::vector<std::uint8_t>> inflateZlib(Bytes data, std::size_t maxBytes, bool allowShort = false);

} // namespace velumo::engine
