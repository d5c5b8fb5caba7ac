#pragma once

#include "engine/swf/SwfTypes.h"

#include <QString>

#include <vector>

namespace velumo::engine {

enum class TextAlign : std::uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3 };

// How a stretch of field text looks.
struct TextFormat {
    Rgba color{0, 0, 0, 255};
    double size = 240; // twips per em
    QString face;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool kerning = false; // apply the embedded font's kerning pairs
    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

struct TextSpan {
    QString text;
    TextFormat format;
};

// A paragraph: spans up to a line break, with its alignment.
struct TextParagraph {
    TextAlign align = TextAlign::Left;
    std::vector<TextSpan> spans;
};

} // namespace velumo::engine
