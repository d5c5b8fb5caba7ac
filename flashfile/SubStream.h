#pragma once

#include "flashfile/ByteStream.h"

namespace velumo {

// A read-only window [start, start + length) of another stream, seen as a stream of its own
// (the movie inside a projector). The other stream must outlive it.
class SubStream final : public ByteStream {
public:
    SubStream(ByteStream& base, std::uint64_t start, std::uint64_t length)
        : m_base(base)
        , m_start(start)
        , m_length(length)
    {
    }

    Result<std::size_t> read(std::span<std::uint8_t> into) override;
    Status write(Bytes data) override;
    Status seek(std::uint64_t position) override;
    std::uint64_t position() const override { return m_pos; }
    Result<std::uint64_t> size() const override { return m_length; }
    Status truncate() override;

private:
    ByteStream& m_base;
    std::uint64_t m_start;
    std::uint64_t m_length;
    std::uint64_t m_pos = 0;
};

} // namespace velumo
