#include "engine/swf/ControlTags.h"

#include "engine/swf/TagCodes.h"

namespace velumo::engine {

namespace {

Status readPlaceFields(ByteReader& r, PlaceObject& place, std::uint8_t flags)
{
    if (flags & 0x02) {
        VELUMO_TRY_ASSIGN(place.characterId, r.u16());
    }
    if (flags & 0x04) {
        VELUMO_TRY_ASSIGN(place.matrix, readMatrix(r));
    }
    if (flags & 0x08) {
        VELUMO_TRY_ASSIGN(place.colorTransform, readColorTransform(r, true));
    }
    if (flags & 0x10) {
        VELUMO_TRY_ASSIGN(place.ratio, r.u16());
    }
    if (flags & 0x20) {
        VELUMO_TRY_ASSIGN(place.name, r.cString());
    }
    if (flags & 0x40) {
        VELUMO_TRY_ASSIGN(place.clipDepth, r.u16());
    }
    return {};
}

Result<PlaceObject> parsePlaceObject1(const Tag& tag)
{
    ByteReader r = tag.reader();
    PlaceObject place;
    place.version = 1;
    VELUMO_TRY_ASSIGN(place.characterId, r.u16());
    VELUMO_TRY_ASSIGN(place.depth, r.u16());
    VELUMO_TRY_ASSIGN(place.matrix, readMatrix(r));
    if (!r.atEnd()) {
        // CXFORM without alpha; a truncated one is ignored, as old players did.
        auto cx = readColorTransform(r, false);
        if (cx)
            place.colorTransform = *cx;
    }
    return place;
}

Result<PlaceObject> parsePlaceObject2(const Tag& tag)
{
    ByteReader r = tag.reader();
    PlaceObject place;
    place.version = 2;
    VELUMO_TRY_ASSIGN(const std::uint8_t flags, r.u8());
    place.move = flags & 0x01;
    VELUMO_TRY_ASSIGN(place.depth, r.u16());
    VELUMO_TRY(readPlaceFields(r, place, flags));
    if (flags & 0x80)
        place.clipActions = r.rest();
    return place;
}

Result<PlaceObject> parsePlaceObject3(const Tag& tag)
{
    ByteReader r = tag.reader();
    PlaceObject place;
    place.version = 3;
    VELUMO_TRY_ASSIGN(const std::uint8_t flags, r.u8());
    VELUMO_TRY_ASSIGN(const std::uint8_t flags2, r.u8());
    place.move = flags & 0x01;
    VELUMO_TRY_ASSIGN(place.depth, r.u16());
    const bool hasImage = flags2 & 0x10;
    if ((flags2 & 0x08) || (hasImage && (flags & 0x02))) {
        VELUMO_TRY(r.cString()); // class name, for the later script engine
    }
    VELUMO_TRY(readPlaceFields(r, place, flags));
    // The rest is optional decoration; a damaged tail must not lose the placement itself.
    if (flags2 & 0x01) {
        auto size = measureFilterList(r.data().subspan(r.position()), r.offset());
        if (!size)
            return place;
        auto filters = parseFilterList(r.data().subspan(r.position(), *size), r.offset());
        if (filters)
            place.filters = std::move(*filters);
        (void)r.skip(*size);
    }
    if (flags2 & 0x02) {
        auto mode = r.u8();
        if (!mode)
            return place;
        if (*mode >= 1 && *mode <= 14)
            place.blendMode = BlendMode(*mode);
        else
            place.blendMode = BlendMode::Normal;
    }
    if (flags2 & 0x04) {
        auto cache = r.u8();
        if (!cache)
            return place;
        place.cacheAsBitmap = *cache != 0;
    }
    if (flags2 & 0x20) {
        auto visible = r.u8();
        if (!visible)
            return place;
        place.visible = *visible != 0;
    }
    if (flags2 & 0x40) {
        auto background = readRgba(r);
        if (!background)
            return place;
        place.opaqueBackground = *background;
    }
    if (flags & 0x80)
        place.clipActions = r.rest();
    return place;
}

} // namespace

Result<std::size_t> measureFilterList(Bytes data, std::int64_t offset)
{
    ByteReader r(data, offset);
    VELUMO_TRY_ASSIGN(const std::uint8_t count, r.u8());
    for (int i = 0; i < count; ++i) {
        VELUMO_TRY_ASSIGN(const std::uint8_t id, r.u8());
        switch (id) {
        case 0: // DROPSHADOWFILTER
            VELUMO_TRY(r.skip(23));
            break;
        case 1: // BLURFILTER
            VELUMO_TRY(r.skip(9));
            break;
        case 2: // GLOWFILTER
            VELUMO_TRY(r.skip(15));
            break;
        case 3: // BEVELFILTER
            VELUMO_TRY(r.skip(27));
            break;
        case 4: // GRADIENTGLOWFILTER
        case 7: { // GRADIENTBEVELFILTER
            VELUMO_TRY_ASSIGN(const std::uint8_t colors, r.u8());
            VELUMO_TRY(r.skip(std::size_t(colors) * 5 + 19));
            break;
        }
        case 5: { // CONVOLUTIONFILTER
            VELUMO_TRY_ASSIGN(const std::uint8_t mx, r.u8());
            VELUMO_TRY_ASSIGN(const std::uint8_t my, r.u8());
            VELUMO_TRY(r.skip(8 + std::size_t(mx) * my * 4 + 5));
            break;
        }
        case 6: // COLORMATRIXFILTER
            VELUMO_TRY(r.skip(80));
            break;
        default:
            return r.error(ErrorKind::Corrupt, "unknown filter " + std::to_string(id));
        }
    }
    return r.position();
}

Result<PlaceObject> parsePlaceObject(const Tag& tag)
{
    Result<PlaceObject> place = tag.code == TagPlaceObject ? parsePlaceObject1(tag)
        : tag.code == TagPlaceObject2                      ? parsePlaceObject2(tag)
                                                           : parsePlaceObject3(tag);
    if (!place)
        return tag.error(place.error().kind, place.error().message);
    return place;
}

Result<RemoveObject> parseRemoveObject(const Tag& tag)
{
    ByteReader r = tag.reader();
    RemoveObject remove;
    if (tag.code == TagRemoveObject) {
        auto id = r.u16();
        if (!id)
            return tag.error(ErrorKind::NeedMoreData, "RemoveObject cut short");
        remove.characterId = *id;
    }
    auto depth = r.u16();
    if (!depth)
        return tag.error(ErrorKind::NeedMoreData, "RemoveObject cut short");
    remove.depth = *depth;
    return remove;
}

Result<std::string> parseFrameLabel(const Tag& tag)
{
    ByteReader r = tag.reader();
    auto name = r.cString();
    if (!name)
        return tag.error(ErrorKind::Corrupt, "frame label without its end");
    return name;
}

} // namespace velumo::engine
