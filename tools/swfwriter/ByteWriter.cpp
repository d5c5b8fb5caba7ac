#include "tools/swfwriter/ByteWriter.h"

#include <cmath>
#include <cstring>

namespace velumo::swfwriter {

void ByteWriter::u16(std::uint16_t value)
{
    m_data.push_back(static_cast<std::uint8_t>(value));
    m_data.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::u32(std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        m_data.push_back(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::f32(float value)
{
    std::uint32_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    u32(raw);
}

void ByteWriter::f64(double value)
{
    std::uint64_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    u32(static_cast<std::uint32_t>(raw >> 32));
    u32(static_cast<std::uint32_t>(raw));
}

void ByteWriter::fixed8(double value)
{
    s16(static_cast<std::int16_t>(std::lround(value * 256.0)));
}

void ByteWriter::fixed16(double value)
{
    s32(static_cast<std::int32_t>(std::lround(value * 65536.0)));
}

void ByteWriter::encodedU32(std::uint32_t value)
{
    do {
        std::uint8_t byte = value & 0x7f;
        value >>= 7;
        if (value != 0)
            byte |= 0x80;
        m_data.push_back(byte);
    } while (value != 0);
}

void ByteWriter::cString(std::string_view text)
{
    m_data.insert(m_data.end(), text.begin(), text.end());
    m_data.push_back(0);
}

void ByteWriter::rgb(Rgba color)
{
    u8(color.r);
    u8(color.g);
    u8(color.b);
}

void ByteWriter::rgba(Rgba color)
{
    rgb(color);
    u8(color.a);
}

void ByteWriter::argb(Rgba color)
{
    u8(color.a);
    rgb(color);
}

void ByteWriter::patchU16(std::size_t position, std::uint16_t value)
{
    m_data.at(position) = static_cast<std::uint8_t>(value);
    m_data.at(position + 1) = static_cast<std::uint8_t>(value >> 8);
}

void ByteWriter::patchU32(std::size_t position, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m_data.at(position + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace velumo::swfwriter
