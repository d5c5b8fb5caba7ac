#pragma once

#include "flashfile/ByteStream.h"

namespace velumo {

// A read-only stream over bytes the caller keeps alive; nothing is copied.
class ByteViewStream final : public ByteStream {
public:
    explicit ByteViewStream(Bytes data)
        : m_data(data)
    {
    }

    Result<std::size_t> read(std::span<std::uint8_t> into) override;
    Status write(Bytes data) override;
    Status seek(std::uint64_t position) override;
    std::uint64_t position() const override { return m_pos; }
    Result<std::uint64_t> size() const override { return std::uint64_t(m_data.size()); }
    Status truncate() override;

private:
    Bytes m_data;
    std::uint64_t m_pos = 0;
};

} // namespace velumo
