#pragma once

#include "flashfile/DecodingSource.h"

#include <array>
#include <lzma.h>
#include <optional>
#include <vector>

namespace velumo {

class ByteStream;

// Decodes the raw LZMA data of a "ZWS" movie (LZMA1 with the 5 property bytes stored before it
// and no .lzma header) that starts at the source's position. read() returns 0 once
// `expectedSize` bytes have come out, or at the end marker, whichever comes first (the size is
// only a limit: a wrong length field never makes good data bad); data that ends before is
// ErrorKind::NeedMoreData, damaged data ErrorKind::Corrupt. As with zlib, every byte decoded
// before such a failure is handed over first, and from the next read on every read fails.
class LzmaReader final : public DecodingSource {
public:
    // `expectedSize` nothing means unknown: then the data must end with an end marker.
    // `maxOutput` bounds how much will ever be read, so the dictionary never needs to be larger.
    LzmaReader(ByteStream& source, std::array<std::uint8_t, 5> properties, std::optional<std::uint64_t> expectedSize,
        std::uint64_t maxOutput, std::size_t inputPiece);
    LzmaReader(const LzmaReader&) = delete;
    LzmaReader& operator=(const LzmaReader&) = delete;
    ~LzmaReader() override;

private:
    Status decodeInto(std::span<std::uint8_t> into, std::size_t& produced) override;
    Status start();
    std::int64_t inputOffset() const;

    ByteStream& m_source;
    std::array<std::uint8_t, 5> m_properties;
    std::optional<std::uint64_t> m_expectedSize;
    std::uint64_t m_maxOutput;
    lzma_stream m_lzma = LZMA_STREAM_INIT;
    std::vector<std::uint8_t> m_input;
    bool m_started = false;
    bool m_inputEnded = false;
    bool m_finished = false;
    std::uint64_t m_produced = 0; // bytes handed over so far
};

} // namespace velumo
