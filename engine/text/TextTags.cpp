#include "engine/text/TextTags.h"

#include "engine/shape/ShapeGeometry.h"
#include "engine/shape/ShapeRecordReader.h"
#include "engine/shape/SharedPath.h"
#include "engine/text/DeviceFont.h"
#include "engine/text/EditTextDef.h"
#include "engine/text/FontDef.h"
#include "engine/text/StaticTextDef.h"
#include "engine/text/SwfString.h"

#include <algorithm>

namespace velumo::engine {

namespace {

Result<DefinedCharacter> chargedFont(
    const Tag& tag, const DefineContext& context, std::uint16_t id, std::shared_ptr<FontData> data)
{
    auto font = std::make_shared<FontDef>(std::move(data));
    if (!font->chargeTo(context.budget))
        return tag.error(ErrorKind::Limit, "font beyond the memory limit");
    return DefinedCharacter{id, std::move(font)};
}

// One glyph's SHAPE, from its offset to the next glyph's.
Result<QPainterPath> readGlyph(Bytes table, std::size_t from, std::size_t to, std::int64_t offset, const Limits& limits)
{
    if (from > to || to > table.size())
        return makeError(ErrorKind::Corrupt, "glyph offset outside the font", offset);
    ByteReader reader(table.subspan(from, to - from), offset + std::int64_t(from));
    if (reader.atEnd())
        return QPainterPath(); // an empty glyph (a space)
    const ShapeRecordReader records(1, limits.maxShapeRecords);
    VELUMO_TRY_ASSIGN(const ShapeData shape, records.readShape(reader));
    QPainterPath glyph = ShapeGeometry::buildOutline(shape.edges);
    prepareSharedPath(glyph);
    return glyph;
}

Result<std::vector<std::size_t>> readOffsets(ByteReader& reader, std::size_t count, bool wide)
{
    if (count > reader.remaining() / (wide ? 4 : 2))
        return reader.error(ErrorKind::NeedMoreData, "glyph offsets run past the end");
    std::vector<std::size_t> offsets(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (wide) {
            VELUMO_TRY_ASSIGN(const std::uint32_t value, reader.u32());
            offsets[i] = value;
        } else {
            VELUMO_TRY_ASSIGN(const std::uint16_t value, reader.u16());
            offsets[i] = value;
        }
    }
    return offsets;
}

// DefineFont: an offset table whose first entry also gives the glyph count, then the glyphs.
Result<DefinedCharacter> readFont1(const Tag& tag, const DefineContext& context)
{
    ByteReader reader = tag.reader();
    VELUMO_TRY_ASSIGN(const std::uint16_t id, reader.u16());
    const Bytes table = reader.rest();
    auto data = std::make_shared<FontData>();
    if (table.size() >= 2) {
        const std::size_t count = (table[0] | (table[1] << 8)) / 2;
        ByteReader offsets(table, tag.offset + 2);
        VELUMO_TRY_ASSIGN(const auto starts, readOffsets(offsets, count, false));
        data->glyphs.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t end = i + 1 < count ? starts[i + 1] : table.size();
            VELUMO_TRY_ASSIGN(data->glyphs[i].path, readGlyph(table, starts[i], end, tag.offset + 2, context.limits));
            data->glyphs[i].code = char16_t(i); // until DefineFontInfo names the characters
        }
    }
    return chargedFont(tag, context, id, std::move(data));
}

// DefineFont2 / DefineFont3.
Result<DefinedCharacter> readFont2(const Tag& tag, const DefineContext& context)
{
    ByteReader reader = tag.reader();
    VELUMO_TRY_ASSIGN(const std::uint16_t id, reader.u16());
    VELUMO_TRY_ASSIGN(const std::uint8_t flags, reader.u8());
    auto data = std::make_shared<FontData>();
    const bool hasLayout = flags & 0x80;
    data->shiftJis = flags & 0x40;
    data->smallText = flags & 0x20;
    data->ansi = flags & 0x10;
    const bool wideOffsets = flags & 0x08;
    data->wideCodes = flags & 0x04;
    data->italic = flags & 0x02;
    data->bold = flags & 0x01;
    VELUMO_TRY_ASSIGN(data->language, reader.u8());
    VELUMO_TRY_ASSIGN(const std::uint8_t nameLength, reader.u8());
    VELUMO_TRY_ASSIGN(const Bytes name, reader.bytes(nameLength));
    std::size_t nameEnd = name.size();
    while (nameEnd > 0 && name[nameEnd - 1] == 0)
        --nameEnd; // some writers count the terminating NUL
    data->name = decodeSwfString(name.first(nameEnd), context.swfVersion);
    if (tag.code == 75)
        data->emSize = 1024 * 20;
    VELUMO_TRY_ASSIGN(const std::uint16_t glyphCount, reader.u16());

    // Offsets count from the start of the offset table.
    const std::size_t tableStart = reader.position();
    const Bytes table = reader.data().subspan(tableStart);
    VELUMO_TRY_ASSIGN(const auto starts, readOffsets(reader, glyphCount, wideOffsets));
    std::size_t codeTableOffset = reader.position() - tableStart;
    if (glyphCount > 0 || reader.remaining() >= (wideOffsets ? 4u : 2u)) {
        if (wideOffsets) {
            VELUMO_TRY_ASSIGN(const std::uint32_t value, reader.u32());
            codeTableOffset = value;
        } else {
            VELUMO_TRY_ASSIGN(const std::uint16_t value, reader.u16());
            codeTableOffset = value;
        }
    }
    data->glyphs.resize(glyphCount);
    for (std::size_t i = 0; i < glyphCount; ++i) {
        const std::size_t end = i + 1 < glyphCount ? starts[i + 1] : codeTableOffset;
        VELUMO_TRY_ASSIGN(data->glyphs[i].path,
            readGlyph(table, starts[i], end, tag.offset + std::int64_t(tableStart), context.limits));
    }
    if (glyphCount > 0) {
        VELUMO_TRY(reader.seek(tableStart + codeTableOffset));
        for (std::size_t i = 0; i < glyphCount; ++i) {
            if (data->wideCodes) {
                VELUMO_TRY_ASSIGN(const std::uint16_t code, reader.u16());
                data->glyphs[i].code = code;
            } else {
                VELUMO_TRY_ASSIGN(const std::uint8_t code, reader.u8());
                data->glyphs[i].code = code;
            }
        }
    }
    // A font without glyphs (a device font) may leave out its layout.
    if (hasLayout && (glyphCount > 0 || reader.remaining() >= 6)) {
        VELUMO_TRY_ASSIGN(const std::uint16_t ascent, reader.u16());
        VELUMO_TRY_ASSIGN(const std::uint16_t descent, reader.u16());
        VELUMO_TRY_ASSIGN(const std::int16_t leading, reader.s16());
        data->hasLayout = true;
        data->ascent = ascent;
        data->descent = descent;
        data->leading = leading;
        for (std::size_t i = 0; i < glyphCount; ++i) {
            VELUMO_TRY_ASSIGN(const std::int16_t advance, reader.s16());
            data->glyphs[i].advance = advance;
        }
        for (std::size_t i = 0; i < glyphCount; ++i) {
            VELUMO_TRY_ASSIGN(const TwipsRect bounds, readRect(reader));
            data->glyphs[i].bounds = bounds.toQRectF();
        }
        // Kerning is optional in practice: many writers stop after the bounds.
        if (reader.remaining() >= 2) {
            VELUMO_TRY_ASSIGN(const std::uint16_t kerningCount, reader.u16());
            for (std::size_t i = 0; i < kerningCount; ++i) {
                std::uint16_t left = 0, right = 0;
                if (data->wideCodes) {
                    VELUMO_TRY_ASSIGN(left, reader.u16());
                    VELUMO_TRY_ASSIGN(right, reader.u16());
                } else {
                    VELUMO_TRY_ASSIGN(const std::uint8_t a, reader.u8());
                    VELUMO_TRY_ASSIGN(const std::uint8_t b, reader.u8());
                    left = a;
                    right = b;
                }
                VELUMO_TRY_ASSIGN(const std::int16_t adjustment, reader.s16());
                data->kerning[(std::uint32_t(left) << 16) | right] = adjustment;
            }
        }
    }
    data->indexCodes();
    return chargedFont(tag, context, id, std::move(data));
}

} // namespace

Result<DefinedCharacter> parseDefineFont(const Tag& tag, const DefineContext& context)
{
    switch (tag.code) {
    case 10:
        return readFont1(tag, context);
    case 48:
    case 75:
        return readFont2(tag, context);
    default:
        return tag.error(ErrorKind::Unsupported, "not a DefineFont tag");
    }
}

Result<DefinedCharacter> parseDefineFontInfo(const Tag& tag, const DefineContext& context)
{
    if (tag.code != 13 && tag.code != 62)
        return tag.error(ErrorKind::Unsupported, "not a DefineFontInfo tag");
    ByteReader reader = tag.reader();
    VELUMO_TRY_ASSIGN(const std::uint16_t id, reader.u16());
    const auto* font = dynamic_cast<const FontDef*>(context.lookup.character(id));
    if (!font)
        return tag.error(ErrorKind::Corrupt, "font info for a font not defined before it");
    auto data = std::make_shared<FontData>(font->data());
    VELUMO_TRY_ASSIGN(const std::uint8_t nameLength, reader.u8());
    VELUMO_TRY_ASSIGN(const Bytes name, reader.bytes(nameLength));
    std::size_t nameEnd = name.size();
    while (nameEnd > 0 && name[nameEnd - 1] == 0)
        --nameEnd;
    data->name = decodeSwfString(name.first(nameEnd), context.swfVersion);
    VELUMO_TRY_ASSIGN(const std::uint8_t flags, reader.u8());
    data->smallText = flags & 0x20;
    data->shiftJis = flags & 0x10;
    data->ansi = flags & 0x08;
    data->italic = flags & 0x04;
    data->bold = flags & 0x02;
    data->wideCodes = (flags & 0x01) || tag.code == 62;
    if (tag.code == 62) {
        VELUMO_TRY_ASSIGN(data->language, reader.u8());
    }
    for (FontGlyph& glyph : data->glyphs) {
        if (data->wideCodes) {
            VELUMO_TRY_ASSIGN(const std::uint16_t code, reader.u16());
            glyph.code = code;
        } else {
            VELUMO_TRY_ASSIGN(const std::uint8_t code, reader.u8());
            glyph.code = code;
        }
    }
    data->indexCodes();
    return chargedFont(tag, context, id, std::move(data));
}

Result<DefinedCharacter> parseDefineText(const Tag& tag, const DefineContext& context)
{
    if (tag.code != 11 && tag.code != 33)
        return tag.error(ErrorKind::Unsupported, "not a DefineText tag");
    const bool withAlpha = tag.code == 33;
    ByteReader reader = tag.reader();
    VELUMO_TRY_ASSIGN(const std::uint16_t id, reader.u16());
    VELUMO_TRY_ASSIGN(const TwipsRect bounds, readRect(reader));
    VELUMO_TRY_ASSIGN(const Matrix matrix, readMatrix(reader));
    VELUMO_TRY_ASSIGN(const std::uint8_t glyphBits, reader.u8());
    VELUMO_TRY_ASSIGN(const std::uint8_t advanceBits, reader.u8());
    if (glyphBits > 32 || advanceBits > 32)
        return reader.error(ErrorKind::Corrupt, "glyph field wider than 32 bits");
    const QTransform textTransform = matrix.toQTransform();

    std::vector<StaticTextDef::Run> runs;
    const FontData* font = nullptr;
    bool deviceOnly = false; // the font has no outlines at all
    Rgba color{0, 0, 0, 255};
    double x = 0, y = 0, height = 0;
    std::size_t records = 0;
    std::vector<StaticTextDef::GlyphRecord> glyphRecords;
    std::uint16_t recordFont = 0;
    for (;;) {
        VELUMO_TRY_ASSIGN(const std::uint8_t flags, reader.u8());
        if (flags == 0)
            break; // EndOfRecordsFlag
        if (++records > context.limits.maxShapeRecords)
            return reader.error(ErrorKind::Limit, "too many text records");
        // TEXTRECORD
        if (flags & 0x08) {
            VELUMO_TRY_ASSIGN(const std::uint16_t fontId, reader.u16());
            recordFont = fontId;
            const auto* def = dynamic_cast<const FontDef*>(context.lookup.character(fontId));
            font = def ? &def->data() : nullptr;
            deviceOnly = font && std::all_of(font->glyphs.begin(), font->glyphs.end(), [](const FontGlyph& glyph) {
                return glyph.path.isEmpty();
            });
        }
        if (flags & 0x04) {
            VELUMO_TRY_ASSIGN(color, withAlpha ? readRgba(reader) : readRgb(reader));
        }
        if (flags & 0x01) {
            VELUMO_TRY_ASSIGN(const std::int16_t value, reader.s16());
            x = value;
        }
        if (flags & 0x02) {
            VELUMO_TRY_ASSIGN(const std::int16_t value, reader.s16());
            y = value;
        }
        if (flags & 0x08) {
            VELUMO_TRY_ASSIGN(const std::uint16_t value, reader.u16());
            height = value;
        }
        VELUMO_TRY_ASSIGN(const std::uint8_t glyphCount, reader.u8());
        StaticTextDef::GlyphRecord& glyphRecord = glyphRecords.emplace_back();
        glyphRecord.fontId = recordFont;
        BitReader bits(reader.data().subspan(reader.position()), reader.offset());
        QPainterPath path;
        for (unsigned i = 0; i < glyphCount; ++i) {
            VELUMO_TRY_ASSIGN(const std::uint32_t index, bits.ubits(glyphBits));
            VELUMO_TRY_ASSIGN(const std::int32_t advance, bits.sbits(advanceBits));
            glyphRecord.glyphs.push_back(index);
            if (font && index < font->glyphs.size()) {
                const FontGlyph& glyph = font->glyphs[index];
                if (!glyph.path.isEmpty() || !deviceOnly) {
                    const double scale = height / font->emSize;
                    QTransform place;
                    place.translate(x, y);
                    place.scale(scale, scale);
                    path.addPath((place * textTransform).map(glyph.path));
                } else if (glyph.code > u' ') {
                    // Text set in a device font: the font holds the characters but no outlines.
                    TextFormat format;
                    format.face = font->name;
                    format.size = height;
                    format.bold = font->bold;
                    format.italic = font->italic;
                    QPainterPath outline;
                    outline.addText(QPointF(x, y), DeviceFont::font(format), QString(QChar(glyph.code)));
                    path.addPath(textTransform.map(outline));
                }
            }
            x += advance;
        }
        bits.align();
        VELUMO_TRY(reader.skip(bits.bytePosition()));
        if (path.isEmpty())
            continue;
        if (!runs.empty() && runs.back().color == color)
            runs.back().path.addPath(path);
        else
            runs.push_back(StaticTextDef::Run{color, path});
    }
    auto text = std::make_shared<StaticTextDef>(bounds, std::move(runs), std::move(glyphRecords));
    if (!text->chargeTo(context.budget))
        return tag.error(ErrorKind::Limit, "text beyond the memory limit");
    return DefinedCharacter{id, std::move(text)};
}

Result<DefinedCharacter> parseDefineEditText(const Tag& tag, const DefineContext& context)
{
    if (tag.code != 37)
        return tag.error(ErrorKind::Unsupported, "not a DefineEditText tag");
    ByteReader reader = tag.reader();
    EditTextDef::Properties props;
    VELUMO_TRY_ASSIGN(const std::uint16_t id, reader.u16());
    VELUMO_TRY_ASSIGN(props.bounds, readRect(reader));
    VELUMO_TRY_ASSIGN(const std::uint8_t first, reader.u8());
    VELUMO_TRY_ASSIGN(const std::uint8_t second, reader.u8());
    const bool hasText = first & 0x80;
    props.wordWrap = first & 0x40;
    props.multiline = first & 0x20;
    props.password = first & 0x10;
    props.readOnly = first & 0x08;
    const bool hasColor = first & 0x04;
    const bool hasMaxLength = first & 0x02;
    const bool hasFont = first & 0x01;
    const bool hasFontClass = second & 0x80;
    props.autoSize = second & 0x40;
    const bool hasLayout = second & 0x20;
    props.noSelect = second & 0x10;
    props.border = second & 0x08;
    props.html = second & 0x02;
    props.useOutlines = second & 0x01;
    std::shared_ptr<const FontData> font;
    if (hasFont) {
        VELUMO_TRY_ASSIGN(props.fontId, reader.u16());
        if (const auto* def = dynamic_cast<const FontDef*>(context.lookup.character(props.fontId)))
            font = def->sharedData();
    }
    if (hasFontClass) {
        VELUMO_TRY_ASSIGN(props.fontClass, readSwfString(reader, context.swfVersion));
    }
    if (hasFont || hasFontClass) {
        VELUMO_TRY_ASSIGN(props.fontHeight, reader.u16());
    }
    if (hasColor) {
        VELUMO_TRY_ASSIGN(props.color, readRgba(reader));
    }
    if (hasMaxLength) {
        VELUMO_TRY_ASSIGN(props.maxLength, reader.u16());
    }
    if (hasLayout) {
        VELUMO_TRY_ASSIGN(const std::uint8_t align, reader.u8());
        props.align = align <= 3 ? EditTextDef::Align(align) : EditTextDef::Align::Left;
        VELUMO_TRY_ASSIGN(props.leftMargin, reader.u16());
        VELUMO_TRY_ASSIGN(props.rightMargin, reader.u16());
        VELUMO_TRY_ASSIGN(props.indent, reader.u16());
        VELUMO_TRY_ASSIGN(props.leading, reader.s16());
    }
    VELUMO_TRY_ASSIGN(props.variableName, readSwfString(reader, context.swfVersion));
    if (hasText) {
        VELUMO_TRY_ASSIGN(props.initialText, readSwfString(reader, context.swfVersion));
    }
    std::vector<std::shared_ptr<const FontData>> otherFonts;
    if (props.html && props.useOutlines && font) {
        // HTML may name bold and italic faces, which are fonts of their own. The lookup knows
        // ids only, so the fonts are gathered once here.
        for (std::uint32_t other = 1; other <= 0xFFFF; ++other) {
            if (other == props.fontId)
                continue;
            if (const auto* def = dynamic_cast<const FontDef*>(context.lookup.character(std::uint16_t(other))))
                otherFonts.push_back(def->sharedData());
        }
    }
    return DefinedCharacter{
        id, std::make_shared<EditTextDef>(std::move(props), std::move(font), std::move(otherFonts))};
}

} // namespace velumo::engine
