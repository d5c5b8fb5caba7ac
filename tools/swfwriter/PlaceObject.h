#pragma once

#include "tools/swfwriter/ByteWriter.h"
#include "tools/swfwriter/Types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velumo::swfwriter {

// The fields of PlaceObject2 and PlaceObject3; each optional field sets its flag when present.
struct PlaceObject {
    std::uint16_t depth = 1;
    bool move = false; // modify the object at `depth` instead of placing a new one
    std::optional<std::uint16_t> characterId;
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> colorTransform;
    std::optional<std::uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<std::uint16_t> clipDepth;
    ByteVector clipActions; // CLIPACTIONS as raw bytes, written when not empty
    // PlaceObject3 only.
    std::optional<std::string> className;
    ByteVector filters; // FILTERLIST as raw bytes (count first), written when not empty
    std::optional<std::uint8_t> blendMode;
    std::optional<std::uint8_t> cacheAsBitmap;
    std::optional<std::uint8_t> visible;
    std::optional<Rgba> backgroundColor;
};

} // namespace velumo::swfwriter
