#include "flashfile/LzmaReader.h"

#include "common/ByteStream.h"

#include <algorithm>

namespace velumo {

LzmaReader::LzmaReader(ByteStream& source, std::array<std::uint8_t, 5> properties,
    std::optional<std::uint64_t> expectedSize, std::uint64_t maxOutput, std::size_t inputPiece)
    : m_source(source)
    , m_properties(properties)
    , m_expectedSize(expectedSize)
    , m_maxOutput(maxOutput)
    , m_input(inputPiece == 0 ? 1 : inputPiece)
{
}

LzmaReader::~LzmaReader()
{
    if (m_started)
        lzma_end(&m_lzma);
}

std::int64_t LzmaReader::inputOffset() const
{
    return std::int64_t(m_source.position()) - std::int64_t(m_lzma.avail_in);
}

Status LzmaReader::start()
{
    // The properties byte packs lc, lp and pb as (pb * 5 + lp) * 9 + lc; then the dictionary size.
    const unsigned packed = m_properties[0];
    if (packed >= 9 * 5 * 5)
        return makeError(ErrorKind::Corrupt, "bad LZMA properties", inputOffset());
    lzma_options_lzma options{};
    options.lc = packed % 9;
    options.lp = (packed / 9) % 5;
    options.pb = packed / 45;
    if (options.lc + options.lp > LZMA_LCLP_MAX)
        return makeError(ErrorKind::Unsupported, "LZMA lc + lp above 4", inputOffset());
    std::uint64_t dictionary = std::uint32_t(m_properties[1]) | (std::uint32_t(m_properties[2]) << 8)
        | (std::uint32_t(m_properties[3]) << 16) | (std::uint32_t(m_properties[4]) << 24);
    // No match reaches further back than the bytes produced, so a dictionary larger than the
    // output is never used: do not let a header make us allocate it.
    std::uint64_t outputBound = m_maxOutput;
    if (m_expectedSize)
        outputBound = std::min(outputBound, *m_expectedSize);
    dictionary = std::clamp<std::uint64_t>(std::min(dictionary, outputBound), LZMA_DICT_SIZE_MIN, 1u << 30);
    options.dict_size = std::uint32_t(dictionary);
    // The header's length is no promise: movies whose length field is off decode as far as
    // their data goes (an end marker or the end of the data), and the length only stops them.
    options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    options.ext_size_low = UINT32_MAX;
    options.ext_size_high = UINT32_MAX;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    const lzma_ret status = lzma_raw_decoder(&m_lzma, filters);
    if (status == LZMA_MEM_ERROR)
        return makeError(ErrorKind::Limit, "out of memory for the LZMA decoder", inputOffset());
    if (status != LZMA_OK)
        return makeError(ErrorKind::Unsupported, "LZMA settings not supported", inputOffset());
    m_started = true;
    return {};
}

Status LzmaReader::decodeInto(std::span<std::uint8_t> into, std::size_t& produced)
{
    if (!m_started)
        VELUMO_TRY(start());
    if (m_expectedSize) {
        const std::uint64_t room = *m_expectedSize - std::min(*m_expectedSize, m_produced);
        if (room < into.size())
            into = into.first(std::size_t(room));
    }
    const std::size_t before = produced;
    while (!m_finished && produced < into.size()) {
        if (m_lzma.avail_in == 0 && !m_inputEnded) {
            VELUMO_TRY_ASSIGN(const std::size_t got, m_source.read(m_input));
            m_inputEnded = got == 0;
            m_lzma.next_in = m_input.data();
            m_lzma.avail_in = got;
        }
        m_lzma.next_out = into.data() + produced;
        m_lzma.avail_out = into.size() - produced;
        const lzma_ret status = lzma_code(&m_lzma, m_inputEnded ? LZMA_FINISH : LZMA_RUN);
        const std::size_t made = (into.size() - produced) - m_lzma.avail_out;
        produced += made;
        switch (status) {
        case LZMA_STREAM_END:
            m_finished = true;
            break;
        case LZMA_OK:
            if (m_inputEnded && made == 0 && m_lzma.avail_out > 0)
                return makeError(ErrorKind::NeedMoreData, "LZMA data ends early", inputOffset());
            break;
        case LZMA_BUF_ERROR:
            return makeError(ErrorKind::NeedMoreData, "LZMA data ends early", inputOffset());
        case LZMA_MEM_ERROR:
            return makeError(ErrorKind::Limit, "out of memory while decoding LZMA", inputOffset());
        default:
            m_produced += produced - before;
            return makeError(ErrorKind::Corrupt, "bad LZMA data", inputOffset());
        }
    }
    m_produced += produced - before;
    return {};
}

} // namespace velumo
