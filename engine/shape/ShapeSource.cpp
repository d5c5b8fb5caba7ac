#include "engine/shape/ShapeSource.h"

#include "engine/shape/ShapeRecordReader.h"

namespace velumo::engine {

ShapeSource ShapeSource::fromRecords(Bytes records, std::int64_t offset, int version, std::size_t maxRecords)
{
    ShapeSource source;
    source.m_records.assign(records.begin(), records.end());
    source.m_offset = offset;
    source.m_version = version;
    source.m_maxRecords = maxRecords;
    source.m_fromRecords = true;
    return source;
}

ShapeSource ShapeSource::fromData(ShapeData data)
{
    ShapeSource source;
    source.m_data = std::move(data);
    return source;
}

Result<ShapeData> ShapeSource::read() const
{
    if (!m_fromRecords)
        return m_data;
    ByteReader reader(Bytes(m_records), m_offset);
    return ShapeRecordReader(m_version, m_maxRecords).readShapeWithStyle(reader);
}

std::size_t ShapeSource::heldBytes() const
{
    std::size_t bytes = m_records.capacity() + m_data.edges.capacity() * sizeof(ShapeEdge);
    for (const StyleLayer& layer : m_data.layers)
        bytes += sizeof(StyleLayer) + layer.fills.size() * sizeof(FillStyle) + layer.lines.size() * sizeof(LineStyle);
    return bytes;
}

} // namespace velumo::engine
