#pragma once

#include "engine/swf/SwfTypes.h"

#include <QPainterPath>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace velumo::engine {

// One glyph of an embedded font, in the font's glyph units (emSize per em).
struct FontGlyph {
    QPainterPath path;
    char16_t code = 0;
    double advance = 0; // from the layout; 0 when the font has none
    QRectF bounds;
};

// Everything a font tag and its info tags say, shared by the texts that use the font.
struct FontData {
    QString name;
    bool bold = false;
    bool italic = false;
    bool smallText = false;
    bool shiftJis = false;
    bool ansi = false;
    bool wideCodes = false;
    std::uint8_t language = 0;
    double emSize = 1024; // DefineFont3 glyphs are 20 times finer
    bool hasLayout = false;
    double ascent = 0, descent = 0, leading = 0; // glyph units
    std::vector<FontGlyph> glyphs;
    std::unordered_map<std::uint32_t, double> kerning; // (left << 16 | right) -> glyph units

    // Index of the glyph for a character, -1 when the font has none.
    int glyphFor(char16_t code) const;
    double kerningBetween(char16_t left, char16_t right) const;
    // Rebuilds the character lookup after the codes changed.
    void indexCodes();

private:
    std::unordered_map<char16_t, int> m_byCode;
};

} // namespace velumo::engine
