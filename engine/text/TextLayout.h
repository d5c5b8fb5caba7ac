#pragma once

#include "engine/text/TextFormat.h"

#include <vector>

namespace velumo::engine {

// Measures characters in twips for one way of drawing them (embedded glyphs, device fonts).
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double advance(char16_t ch, const TextFormat& format) const = 0;
    virtual double ascent(const TextFormat& format) const = 0;
    virtual double descent(const TextFormat& format) const = 0;
    // The adjustment between two neighbouring characters of one format.
    virtual double kerning(char16_t, char16_t, const TextFormat&) const { return 0; }
};

// Breaks paragraphs into lines: word wrap at spaces and around CJK characters, alignment,
// first-line indent and extra leading, all in twips.
class TextLayout {
public:
    struct Options {
        QRectF box; // the area inside the margins and gutter
        bool wordWrap = false;
        double indent = 0;
        double leading = 0;
        // Where tabs move the text to, from the box's left; a tab past the last stop moves
        // nothing. Without stops a tab is as wide as the font makes it.
        std::vector<double> tabStops;
    };
    struct Run {
        TextFormat format;
        QString text;
        std::vector<double> x; // of each character of text
    };
    struct Line {
        std::vector<Run> runs;
        double baseline = 0;
        double width = 0;
    };
    struct Result {
        std::vector<Line> lines;
        double height = 0; // from the top of the box to the bottom of the last line
    };

    static Result layout(
        const std::vector<TextParagraph>& paragraphs, const TextMeasure& measure, const Options& options);
};

} // namespace velumo::engine
