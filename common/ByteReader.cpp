#include "common/ByteReader.h"

#include <bit>
#include <cstring>

namespace velumo {

Status ByteReader::need(std::size_t count) const
{
    if (count > m_data.size() - m_pos)
        return error(ErrorKind::NeedMoreData,
            "needs " + std::to_string(count) + " bytes, " + std::to_string(remaining()) + " left");
    return {};
}

Result<std::uint8_t> ByteReader::u8()
{
    VELUMO_TRY(need(1));
    return m_data[m_pos++];
}

Result<std::uint16_t> ByteReader::u16()
{
    VELUMO_TRY(need(2));
    const std::uint16_t value = std::uint16_t(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return value;
}

Result<std::uint32_t> ByteReader::u32()
{
    VELUMO_TRY(need(4));
    const std::uint32_t value = std::uint32_t(m_data[m_pos]) | (std::uint32_t(m_data[m_pos + 1]) << 8)
        | (std::uint32_t(m_data[m_pos + 2]) << 16) | (std::uint32_t(m_data[m_pos + 3]) << 24);
    m_pos += 4;
    return value;
}

Result<std::int16_t> ByteReader::s16()
{
    VELUMO_TRY_ASSIGN(const std::uint16_t value, u16());
    return static_cast<std::int16_t>(value);
}

Result<std::int32_t> ByteReader::s32()
{
    VELUMO_TRY_ASSIGN(const std::uint32_t value, u32());
    return static_cast<std::int32_t>(value);
}

Result<float> ByteReader::f32()
{
    VELUMO_TRY_ASSIGN(const std::uint32_t bits, u32());
    return std::bit_cast<float>(bits);
}

Result<double> ByteReader::f64()
{
    VELUMO_TRY(need(8));
    VELUMO_TRY_ASSIGN(const std::uint32_t high, u32());
    VELUMO_TRY_ASSIGN(const std::uint32_t low, u32());
    return std::bit_cast<double>((std::uint64_t(high) << 32) | low);
}

Result<std::uint32_t> ByteReader::encodedU32()
{
    const std::size_t start = m_pos;
    std::uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        auto byte = u8();
        if (!byte.ok()) {
            m_pos = start;
            return byte.takeError();
        }
        value |= std::uint32_t(*byte & 0x7F) << (7 * i);
        if (!(*byte & 0x80))
            break;
    }
    return value;
}

Result<Bytes> ByteReader::bytes(std::size_t count)
{
    VELUMO_TRY(need(count));
    Bytes out = m_data.subspan(m_pos, count);
    m_pos += count;
    return out;
}

Bytes ByteReader::rest()
{
    Bytes out = m_data.subspan(m_pos);
    m_pos = m_data.size();
    return out;
}

Result<std::string> ByteReader::cString()
{
    if (atEnd())
        return error(ErrorKind::NeedMoreData, "string without its terminating NUL");
    const void* nul = std::memchr(m_data.data() + m_pos, 0, remaining());
    if (!nul)
        return error(ErrorKind::NeedMoreData, "string without its terminating NUL");
    const std::size_t length = static_cast<const std::uint8_t*>(nul) - (m_data.data() + m_pos);
    std::string out(reinterpret_cast<const char*>(m_data.data() + m_pos), length);
    m_pos += length + 1;
    return out;
}

Status ByteReader::skip(std::size_t count)
{
    VELUMO_TRY(need(count));
    m_pos += count;
    return {};
}

Status ByteReader::seek(std::size_t position)
{
    if (position > m_data.size())
        return error(ErrorKind::NeedMoreData, "seek past the end");
    m_pos = position;
    return {};
}

Result<ByteReader> ByteReader::sub(std::size_t count)
{
    const std::int64_t start = offset();
    VELUMO_TRY_ASSIGN(Bytes part, bytes(count));
    return ByteReader(part, start);
}

} // namespace velumo
