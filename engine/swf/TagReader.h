#pragma once

#include "engine/swf/Tag.h"

#include <optional>

namespace velumo::engine {

// Walks the tags of a movie body (or a sprite's body). Each tag's body is cut to exactly its
// declared length, so a tag reader can never read into its neighbour.
class TagReader {
public:
    explicit TagReader(ByteReader reader)
        : m_reader(reader)
    {
    }

    // The next tag; nullopt at the end of the data. An End tag is returned like any other.
    // A header or body that runs past the data is an error carrying the tag code and offset.
    Result<std::optional<Tag>> next();

    std::int64_t offset() const { return m_reader.offset(); }

private:
    ByteReader m_reader;
};

} // namespace velumo::engine
