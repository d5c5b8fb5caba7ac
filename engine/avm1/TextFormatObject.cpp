#include "engine/avm1/TextFormatObject.h"

namespace velumo::engine::avm1 {

namespace {

template <typename T> void keepSame(std::optional<T>& mine, const T& other)
{
    if (mine && !(*mine == other))
        mine.reset();
}

template <typename T> void setIf(const std::optional<T>& given, T& target)
{
    if (given)
        target = *given;
}

} // namespace

PartialFormat PartialFormat::of(const FieldFormat& f)
{
    PartialFormat p;
    p.font = f.font;
    p.size = f.size;
    p.color = f.color;
    p.bold = f.bold;
    p.italic = f.italic;
    p.underline = f.underline;
    p.url = f.url;
    p.target = f.target;
    p.align = f.align;
    p.leftMargin = f.leftMargin;
    p.rightMargin = f.rightMargin;
    p.indent = f.indent;
    p.blockIndent = f.blockIndent;
    p.leading = f.leading;
    p.letterSpacing = f.letterSpacing;
    p.kerning = f.kerning;
    p.bullet = f.bullet;
    p.tabStops = f.tabStops;
    return p;
}

void PartialFormat::intersect(const FieldFormat& f)
{
    keepSame(font, f.font);
    keepSame(size, f.size);
    keepSame(color, f.color);
    keepSame(bold, f.bold);
    keepSame(italic, f.italic);
    keepSame(underline, f.underline);
    keepSame(url, f.url);
    keepSame(target, f.target);
    keepSame(align, f.align);
    keepSame(leftMargin, f.leftMargin);
    keepSame(rightMargin, f.rightMargin);
    keepSame(indent, f.indent);
    keepSame(blockIndent, f.blockIndent);
    keepSame(leading, f.leading);
    keepSame(letterSpacing, f.letterSpacing);
    keepSame(kerning, f.kerning);
    keepSame(bullet, f.bullet);
    keepSame(tabStops, f.tabStops);
}

void PartialFormat::applyTo(FieldFormat& f, bool paragraph) const
{
    if (paragraph) {
        setIf(align, f.align);
        setIf(leftMargin, f.leftMargin);
        setIf(rightMargin, f.rightMargin);
        setIf(indent, f.indent);
        setIf(blockIndent, f.blockIndent);
        setIf(leading, f.leading);
        setIf(bullet, f.bullet);
        setIf(tabStops, f.tabStops);
        return;
    }
    setIf(font, f.font);
    setIf(size, f.size);
    setIf(color, f.color);
    setIf(bold, f.bold);
    setIf(italic, f.italic);
    setIf(underline, f.underline);
    setIf(url, f.url);
    setIf(target, f.target);
    setIf(letterSpacing, f.letterSpacing);
    setIf(kerning, f.kerning);
}

TextFormatObject* TextFormatObject::from(Value value)
{
    return value.isObject() ? dynamic_cast<TextFormatObject*>(value.asObject()) : nullptr;
}

} // namespace velumo::engine::avm1
