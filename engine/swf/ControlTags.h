#pragma once

#include "engine/swf/Filters.h"
#include "engine/swf/SwfTypes.h"
#include "engine/swf/Tag.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velumo::engine {

enum class BlendMode : std::uint8_t {
    Normal = 1,
    Layer,
    Multiply,
    Screen,
    Lighten,
    Darken,
    Difference,
    Add,
    Subtract,
    Invert,
    Alpha,
    Erase,
    Overlay,
    HardLight,
};

// PlaceObject, PlaceObject2 and PlaceObject3 as one value: absent fields keep what the
// instance at the depth already has.
struct PlaceObject {
    int version = 1;
    std::uint16_t depth = 0;
    bool move = false; // modify (or replace the character of) the object at the depth
    std::optional<std::uint16_t> characterId;
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> colorTransform;
    std::optional<std::uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<std::uint16_t> clipDepth;
    std::optional<BlendMode> blendMode;
    std::optional<bool> cacheAsBitmap;
    std::optional<bool> visible;
    std::optional<Rgba> opaqueBackground; // filled behind the instance's bounds
    std::optional<std::vector<Filter>> filters;
    Bytes clipActions; // CLIPACTIONS, kept for the interpreter
};

// RemoveObject (with the character id) and RemoveObject2 (depth only).
struct RemoveObject {
    std::uint16_t depth = 0;
    std::optional<std::uint16_t> characterId;
};

Result<PlaceObject> parsePlaceObject(const Tag& tag);
Result<RemoveObject> parseRemoveObject(const Tag& tag);
Result<std::string> parseFrameLabel(const Tag& tag);
// FILTERLIST: the number of bytes it takes at the start of `data`.
Result<std::size_t> measureFilterList(Bytes data, std::int64_t offset);

} // namespace velumo::engine
