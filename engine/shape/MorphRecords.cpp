#include "engine/shape/MorphRecords.h"

#include "engine/shape/ShapeRecordReader.h"

namespace velumo::engine {

MorphRecords::MorphRecords(Bytes records, std::size_t startAt, std::size_t endAt, std::int64_t offset, int shapeVersion,
    std::size_t maxRecords)
    : m_records(records.begin(), records.end())
    , m_startAt(startAt)
    , m_endAt(endAt)
    , m_offset(offset)
    , m_version(shapeVersion)
    , m_maxRecords(maxRecords)
{
}

Result<MorphRecords::Edges> MorphRecords::read() const
{
    const ShapeRecordReader reader(m_version, m_maxRecords);
    ByteReader bytes(Bytes(m_records), m_offset);
    Edges edges;
    VELUMO_TRY(bytes.seek(m_startAt));
    VELUMO_TRY_ASSIGN(ShapeData start, reader.readShape(bytes));
    VELUMO_TRY(bytes.seek(m_endAt));
    VELUMO_TRY_ASSIGN(ShapeData end, reader.readShape(bytes));
    edges.start = std::move(start.edges);
    edges.end = std::move(end.edges);
    return edges;
}

} // namespace velumo::engine
