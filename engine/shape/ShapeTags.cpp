#include "engine/shape/ShapeTags.h"

#include "engine/shape/MorphRecords.h"
#include "engine/shape/MorphShapeDef.h"
#include "engine/shape/ShapeDef.h"
#include "engine/shape/ShapeRecordReader.h"
#include "engine/shape/ShapeSource.h"

#include <algorithm>

namespace velumo::engine {

namespace {

Result<int> shapeVersion(const Tag& tag)
{
    switch (tag.code) {
    case 2:
        return 1;
    case 22:
        return 2;
    case 32:
        return 3;
    case 83:
        return 4;
    default:
        return tag.error(ErrorKind::Unsupported, "not a DefineShape tag");
    }
}

} // namespace

Result<DefinedCharacter> parseDefineShape(const Tag& tag, const DefineContext& context)
{
    VELUMO_TRY_ASSIGN(const int version, shapeVersion(tag));
    ByteReader reader = tag.reader();
    VELUMO_TRY_ASSIGN(const std::uint16_t id, reader.u16());
    VELUMO_TRY_ASSIGN(const TwipsRect bounds, readRect(reader));
    TwipsRect edgeBounds = bounds;
    bool windingFill = false;
    if (version == 4) {
        VELUMO_TRY_ASSIGN(edgeBounds, readRect(reader));
        VELUMO_TRY_ASSIGN(const std::uint8_t flags, reader.u8());
        windingFill = (flags & 0x04) != 0;
    }
    const ShapeRecordReader records(version, context.limits.maxShapeRecords);
    const std::size_t recordsAt = reader.position();
    const std::int64_t recordsOffset = reader.offset();
    // Read here only to check them and count the edges: the paths are built from the kept bytes
    // when the shape is first drawn.
    VELUMO_TRY_ASSIGN(const ShapeData data, records.readShapeWithStyle(reader));
    auto source = ShapeSource::fromRecords(tag.body.subspan(recordsAt, reader.position() - recordsAt), recordsOffset,
        version, context.limits.maxShapeRecords);
    auto shape = std::make_shared<ShapeDef>(bounds, edgeBounds, std::move(source), data.edges.size(), windingFill);
    if (!shape->chargeTo(context.budget))
        return tag.error(ErrorKind::Limit, "shape beyond the memory limit");
    return DefinedCharacter{id, std::move(shape)};
}

Result<DefinedCharacter> parseDefineMorphShape(const Tag& tag, const DefineContext& context)
{
    if (tag.code != 46 && tag.code != 84)
        return tag.error(ErrorKind::Unsupported, "not a DefineMorphShape tag");
    const int version = tag.code == 84 ? 2 : 1;
    ByteReader reader = tag.reader();
    VELUMO_TRY_ASSIGN(const std::uint16_t id, reader.u16());
    VELUMO_TRY_ASSIGN(const TwipsRect startBounds, readRect(reader));
    VELUMO_TRY_ASSIGN(const TwipsRect endBounds, readRect(reader));
    if (version == 2) {
        VELUMO_TRY(readRect(reader)); // start edge bounds
        VELUMO_TRY(readRect(reader)); // end edge bounds
        VELUMO_TRY(reader.u8()); // stroke scaling flags
    }
    VELUMO_TRY_ASSIGN(const std::uint32_t endOffset, reader.u32());
    const std::size_t endEdgesAt = reader.position() + endOffset;
    VELUMO_TRY_ASSIGN(MorphStylePair styles, readMorphStyles(reader, version));
    const int shapeVersion = version == 2 ? 4 : 3;
    const ShapeRecordReader records(shapeVersion, context.limits.maxShapeRecords);
    // Read here only to check them and count the edges, as for DefineShape.
    const std::size_t startAt = reader.position();
    VELUMO_TRY_ASSIGN(const ShapeData start, records.readShape(reader));
    const std::size_t startEnd = reader.position();
    // The offset says where the end edges begin; writers that leave it 0 put them right after
    // the start edges.
    if (endOffset != 0 && endEdgesAt <= reader.size())
        VELUMO_TRY(reader.seek(endEdgesAt));
    const std::size_t endAt = reader.position();
    VELUMO_TRY(records.readShape(reader));
    const std::size_t first = std::min(startAt, endAt);
    const std::size_t last = std::max(startEnd, reader.position());
    MorphRecords kept(tag.body.subspan(first, last - first), startAt - first, endAt - first,
        tag.offset + std::int64_t(first), shapeVersion, context.limits.maxShapeRecords);
    auto morph = std::make_shared<MorphShapeDef>(
        startBounds, endBounds, std::move(styles), std::move(kept), start.edges.size());
    if (!morph->chargeTo(context.budget))
        return tag.error(ErrorKind::Limit, "morph shape beyond the memory limit");
    return DefinedCharacter{id, std::move(morph)};
}

} // namespace velumo::engine
