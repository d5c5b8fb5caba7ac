#pragma once

#include "common/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velumo {

using Bytes = std::span<const std::uint8_t>;

// Little-endian reader over a span with a position. Every read is bounds-checked; a read past
// the end fails with NeedMoreData and leaves the position where it was.
class ByteReader {
public:
    explicit ByteReader(Bytes data, std::int64_t baseOffset = 0)
        : m_data(data)
        , m_base(baseOffset)
    {
    }

    std::size_t position() const { return m_pos; }
    std::size_t size() const { return m_data.size(); }
    std::size_t remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    // Offset of the current position in the whole input, for error messages.
    std::int64_t offset() const { return m_base + static_cast<std::int64_t>(m_pos); }
    Bytes data() const { return m_data; }

    Result<std::uint8_t> u8();
    Result<std::uint16_t> u16();
    Result<std::uint32_t> u32();
    Result<std::int16_t> s16();
    Result<std::int32_t> s32();
    Result<float> f32();
    Result<double> f64(); // SWF doubles are two little-endian 32-bit halves, high word first
    Result<std::uint32_t> encodedU32(); // 7 bits a byte, at most 5 bytes
    Result<Bytes> bytes(std::size_t count);
    Bytes rest(); // every remaining byte; the position moves to the end
    // A NUL-terminated string (the NUL is consumed, not returned).
    Result<std::string> cString();
    Status skip(std::size_t count);
    Status seek(std::size_t position);

    // A reader over the next `count` bytes (a tag body, a record); this reader moves past them.
    Result<ByteReader> sub(std::size_t count);

    Error error(ErrorKind kind, std::string message) const { return makeError(kind, std::move(message), offset()); }

private:
    Status need(std::size_t count) const;

    Bytes m_data;
    std::size_t m_pos = 0;
    std::int64_t m_base = 0;
};

} // namespace velumo
