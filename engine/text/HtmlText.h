#pragma once

#include "engine/text/TextFormat.h"

namespace velumo::engine {

// Splits field text into paragraphs. HTML text understands <p align>, <br>, <font color size
// face>, <b>, <i>, <u> and the usual entities; other tags are dropped and their text kept.
class HtmlText {
public:
    static std::vector<TextParagraph> parse(const QString& html, const TextFormat& base, TextAlign align);
    static std::vector<TextParagraph> plain(const QString& text, const TextFormat& base, TextAlign align);
};

} // namespace velumo::engine
