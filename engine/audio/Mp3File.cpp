#include "engine/audio/Mp3File.h"

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundDecoder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace velumo::engine {

namespace {

void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// One string of a text frame in its encoding (0 Latin-1, 1 UTF-16 with a byte-order mark,
// 2 UTF-16BE, 3 UTF-8), up to its terminator; `used` tells how many bytes it took with it.
std::string decodeText(Bytes bytes, std::uint8_t encoding, std::size_t* used = nullptr)
{
    std::string out;
    std::size_t i = 0;
    if (encoding == 1 || encoding == 2) {
        bool bigEndian = encoding == 2;
        if (encoding == 1 && bytes.size() >= 2) {
            if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
                i = 2;
            } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
                bigEndian = true;
                i = 2;
            }
        }
        for (; i + 1 < bytes.size(); i += 2) {
            std::uint32_t unit = bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
            if (unit == 0) {
                i += 2;
                break;
            }
            if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
                const std::uint32_t low
                    = bigEndian ? (bytes[i + 2] << 8 | bytes[i + 3]) : (bytes[i + 3] << 8 | bytes[i + 2]);
                if (low >= 0xDC00 && low < 0xE000) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            appendUtf8(out, unit);
        }
    } else {
        for (; i < bytes.size(); ++i) {
            if (bytes[i] == 0) {
                ++i;
                break;
            }
            if (encoding == 3)
                out += char(bytes[i]);
            else
                appendUtf8(out, bytes[i]);
        }
    }
    if (used)
        *used = std::min(i, bytes.size());
    return out;
}

std::string latin1(Bytes bytes)
{
    std::string out = decodeText(bytes, 0);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::uint32_t syncSafe(Bytes b)
{
    return std::uint32_t(b[0] & 0x7F) << 21 | std::uint32_t(b[1] & 0x7F) << 14 | std::uint32_t(b[2] & 0x7F) << 7
        | std::uint32_t(b[3] & 0x7F);
}

std::uint32_t bigEndian(Bytes b)
{
    std::uint32_t value = 0;
    for (std::uint8_t byte : b)
        value = value << 8 | byte;
    return value;
}

// The ID3v2 tag at the start: its frames into `tags`; returns its length (0 without one).
std::size_t readId3v2(Bytes file, std::vector<std::pair<std::string, std::string>>& tags)
{
    if (file.size() < 10 || file[0] != 'I' || file[1] != 'D' || file[2] != '3')
        return 0;
    const std::uint8_t major = file[3];
    const std::uint8_t flags = file[5];
    const std::size_t length = std::min<std::size_t>(10 + syncSafe(file.subspan(6, 4)), file.size());
    if (major < 2 || major > 4 || (flags & 0x80))
        return length; // unknown or unsynchronised: skipped whole
    std::size_t at = 10;
    if ((flags & 0x40) && major >= 3 && at + 4 <= length)
        at += major == 4 ? syncSafe(file.subspan(at, 4)) : 4 + bigEndian(file.subspan(at, 4));
    const std::size_t idLength = major == 2 ? 3 : 4;
    const std::size_t headerLength = major == 2 ? 6 : 10;
    while (at + headerLength <= length) {
        const Bytes header = file.subspan(at, headerLength);
        if (header[0] == 0)
            break; // padding
        const std::size_t size = major == 2 ? bigEndian(header.subspan(3, 3))
            : major == 4                    ? syncSafe(header.subspan(4, 4))
                                            : bigEndian(header.subspan(4, 4));
        at += headerLength;
        if (size > length - at)
            break;
        const Bytes body = file.subspan(at, size);
        at += size;
        const std::string id(reinterpret_cast<const char*>(header.data()), idLength);
        if (body.empty())
            continue;
        if (id[0] == 'T' && id != "TXXX" && id != "TXX") {
            tags.emplace_back(id, decodeText(body.subspan(1), body[0]));
        } else if ((id == "COMM" || id == "COM") && body.size() >= 4) {
            // Encoding, language, a short description, then the text.
            std::size_t used = 0;
            decodeText(body.subspan(4), body[0], &used);
            tags.emplace_back(id, decodeText(body.subspan(4 + used), body[0]));
        }
    }
    return length;
}

struct FrameHeader {
    int sampleRate = 0;
    bool stereo = false;
    std::size_t length = 0; // of the whole frame, in bytes
};

// An MPEG audio layer III frame header at `b`.
std::optional<FrameHeader> frameHeader(Bytes b)
{
    if (b.size() < 4 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (b[1] >> 3) & 3; // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
    const int layer = (b[1] >> 1) & 3; // 1: layer III
    const int bitrate = b[2] >> 4;
    const int rate = (b[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrate == 0 || bitrate == 15 || rate == 3)
        return std::nullopt;
    static constexpr std::array<int, 3> rates{44100, 48000, 32000};
    static constexpr std::array<int, 15> mpeg1{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr std::array<int, 15> mpeg2{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    FrameHeader header;
    header.sampleRate = rates[std::size_t(rate)] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    header.stereo = (b[3] >> 6) != 3;
    const int kbps = (version == 3 ? mpeg1 : mpeg2)[std::size_t(bitrate)];
    const int padding = (b[2] >> 1) & 1;
    header.length = std::size_t((version == 3 ? 144 : 72) * kbps * 1000 / header.sampleRate + padding);
    return header;
}

} // namespace

Result<Mp3File> readMp3File(Bytes file)
{
    Mp3File mp3;
    const std::size_t start = readId3v2(file, mp3.tags);
    std::size_t end = file.size();
    Bytes v1;
    if (end >= start + 128 && file[end - 128] == 'T' && file[end - 127] == 'A' && file[end - 126] == 'G') {
        v1 = file.subspan(end - 128, 128);
        end -= 128;
    }
    std::size_t at = start;
    std::optional<FrameHeader> header;
    // A frame counts when the next one follows where its length says (or the file ends there),
    // so stray sync bits in other data are not taken for sound.
    for (; at + 4 <= end; ++at) {
        header = frameHeader(file.subspan(at, 4));
        if (!header)
            continue;
        const std::size_t next = at + header->length;
        if (next == end || (next + 4 <= end && frameHeader(file.subspan(next, 4))))
            break;
        header.reset();
    }
    if (!header)
        return makeError(ErrorKind::Corrupt, "no MP3 frame found");
    mp3.format.codec = SoundCodec::Mp3;
    mp3.format.sampleRate = header->sampleRate;
    mp3.format.stereo = header->stereo;
    mp3.format.sixteenBit = true;
    mp3.frames = file.subspan(at, end - at);

    // The names scripts know, from the frames above or the ID3v1 tag.
    const auto find = [&](const std::vector<std::string_view>& ids) -> const std::string* {
        for (std::string_view id : ids) {
            for (const auto& [name, value] : mp3.tags) {
                if (name == id)
                    return &value;
            }
        }
        return nullptr;
    };
    struct Named {
        const char* name;
        std::vector<std::string_view> ids;
        std::size_t v1Offset;
        std::size_t v1Length;
    };
    const std::vector<Named> named = {{"songname", {"TIT2", "TT2"}, 3, 30}, {"artist", {"TPE1", "TP1"}, 33, 30},
        {"album", {"TALB", "TAL"}, 63, 30}, {"year", {"TYER", "TDRC", "TYE"}, 93, 4},
        {"comment", {"COMM", "COM"}, 97, 30}, {"track", {"TRCK", "TRK"}, 0, 0}, {"genre", {"TCON", "TCO"}, 0, 0}};
    std::vector<std::pair<std::string, std::string>> fields;
    for (const Named& field : named) {
        if (const std::string* value = find(field.ids))
            fields.emplace_back(field.name, *value);
        else if (!v1.empty() && field.v1Length > 0) {
            std::size_t length = field.v1Length;
            // ID3v1.1: a zero byte before the comment's last one makes that the track.
            if (field.v1Offset == 97 && v1[125] == 0 && v1[126] != 0)
                length = 28;
            std::string value = latin1(v1.subspan(field.v1Offset, length));
            if (!value.empty())
                fields.emplace_back(field.name, std::move(value));
        }
    }
    if (!v1.empty() && !find({"TRCK", "TRK"}) && v1[125] == 0 && v1[126] != 0)
        fields.emplace_back("track", std::to_string(v1[126]));
    mp3.tags.insert(mp3.tags.end(), fields.begin(), fields.end());
    return mp3;
}

Result<std::vector<std::int16_t>> decodeMp3File(const Mp3File& mp3, std::size_t maxFrames)
{
    VELUMO_TRY_ASSIGN(auto decoder, SoundDecoder::create(mp3.format, AudioOutput::SampleRate, 2));
    std::vector<std::int16_t> out;
    // In pieces, so a long file stops decoding at the limit instead of after it.
    constexpr std::size_t Piece = 16 << 10;
    for (std::size_t at = 0; at < mp3.frames.size() && out.size() / 2 < maxFrames; at += Piece) {
        const Bytes piece = mp3.frames.subspan(at, std::min(Piece, mp3.frames.size() - at));
        // A damaged stretch is skipped; what decodes plays.
        (void)decoder->decode(piece, out);
    }
    if (out.size() / 2 < maxFrames)
        (void)decoder->drain(out);
    out.resize(std::min(out.size(), maxFrames * 2) & ~std::size_t(1));
    if (out.empty())
        return makeError(ErrorKind::Corrupt, "the MP3 frames decode to nothing");
    return out;
}

} // namespace velumo::engine
