#pragma once

#include "common/ByteReader.h"
#include "common/Result.h"
#include "engine/shape/ShapeData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velumo::engine {

// Where a shape's styles and edges come from each time its paths are built: the SHAPEWITHSTYLE
// bytes of its definition, read again (a few bytes an edge, where the read edges take some 70),
// or edges made by drawing calls, kept as they are.
class ShapeSource {
public:
    ShapeSource() = default;
    // A copy of `records`, read by the DefineShape `version` reader with its record limit;
    // `offset` places them in the movie for errors.
    static ShapeSource fromRecords(Bytes records, std::int64_t offset, int version, std::size_t maxRecords);
    static ShapeSource fromData(ShapeData data);

    Result<ShapeData> read() const;
    // The memory the source itself holds.
    std::size_t heldBytes() const;

private:
    std::vector<std::uint8_t> m_records;
    std::int64_t m_offset = 0;
    int m_version = 1;
    std::size_t m_maxRecords = 0;
    bool m_fromRecords = false;
    ShapeData m_data;
};

} // namespace velumo::engine
