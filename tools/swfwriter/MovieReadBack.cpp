#include "tools/swfwriter/MovieReadBack.h"

#include <lzma.h>
#include <zlib.h>

namespace velumo::swfwriter {

namespace {

std::uint32_t le(ByteSpan data, std::size_t pos, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= std::uint32_t(data[pos + i]) << (8 * i);
    return v;
}

// RECT, as far as the bytes reach; the number of bytes it used, 0 when it does not fit.
std::size_t readRect(ByteSpan data, Rect& rect)
{
    if (data.empty())
        return 0;
    const unsigned n = data[0] >> 3;
    const std::size_t totalBits = 5 + 4 * std::size_t(n);
    const std::size_t bytes = (totalBits + 7) / 8;
    if (bytes > data.size())
        return 0;
    std::size_t bit = 5;
    const auto field = [&]() {
        std::uint32_t v = 0;
        for (unsigned i = 0; i < n; ++i, ++bit)
            v = v << 1 | ((data[bit / 8] >> (7 - bit % 8)) & 1u);
        if (n > 0 && n < 32 && (v >> (n - 1)) & 1u)
            v |= ~0u << n;
        return static_cast<std::int32_t>(v);
    };
    rect.xMin = field();
    rect.xMax = field();
    rect.yMin = field();
    rect.yMax = field();
    return bytes;
}

// Inflates a zlib stream as far as it goes and at most a little past `limit` bytes;
// `complete` tells whether it ended properly within the limit.
ByteVector inflatePrefix(ByteSpan data, std::size_t limit, bool& complete)
{
    complete = false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    ByteVector out;
    std::uint8_t chunk[16384];
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        if (out.size() > limit || (status == Z_BUF_ERROR && stream.avail_in == 0))
            break;
    }
    inflateEnd(&stream);
    complete = status == Z_STREAM_END && out.size() <= limit;
    return out;
}

// ZWS: a 4-byte data length, 5 LZMA property bytes, then the data, as an .lzma stream
// without its size field.
std::optional<ByteVector> lzmaBody(ByteSpan file, std::size_t limit)
{
    if (file.size() < 17)
        return std::nullopt;
    ByteVector alone(file.begin() + 12, file.begin() + 17);
    for (int i = 0; i < 8; ++i)
        alone.push_back(0xff); // size unknown: the data ends with a marker
    alone.insert(alone.end(), file.begin() + 17, file.end());
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, 1u << 30) != LZMA_OK)
        return std::nullopt;
    ByteVector out;
    std::uint8_t chunk[16384];
    stream.next_in = alone.data();
    stream.avail_in = alone.size();
    lzma_ret status = LZMA_OK;
    while (status == LZMA_OK && out.size() <= limit) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = lzma_code(&stream, LZMA_FINISH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    lzma_end(&stream);
    if (status != LZMA_STREAM_END || out.size() > limit)
        return std::nullopt;
    return out;
}

} // namespace

std::vector<const InspectedTag*> InspectedMovie::tagsWithCode(std::uint16_t code) const
{
    std::vector<const InspectedTag*> out;
    for (const InspectedTag& t : tags)
        if (t.code == code)
            out.push_back(&t);
    return out;
}

std::optional<ByteVector> zlibInflate(ByteSpan data, std::size_t limit)
{
    bool complete = false;
    ByteVector out = inflatePrefix(data, limit, complete);
    if (!complete)
        return std::nullopt;
    return out;
}

std::vector<InspectedTag> inspectTags(ByteSpan tags)
{
    std::vector<InspectedTag> out;
    std::size_t pos = 0;
    while (pos + 2 <= tags.size()) {
        const std::uint16_t header = static_cast<std::uint16_t>(le(tags, pos, 2));
        pos += 2;
        InspectedTag tag;
        tag.code = header >> 6;
        std::size_t length = header & 0x3f;
        if (length == 0x3f) {
            if (pos + 4 > tags.size())
                break;
            length = le(tags, pos, 4);
            pos += 4;
            tag.longHeader = true;
        }
        if (length > tags.size() - pos)
            break;
        tag.body.assign(tags.begin() + pos, tags.begin() + pos + length);
        pos += length;
        out.push_back(std::move(tag));
        if (out.back().code == 0)
            break;
    }
    return out;
}

std::optional<InspectedMovie> inspectSwf(ByteSpan file)
{
    if (file.size() < 8 || (file[0] != 'F' && file[0] != 'C' && file[0] != 'Z') || file[1] != 'W' || file[2] != 'S')
        return std::nullopt;
    InspectedMovie movie;
    movie.compressed = file[0] != 'F';
    movie.version = file[3];
    movie.declaredLength = le(file, 4, 4);
    if (file[0] == 'Z') {
        auto body = lzmaBody(file, 256u << 20);
        if (!body)
            return std::nullopt;
        movie.body = std::move(*body);
    } else if (movie.compressed) {
        bool complete = false;
        movie.body = inflatePrefix(file.subspan(8), 256u << 20, complete);
        // Truncated streams are common: keep what inflates, as far as the header says the movie goes.
        if (!complete && movie.body.size() > movie.declaredLength)
            movie.body.resize(movie.declaredLength);
    } else {
        movie.body.assign(file.begin() + 8, file.end());
    }
    const std::size_t rectBytes = readRect(movie.body, movie.stage);
    if (rectBytes == 0 || rectBytes + 4 > movie.body.size())
        return std::nullopt;
    movie.frameRate88 = static_cast<std::uint16_t>(le(movie.body, rectBytes, 2));
    movie.frameCount = static_cast<std::uint16_t>(le(movie.body, rectBytes + 2, 2));
    movie.tags = inspectTags(ByteSpan(movie.body).subspan(rectBytes + 4));
    return movie;
}

} // namespace velumo::swfwriter
