#include "tools/swfwriter/BitWriter.h"

#include <cmath>

namespace velumo::swfwriter {

void BitWriter::ub(unsigned count, std::uint32_t value)
{
    for (unsigned i = count; i-- > 0;) {
        if (m_free == 8) {
            m_data.push_back(0);
            m_free = 8;
        }
        if ((value >> i) & 1u)
            m_data.back() |= static_cast<std::uint8_t>(1u << (m_free - 1));
        if (--m_free == 0)
            m_free = 8;
    }
}

void BitWriter::sb(unsigned count, std::int32_t value)
{
    ub(count, static_cast<std::uint32_t>(value));
}

void BitWriter::fb(unsigned count, double value)
{
    sb(count, static_cast<std::int32_t>(std::lround(value * 65536.0)));
}

void BitWriter::align()
{
    m_free = 8;
}

void BitWriter::bytes(ByteSpan data)
{
    align();
    m_data.insert(m_data.end(), data.begin(), data.end());
}

unsigned BitWriter::unsignedBits(std::uint32_t value)
{
    unsigned bits = 0;
    while (value != 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

unsigned BitWriter::signedBits(std::int32_t value)
{
    // One more than the magnitude needs, for the sign.
    const std::uint32_t magnitude = value < 0 ? ~static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    return unsignedBits(magnitude) + 1;
}

unsigned BitWriter::fixedBits(double value)
{
    return signedBits(static_cast<std::int32_t>(std::lround(value * 65536.0)));
}

} // namespace velumo::swfwriter
