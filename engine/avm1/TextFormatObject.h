#pragma once

#include "engine/avm1/Object.h"
#include "engine/text/FieldFormat.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace velumo::engine::avm1 {

// A TextFormat: every attribute may be null (not given, or differing across a range).
struct PartialFormat {
    std::optional<QString> font;
    std::optional<double> size;
    std::optional<std::uint32_t> color;
    std::optional<bool> bold, italic, underline;
    std::optional<QString> url, target;
    std::optional<TextAlign> align;
    std::optional<double> leftMargin, rightMargin, indent, blockIndent, leading, letterSpacing;
    std::optional<bool> kerning, bullet;
    std::optional<std::vector<int>> tabStops;
    // How a style sheet places the text: "block", "inline" or "none"; never null.
    std::string_view display = "block";

    // Every attribute of `format`.
    static PartialFormat of(const FieldFormat& format);
    // Keeps only the attributes `other` has with the same value.
    void intersect(const FieldFormat& other);
    // Sets the attributes given here; `paragraph` picks the paragraph ones, otherwise the
    // character ones.
    void applyTo(FieldFormat& format, bool paragraph) const;
};

class TextFormatObject final : public Object {
public:
    explicit TextFormatObject(Object* proto)
        : Object(proto)
    {
    }
    PartialFormat format;

    static TextFormatObject* from(Value value);
};

} // namespace velumo::engine::avm1
