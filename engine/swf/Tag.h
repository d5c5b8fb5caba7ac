#pragma once

#include "common/ByteReader.h"

#include <cstdint>

namespace velumo::engine {

// One tag of a movie: its code and exactly its body bytes (the header is not included).
struct Tag {
    std::uint16_t code = 0;
    Bytes body;
    std::int64_t offset = 0; // file offset of the tag's body in the uncompressed movie

    ByteReader reader() const { return ByteReader(body, offset); }
    Error error(ErrorKind kind, std::string message) const
    {
        return makeError(kind, "tag " + std::to_string(code) + ": " + std::move(message), offset);
    }
};

} // namespace velumo::engine
