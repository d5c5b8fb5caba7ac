// The MP3 file reader of Sound.loadSound: tags of every ID3 version and where the frames are.
#include "engine/audio/Mp3File.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velumo::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Two frames of MPEG 1 layer III, 128 kbit/s, 44.1 kHz, joint stereo (417 bytes each).
Bytes frames()
{
    Bytes out;
    for (int f = 0; f < 2; ++f) {
        Bytes frame(417, 0);
        frame[0] = 0xFF;
        frame[1] = 0xFB;
        frame[2] = 0x90;
        frame[3] = 0x44;
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

void append(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// An ID3v2 tag of `major` version with the frames given as (id, body).
Bytes id3v2(int major, const std::vector<std::pair<std::string, Bytes>>& entries)
{
    Bytes body;
    for (const auto& [id, data] : entries) {
        append(body, id);
        const std::size_t n = data.size();
        if (major == 2) {
            body.insert(body.end(), {std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)});
        } else {
            if (major == 4)
                body.insert(body.end(),
                    {std::uint8_t(n >> 21 & 127), std::uint8_t(n >> 14 & 127), std::uint8_t(n >> 7 & 127),
                        std::uint8_t(n & 127)});
            else
                body.insert(
                    body.end(), {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)});
            body.insert(body.end(), {0, 0});
        }
        body.insert(body.end(), data.begin(), data.end());
    }
    body.insert(body.end(), 10, 0); // padding
    Bytes out{'I', 'D', '3', std::uint8_t(major), 0, 0};
    const std::size_t n = body.size();
    out.insert(out.end(),
        {std::uint8_t(n >> 21 & 127), std::uint8_t(n >> 14 & 127), std::uint8_t(n >> 7 & 127), std::uint8_t(n & 127)});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes text(std::uint8_t encoding, const Bytes& bytes)
{
    Bytes out{encoding};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

Bytes id3v1(const std::string& title, int track)
{
    Bytes out(128, 0);
    out[0] = 'T';
    out[1] = 'A';
    out[2] = 'G';
    std::copy(title.begin(), title.end(), out.begin() + 3);
    std::copy_n("Old Band", 8, out.begin() + 33);
    out[126] = std::uint8_t(track);
    return out;
}

std::string tag(const engine::Mp3File& mp3, const std::string& name)
{
    for (const auto& [key, value] : mp3.tags) {
        if (key == name)
            return value;
    }
    return "(none)";
}

TEST(Mp3File, ReadsTheTagsOfEveryVersion)
{
    const Bytes utf16le{0xFF, 0xFE, 0xC4, 0x00, 'r', 0, 0, 0};
    const Bytes utf16be{0x00, 0xC4, 0x00, 'r'};
    struct Case {
        const char* name;
        Bytes head;
        Bytes tail;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    const std::vector<Case> cases = {
        {"2.3 Latin-1 and UTF-16 with a mark",
            id3v2(3, {{"TIT2", text(0, {'S', 0xE9})}, {"TPE1", text(1, utf16le)}, {"TRCK", text(0, {'3'})}}), {},
            {{"songname", "S\xC3\xA9"}, {"artist", "\xC3\x84r"}, {"track", "3"}, {"TIT2", "S\xC3\xA9"}}},
        {"2.4 sizes and UTF-16BE, UTF-8",
            id3v2(4, {{"TALB", text(2, utf16be)}, {"TDRC", text(3, {'1', '9', '9', '9'})}}), {},
            {{"album", "\xC3\x84r"}, {"year", "1999"}, {"TDRC", "1999"}}},
        {"2.2 three-letter ids and a comment",
            id3v2(2, {{"TT2", text(0, {'A'})}, {"COM", text(0, {'e', 'n', 'g', 'd', 0, 'h', 'i'})}}), {},
            {{"songname", "A"}, {"comment", "hi"}, {"COM", "hi"}}},
        {"ID3v1.1 alone", {}, id3v1("Old Song", 9), {{"songname", "Old Song"}, {"artist", "Old Band"}, {"track", "9"}}},
        {"ID3v2 before ID3v1", id3v2(3, {{"TIT2", text(0, {'N', 'e', 'w'})}}), id3v1("Old Song", 0),
            {{"songname", "New"}, {"artist", "Old Band"}, {"track", "(none)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.head;
        const Bytes audio = frames();
        file.insert(file.end(), audio.begin(), audio.end());
        file.insert(file.end(), c.tail.begin(), c.tail.end());
        auto mp3 = engine::readMp3File(file);
        ASSERT_TRUE(mp3.ok());
        EXPECT_EQ(mp3->format.sampleRate, 44100);
        EXPECT_TRUE(mp3->format.stereo);
        EXPECT_EQ(mp3->frames.size(), audio.size());
        EXPECT_EQ(mp3->frames.data(), file.data() + c.head.size());
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(tag(*mp3, name), value) << name;
    }
}

TEST(Mp3File, StraySyncBitsAreNoSound)
{
    // One header whose next frame is not where its length says, then the real frames.
    Bytes file{0xFF, 0xFB, 0x90, 0x44, 1, 2, 3};
    const Bytes audio = frames();
    file.insert(file.end(), audio.begin(), audio.end());
    auto mp3 = engine::readMp3File(file);
    ASSERT_TRUE(mp3.ok());
    EXPECT_EQ(mp3->frames.size(), audio.size());

    for (const Bytes& bad : {Bytes{}, Bytes{0xFF, 0xFB, 0x90, 0x44, 0, 0}, id3v2(3, {{"TIT2", text(0, {'x'})}}),
             Bytes{'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}}) {
        auto none = engine::readMp3File(bad);
        ASSERT_FALSE(none.ok());
        EXPECT_EQ(none.error().kind, ErrorKind::Corrupt);
    }
}

} // namespace
} // namespace velumo::test
