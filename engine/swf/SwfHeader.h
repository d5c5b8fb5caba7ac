#pragma once

#include "common/ByteReader.h"
#include "engine/core/Limits.h"
#include "engine/swf/SwfTypes.h"

#include <cstdint>
#include <vector>

namespace velumo::engine {

// The movie header after the signature: what every movie starts with.
struct SwfHeader {
    char compression = 'F'; // 'F' plain, 'C' zlib, 'Z' LZMA
    int version = 0;
    std::uint32_t declaredLength = 0; // as written; often wrong in files from streaming tools
    TwipsRect frameSize;
    double frameRate = 0; // 8.8 fixed point in the file
    int frameCount = 0; // as written; the timeline may have more or fewer
};

// A whole movie with its body uncompressed: `bytes` holds the 8-byte file header followed by
// the uncompressed body, so offsets match those of an "FWS" file.
struct MovieBytes {
    SwfHeader header;
    std::vector<std::uint8_t> bytes;
    std::size_t tagsOffset = 0; // where the first tag starts
};

// Uncompresses a movie file (FWS, CWS or ZWS) within the limits and reads its header.
Result<MovieBytes> readMovieBytes(Bytes file, const Limits& limits);

} // namespace velumo::engine
