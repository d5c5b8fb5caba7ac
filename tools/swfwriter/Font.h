#pragma once

#include "tools/swfwriter/ShapeBuilder.h"
#include "tools/swfwriter/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velumo::swfwriter {

// One glyph: its outline (fill style 1 inside; DefineFont3 uses 20 times the EM square of
// DefineFont2, 1024 units) and, with a layout, its advance and bounds.
struct Glyph {
    std::uint16_t code = 0;
    ShapeBuilder shape;
    std::int16_t advance = 0;
    std::optional<Rect> bounds; // computed from the outline when absent
};

struct KerningPair {
    std::uint16_t left = 0, right = 0;
    std::int16_t adjustment = 0;
};

struct FontLayout {
    std::uint16_t ascent = 0;
    std::uint16_t descent = 0;
    std::int16_t leading = 0;
    std::vector<KerningPair> kerning;
};

// DefineFont2 / DefineFont3 (and the glyph shapes of DefineFont).
struct Font {
    std::string name;
    bool bold = false;
    bool italic = false;
    bool smallText = false;
    std::uint8_t language = 0;
    std::vector<Glyph> glyphs;
    std::optional<FontLayout> layout;
};

} // namespace velumo::swfwriter
