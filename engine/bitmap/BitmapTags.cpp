#include "engine/bitmap/BitmapTags.h"

#include "engine/bitmap/ImageHeader.h"
#include "engine/bitmap/JpegBitmapDef.h"
#include "engine/bitmap/LosslessBitmapDef.h"
#include "engine/swf/TagCodes.h"

namespace velumo::engine {

namespace {

std::vector<std::uint8_t> copy(Bytes bytes)
{
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

Result<DefinedCharacter> parseDefineBits(const Tag& tag, const DefineContext& context)
{
    ByteReader reader = tag.reader();
    VELUMO_TRY_ASSIGN(const std::uint16_t id, reader.u16());
    Bytes image;
    Bytes alpha;
    switch (tag.code) {
    case TagDefineBits:
    case TagDefineBitsJpeg2:
        image = reader.rest();
        break;
    case TagDefineBitsJpeg3:
    case TagDefineBitsJpeg4: {
        VELUMO_TRY_ASSIGN(const std::uint32_t alphaOffset, reader.u32());
        if (tag.code == TagDefineBitsJpeg4)
            VELUMO_TRY(reader.skip(2)); // deblocking strength: our decoder has no deblocking filter
        VELUMO_TRY_ASSIGN(image, reader.bytes(alphaOffset));
        alpha = reader.rest();
        break;
    }
    default:
        return tag.error(ErrorKind::Unsupported, "not a JPEG bitmap tag");
    }

    std::vector<std::uint8_t> data;
    ImageFormat format = sniffImageFormat(image);
    if (format == ImageFormat::Png || format == ImageFormat::Gif) {
        if (tag.code == TagDefineBits)
            return tag.error(ErrorKind::Corrupt, "DefineBits holds only JPEG data");
        data = copy(image);
        alpha = {}; // these carry their own transparency
    } else {
        // DefineBits leans on the movie's tables; the others carry their own (and may repeat
        // the stray marker pair), so each becomes one clean stream.
        data = joinJpegStreams(tag.code == TagDefineBits ? context.jpegTables : Bytes{}, image);
    }
    const ImageHeader header = readImageHeader(data);
    return DefinedCharacter{
        id, std::make_shared<JpegBitmapDef>(std::move(data), copy(alpha), header, context.limits, context.budget)};
}

Result<DefinedCharacter> parseDefineBitsLossless(const Tag& tag, const DefineContext& context)
{
    if (tag.code != TagDefineBitsLossless && tag.code != TagDefineBitsLossless2)
        return tag.error(ErrorKind::Unsupported, "not a lossless bitmap tag");
    ByteReader reader = tag.reader();
    VELUMO_TRY_ASSIGN(const std::uint16_t id, reader.u16());
    LosslessBitmapDef::Header header;
    header.version = tag.code == TagDefineBitsLossless2 ? 2 : 1;
    VELUMO_TRY_ASSIGN(header.format, reader.u8());
    VELUMO_TRY_ASSIGN(header.width, reader.u16());
    VELUMO_TRY_ASSIGN(header.height, reader.u16());
    if (header.format == 3) {
        VELUMO_TRY_ASSIGN(const std::uint8_t lastIndex, reader.u8());
        header.paletteSize = lastIndex + 1;
    } else if (header.format != 4 && header.format != 5) {
        return tag.error(ErrorKind::Unsupported, "bitmap format " + std::to_string(header.format));
    }
    return DefinedCharacter{
        id, std::make_shared<LosslessBitmapDef>(header, copy(reader.rest()), context.limits, context.budget)};
}

} // namespace velumo::engine
