#include "engine/bitmap/ImageHeader.h"

#include <cstring>

namespace velumo::engine {

namespace {

constexpr std::uint8_t PngSignature[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};

std::uint32_t be16(Bytes d, std::size_t p)
{
    return std::uint32_t(d[p]) << 8 | d[p + 1];
}

std::uint32_t be32(Bytes d, std::size_t p)
{
    return be16(d, p) << 16 | be16(d, p + 2);
}

bool isStandalone(std::uint8_t marker)
{
    // SOI, EOI, RSTn and TEM carry no length.
    return marker == 0xd8 || marker == 0xd9 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01;
}

bool isFrameHeader(std::uint8_t marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Calls `segment(marker, start, end)` for each marker segment in order (start at the FF,
// end past the segment and, after SOS, past its entropy-coded data) until it returns false
// or the data ends. Fill bytes (FF FF) before a marker are skipped.
template <typename Fn> void walkJpeg(Bytes d, Fn segment)
{
    std::size_t p = 0;
    while (p + 1 < d.size()) {
        if (d[p] != 0xff) {
            ++p; // garbage between segments: resynchronise on the next FF
            continue;
        }
        std::size_t m = p + 1;
        while (m < d.size() && d[m] == 0xff)
            ++m;
        if (m >= d.size())
            return;
        const std::uint8_t marker = d[m];
        if (marker == 0x00) {
            p = m + 1;
            continue;
        }
        std::size_t end = m + 1;
        if (!isStandalone(marker)) {
            if (end + 2 > d.size())
                return;
            const std::size_t length = be16(d, end);
            if (length < 2 || end + length > d.size())
                end = d.size(); // a cut segment: hand over what there is
            else
                end += length;
            if (marker == 0xda) {
                // Entropy-coded data runs to the next marker other than stuffing and RSTn.
                while (end + 1 < d.size()) {
                    if (d[end] == 0xff && d[end + 1] != 0x00 && !(d[end + 1] >= 0xd0 && d[end + 1] <= 0xd7))
                        break;
                    ++end;
                }
                if (end + 1 >= d.size())
                    end = d.size();
            }
        }
        if (!segment(marker, m - 1, end))
            return;
        p = end;
    }
}

} // namespace

ImageFormat sniffImageFormat(Bytes d)
{
    if (d.size() >= 8 && std::memcmp(d.data(), PngSignature, 8) == 0)
        return ImageFormat::Png;
    if (d.size() >= 6 && std::memcmp(d.data(), "GIF8", 4) == 0 && (d[4] == '9' || d[4] == '7') && d[5] == 'a')
        return ImageFormat::Gif;
    if (d.size() >= 2 && d[0] == 0xff && (d[1] == 0xd8 || d[1] == 0xd9))
        return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

ImageHeader readImageHeader(Bytes d)
{
    ImageHeader header;
    header.format = sniffImageFormat(d);
    switch (header.format) {
    case ImageFormat::Png:
        if (d.size() >= 24 && std::memcmp(d.data() + 12, "IHDR", 4) == 0) {
            header.width = be32(d, 16);
            header.height = be32(d, 20);
        }
        break;
    case ImageFormat::Gif:
        if (d.size() >= 10) {
            header.width = d[6] | std::uint32_t(d[7]) << 8;
            header.height = d[8] | std::uint32_t(d[9]) << 8;
        }
        break;
    case ImageFormat::Jpeg:
        walkJpeg(d, [&](std::uint8_t marker, std::size_t start, std::size_t end) {
            if (!isFrameHeader(marker))
                return true;
            // SOFn: length, precision, height, width.
            if (end - start >= 9) {
                header.height = be16(d, start + 5);
                header.width = be16(d, start + 7);
            }
            return false;
        });
        break;
    case ImageFormat::Unknown:
        break;
    }
    return header;
}

std::vector<std::uint8_t> joinJpegStreams(Bytes tables, Bytes data)
{
    std::vector<std::uint8_t> out{0xff, 0xd8};
    bool scanSeen = false;
    bool done = false;
    const auto copy = [&](Bytes part) {
        if (done)
            return;
        walkJpeg(part, [&](std::uint8_t marker, std::size_t start, std::size_t end) {
            if (marker == 0xd8)
                return true;
            if (marker == 0xd9) {
                // The end of a table stream or a stray pair; only an EOI after the image counts.
                if (!scanSeen)
                    return true;
                done = true;
                return false;
            }
            if (marker == 0xda)
                scanSeen = true;
            out.insert(out.end(), part.begin() + start, part.begin() + end);
            return true;
        });
    };
    copy(tables);
    copy(data);
    out.push_back(0xff);
    out.push_back(0xd9);
    return out;
}

} // namespace velumo::engine
