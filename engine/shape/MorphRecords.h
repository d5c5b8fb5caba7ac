#pragma once

#include "common/ByteReader.h"
#include "common/Result.h"
#include "engine/shape/ShapeData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velumo::engine {

// The start and end SHAPE records of a DefineMorphShape, kept as bytes and read again whenever
// a ratio not cached is drawn: a few bytes an edge, where the read edges take some 70 each.
class MorphRecords {
public:
    MorphRecords() = default;
    // A copy of `records`, where the start edges begin at `startAt` and the end edges at `endAt`;
    // `offset` places the bytes in the movie for errors.
    MorphRecords(Bytes records, std::size_t startAt, std::size_t endAt, std::int64_t offset, int shapeVersion,
        std::size_t maxRecords);

    struct Edges {
        std::vector<ShapeEdge> start;
        std::vector<ShapeEdge> end;
    };
    Result<Edges> read() const;
    std::size_t heldBytes() const { return m_records.capacity(); }

private:
    std::vector<std::uint8_t> m_records;
    std::size_t m_startAt = 0;
    std::size_t m_endAt = 0;
    std::int64_t m_offset = 0;
    int m_version = 3;
    std::size_t m_maxRecords = 0;
};

} // namespace velumo::engine
