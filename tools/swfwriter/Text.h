#pragma once

#include "tools/swfwriter/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velumo::swfwriter {

struct GlyphEntry {
    std::uint32_t index = 0; // into the font's glyph table
    std::int32_t advance = 0; // twips
};

// TEXTRECORD; the font and height travel together (HasFont).
struct TextRecord {
    std::optional<std::uint16_t> fontId;
    std::uint16_t height = 240;
    std::optional<Rgba> color;
    std::optional<std::int16_t> x, y;
    std::vector<GlyphEntry> glyphs;
};

// DefineText / DefineText2.
struct StaticText {
    Rect bounds;
    Matrix matrix;
    std::vector<TextRecord> records;
};

struct EditTextLayout {
    std::uint8_t align = 0; // 0 left, 1 right, 2 centre, 3 justify
    std::uint16_t leftMargin = 0, rightMargin = 0, indent = 0;
    std::int16_t leading = 0;
};

// DefineEditText; each optional field sets its flag when present.
struct EditText {
    Rect bounds;
    std::optional<std::string> initialText;
    std::string variableName;
    bool wordWrap = false;
    bool multiline = false;
    bool password = false;
    bool readOnly = false;
    bool autoSize = false;
    bool noSelect = false;
    bool border = false;
    bool wasStatic = false;
    bool html = false;
    bool useOutlines = false;
    std::optional<std::uint16_t> fontId;
    std::optional<std::string> fontClass;
    std::uint16_t fontHeight = 240; // twips, written with a font or font class
    std::optional<Rgba> color;
    std::optional<std::uint16_t> maxLength;
    std::optional<EditTextLayout> layout;
};

} // namespace velumo::swfwriter
