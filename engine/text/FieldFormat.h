#pragma once

#include "engine/text/TextFormat.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace velumo::engine {

// Every attribute a character of a text field carries, as scripts see it (sizes and margins
// in pixels, the colour as 0xRRGGBB). The paragraph attributes (align to tab stops) are held
// by every character but only the first character of a paragraph decides them.
struct FieldFormat {
    QString font = QStringLiteral("Times New Roman");
    double size = 12;
    std::uint32_t color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString url;
    QString target;
    TextAlign align = TextAlign::Left;
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;
    double blockIndent = 0;
    double leading = 0;
    double letterSpacing = 0;
    bool kerning = false;
    bool bullet = false;
    std::vector<int> tabStops;
    friend bool operator==(const FieldFormat&, const FieldFormat&) = default;
};

} // namespace velumo::engine
