#pragma once

#include "common/ByteReader.h"

#include <cstdint>
#include <vector>

namespace velumo::engine {

enum class ImageFormat { Unknown, Jpeg, Png, Gif };

// What a bitmap tag's image data is and how large it says it is, read without decoding.
struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

ImageFormat sniffImageFormat(Bytes data);
// The format and the size in the PNG IHDR, the GIF screen descriptor or the JPEG frame header
// (the first SOFn marker, walking segments so table bytes are never mistaken for markers).
ImageHeader readImageHeader(Bytes data);

// One JPEG stream from what SWF files store: the movie's JPEGTables (may be empty) and the
// tag's data. Keeps one SOI, drops the EOI/SOI pairs between the tables and the image and the
// stray FF D9 FF D8 that old encoders put before the data, and ends with one EOI.
std::vector<std::uint8_t> joinJpegStreams(Bytes tables, Bytes data);

} // namespace velumo::engine
