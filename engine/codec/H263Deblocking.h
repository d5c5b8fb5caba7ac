#pragma once

#include "common/ByteReader.h"

#include <cstdint>
#include <optional>

namespace velumo::engine {

// The quantizer of a Sorenson H.263 picture whose header asks for deblocking (its
// DeblockingFlag); empty when it does not or the header is cut short.
std::optional<int> sorensonDeblockingQuantizer(Bytes picture);

// Smooths the edges of the 8 x 8 blocks of one plane in place, as H.263's deblocking filter
// does: across each block edge the two pixels on either side move toward each other, by an
// amount that fades out for steps larger than the quantizer's strength (real edges stay).
// Edges between blocks one above the other first, then those side by side.
void deblockH263Plane(std::uint8_t* plane, int width, int height, int stride, int quantizer);

} // namespace velumo::engine
