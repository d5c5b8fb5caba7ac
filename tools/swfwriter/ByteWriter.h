#pragma once

#include "tools/swfwriter/Types.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velumo::swfwriter {

using ByteVector = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

// Appends little-endian SWF values to a growing buffer.
class ByteWriter {
public:
    void u8(std::uint8_t value) { m_data.push_back(value); }
    void u16(std::uint16_t value);
    void u32(std::uint32_t value);
    void s16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
    void s32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void f32(float value);
    // SWF DOUBLE: the high 32-bit word first, each word little-endian.
    void f64(double value);
    void fixed8(double value); // signed 8.8 fixed point
    void fixed16(double value); // signed 16.16 fixed point
    void encodedU32(std::uint32_t value);
    void cString(std::string_view text); // the bytes and a terminating NUL
    void bytes(ByteSpan data) { m_data.insert(m_data.end(), data.begin(), data.end()); }
    void rgb(Rgba color);
    void rgba(Rgba color);
    void argb(Rgba color);

    // Overwrites earlier bytes (lengths and offsets known only later).
    void patchU16(std::size_t position, std::uint16_t value);
    void patchU32(std::size_t position, std::uint32_t value);

    std::size_t size() const { return m_data.size(); }
    const ByteVector& data() const { return m_data; }
    ByteVector take() { return std::move(m_data); }

private:
    ByteVector m_data;
};

} // namespace velumo::swfwriter
