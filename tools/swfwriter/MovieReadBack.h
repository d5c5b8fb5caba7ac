#pragma once

#include "tools/swfwriter/ByteWriter.h"
#include "tools/swfwriter/Types.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velumo::swfwriter {

struct InspectedTag {
    std::uint16_t code = 0;
    bool longHeader = false;
    ByteVector body;
};

// A movie taken apart for checking: what tests read back from the writer's output and from
// sample files. Not the player's reader; it stops quietly at the first tag that does not fit.
struct InspectedMovie {
    bool compressed = false; // zlib or LZMA
    std::uint8_t version = 0;
    std::uint32_t declaredLength = 0;
    Rect stage;
    std::uint16_t frameRate88 = 0; // 8.8 fixed point as stored
    std::uint16_t frameCount = 0;
    ByteVector body; // uncompressed, from the stage rectangle on
    std::vector<InspectedTag> tags;

    double frameRate() const { return frameRate88 / 256.0; }
    // Tags of one code, in file order.
    std::vector<const InspectedTag*> tagsWithCode(std::uint16_t code) const;
};

// "FWS", "CWS" or "ZWS" files; nothing for anything else or a header that does not fit.
std::optional<InspectedMovie> inspectSwf(ByteSpan file);
// The tags of a tag list (a movie's or a DefineSprite's after its id and frame count).
std::vector<InspectedTag> inspectTags(ByteSpan tags);
// Inflates a zlib stream; nothing when it is broken or would exceed `limit` bytes.
std::optional<ByteVector> zlibInflate(ByteSpan data, std::size_t limit = 256u << 20);

} // namespace velumo::swfwriter
