#pragma once

#include "tools/swfwriter/ByteWriter.h"

#include <cstdint>

namespace velumo::swfwriter {

// Packs bit fields most significant bit first (RECT, MATRIX, CXFORM, shape records).
class BitWriter {
public:
    void ub(unsigned count, std::uint32_t value); // the low `count` bits of value, count 0..32
    void sb(unsigned count, std::int32_t value); // two's complement
    void fb(unsigned count, double value); // signed 16.16 fixed point
    void flag(bool value) { ub(1, value ? 1 : 0); }
    // Pads the current byte with zero bits.
    void align();
    // Aligns, then appends whole bytes (style arrays inside shape records).
    void bytes(ByteSpan data);

    std::size_t bitCount() const { return m_data.size() * 8 - (m_free == 8 ? 0 : m_free); }
    // The bytes written so far, the last one padded.
    const ByteVector& data()
    {
        align();
        return m_data;
    }

    // Smallest field widths that hold a value (at least 1 for signed, 0 for unsigned zero).
    static unsigned unsignedBits(std::uint32_t value);
    static unsigned signedBits(std::int32_t value);
    static unsigned fixedBits(double value);

private:
    ByteVector m_data;
    unsigned m_free = 8; // unused bits in the last byte; 8 means no partial byte
};

} // namespace velumo::swfwriter
