#include "flashfile/MovieInfo.h"

#include "flashfile/FileStream.h"
#include "flashfile/MovieBody.h"

#include <array>
#include <cmath>

namespace velumo {

namespace {

// Header bytes plus the part of the body that holds the stage rectangle, frame rate and count.
constexpr std::size_t WindowBodyBytes = 50;
constexpr std::size_t PlainWindowBytes = 50; // an "FWS" window is the first 50 bytes of the file
using Window = std::array<std::uint8_t, SwfHeaderSize + WindowBodyBytes>;

// A compressed body is read in small pieces: only its first bytes are ever needed.
constexpr std::size_t InfoInputPiece = 512;

// Most significant bit first, over the fixed window (the rectangle needs at most 17 bytes).
class WindowBits {
public:
    WindowBits(const Window& window, std::size_t start)
        : m_window(window)
        , m_bit(start * 8)
    {
    }
    std::uint32_t bits(unsigned count)
    {
        std::uint32_t value = 0;
        for (unsigned i = 0; i < count; ++i, ++m_bit)
            value = (value << 1) | ((m_window[m_bit / 8] >> (7 - m_bit % 8)) & 1u);
        return value;
    }
    std::int32_t signedBits(unsigned count)
    {
        if (count == 0)
            return 0;
        const std::uint32_t raw = bits(count);
        const std::uint32_t sign = 1u << (count - 1);
        return std::int32_t(raw ^ sign) - std::int32_t(sign);
    }

private:
    const Window& m_window;
    std::size_t m_bit;
};

// Integer part plus the 256ths of the fraction byte as whole hundredths, halves to even.
float frameRateOf(std::uint8_t fraction, std::uint8_t integer)
{
    const unsigned scaled = fraction * 100u; // hundredths times 256
    unsigned hundredths = scaled / 256u;
    const unsigned rest = scaled % 256u;
    if (rest > 128u || (rest == 128u && (hundredths & 1u)))
        ++hundredths;
    return float(integer + hundredths / 100.0);
}

MovieInfo infoFromWindow(const Window& window, const SwfHeader& header)
{
    // RECT: 5 bits of Nbits, then Xmin, Xmax, Ymin, Ymax of Nbits bits each.
    WindowBits bits(window, SwfHeaderSize);
    const unsigned nbits = bits.bits(5);
    const std::int32_t xmin = bits.signedBits(nbits);
    const std::int32_t xmax = bits.signedBits(nbits);
    const std::int32_t ymin = bits.signedBits(nbits);
    const std::int32_t ymax = bits.signedBits(nbits);
    const std::size_t rectBytes = (5 + 4 * nbits + 7) / 8;
    const std::size_t after = SwfHeaderSize + rectBytes;

    MovieInfo info;
    info.Version = window[3];
    info.FrameRate = frameRateOf(window[after], window[after + 1]);
    info.FrameCount = window[after + 2] | (window[after + 3] << 8);
    // Twips to pixels, each edge truncated toward zero before subtracting.
    info.Width = xmax / 20 - xmin / 20;
    info.Height = ymax / 20 - ymin / 20;
    info.Compression = header.compression;
    info.FileLength = header.fileLength;
    return info;
}

Status readUpTo(ByteSource& source, std::span<std::uint8_t> into, std::size_t& got)
{
    got = 0;
    while (got < into.size()) {
        VELUMO_TRY_ASSIGN(const std::size_t piece, source.read(into.subspan(got)));
        if (piece == 0)
            break;
        got += piece;
    }
    return {};
}

} // namespace

Result<std::optional<MovieInfo>> ReadMovieInfo(ByteStream& stream)
{
    Window window{};
    VELUMO_TRY(stream.rewind());
    std::size_t got = 0;
    VELUMO_TRY(readUpTo(stream, std::span(window).first(3), got));
    if (got < 3 || window[1] != 'W' || window[2] != 'S')
        return std::optional<MovieInfo>();
    if (window[0] != 'F' && window[0] != 'C' && window[0] != 'Z')
        return std::optional<MovieInfo>();

    if (window[0] == 'F') {
        VELUMO_TRY(readUpTo(stream, std::span(window).subspan(3, PlainWindowBytes - 3), got));
        return std::optional<MovieInfo>(infoFromWindow(window, *parseSwfHeader(window)));
    }

    VELUMO_TRY_ASSIGN(MovieBody movie, openMovieBody(stream, WindowBodyBytes, InfoInputPiece));
    std::copy(movie.header.begin(), movie.header.end(), window.begin());
    VELUMO_TRY(readUpTo(*movie.body, std::span(window).subspan(SwfHeaderSize), got));
    if (got < WindowBodyBytes)
        return makeError(ErrorKind::NeedMoreData,
            "the compressed body holds " + std::to_string(got) + " bytes, fewer than "
                + std::to_string(WindowBodyBytes));
    return std::optional<MovieInfo>(infoFromWindow(window, movie.fields));
}

Result<std::optional<MovieInfo>> ReadMovieInfo(const std::filesystem::path& path)
{
    auto stream = FileStream::open(path, FileStream::Mode::Read);
    if (!stream.ok()) {
        if (stream.error().kind == ErrorKind::NotFound)
            return std::optional<MovieInfo>();
        return stream.takeError();
    }
    return ReadMovieInfo(*stream);
}

} // namespace velumo
