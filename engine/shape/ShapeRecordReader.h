#pragma once

#include "common/ByteReader.h"
#include "engine/shape/ShapeData.h"

#include <functional>

namespace velumo::engine {

// Reads fill and line styles and shape records. `shapeVersion` is 1..4 after the DefineShape tag
// that holds them: it decides RGB or RGBA colours, extended counts and LINESTYLE2.
class ShapeRecordReader {
public:
    ShapeRecordReader(int shapeVersion, std::size_t maxRecords)
        : m_version(shapeVersion)
        , m_maxRecords(maxRecords)
    {
    }

    Result<FillStyle> readFillStyle(ByteReader& reader) const;
    Result<LineStyle> readLineStyle(ByteReader& reader) const;
    // FILLSTYLEARRAY and LINESTYLEARRAY into one layer.
    Result<StyleLayer> readStyles(ByteReader& reader) const;
    Result<Gradient> readGradient(ByteReader& reader, bool focal) const;

    // SHAPEWITHSTYLE: styles, then records. The first layer holds the initial styles.
    Result<ShapeData> readShapeWithStyle(ByteReader& reader) const;
    // SHAPE (glyphs, morph edges): records only, over one layer of styles that lives elsewhere.
    // A record asking for new styles is corrupt here.
    Result<ShapeData> readShape(ByteReader& reader) const;

private:
    Status readRecords(ByteReader& reader, ShapeData& shape, bool allowNewStyles) const;

    int m_version;
    std::size_t m_maxRecords;
};

} // namespace velumo::engine
