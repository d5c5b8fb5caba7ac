#include "engine/swf/TagReader.h"

namespace velumo::engine {

Result<std::optional<Tag>> TagReader::next()
{
    if (m_reader.atEnd())
        return std::optional<Tag>{};
    const std::int64_t headerOffset = m_reader.offset();
    // RECORDHEADER: code in the high ten bits, a short length in the low six; 0x3f means a
    // 32-bit length follows.
    VELUMO_TRY_ASSIGN(const std::uint16_t codeAndLength, m_reader.u16());
    const auto code = std::uint16_t(codeAndLength >> 6);
    std::uint32_t length = codeAndLength & 0x3f;
    if (length == 0x3f) {
        auto longLength = m_reader.u32();
        if (!longLength)
            return makeError(
                ErrorKind::NeedMoreData, "tag " + std::to_string(code) + ": header cut short", headerOffset);
        length = *longLength;
    }
    const std::int64_t bodyOffset = m_reader.offset();
    auto body = m_reader.sub(length);
    if (!body)
        return makeError(ErrorKind::NeedMoreData,
            "tag " + std::to_string(code) + ": body of " + std::to_string(length) + " bytes runs past the end",
            headerOffset);
    return std::optional<Tag>{Tag{code, body->data(), bodyOffset}};
}

} // namespace velumo::engine
