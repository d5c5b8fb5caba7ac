// A whole movie read for playing: the header type, cut bodies that still play, the limit.
#include "flashfile/MovieBytes.h"
#include "flashfile/MovieInfo.h"
#include "tests/flashfile/MovieFixture.h"
#include "tools/swfwriter/SwfWriter.h"

#include <gtest/gtest.h>

namespace velumo::test {
namespace {

// A 550 x 400 stage at 24.5 frames per second, version 9, 3 frames.
const ByteVector StageRect{0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00};

ByteVector cwsOf(const ByteVector& fws)
{
    ByteVector out(fws.begin(), fws.begin() + 8);
    out[0] = 'C';
    const ByteVector packed = zlibCompress(ByteVector(fws.begin() + 8, fws.end()));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

TEST(MovieBytes, HeaderFieldsAndBodyOfPlainAndCompressedMovies)
{
    const ByteVector fws = makeFws(9, StageRect, 0x80, 0x18, 3, tagLikeBody(5000));
    for (const ByteVector& file : {fws, cwsOf(fws)}) {
        auto movie = readMovieBytes(file, 1 << 20);
        ASSERT_TRUE(movie.ok()) << movie.error().describe();
        EXPECT_EQ(movie->bytes, fws);
        EXPECT_EQ(movie->header.version, 9);
        EXPECT_EQ(movie->header.fileLength, fws.size());
        EXPECT_EQ(movie->header.frameSize, (SwfRect{0, 550 * 20, 0, 400 * 20}));
        EXPECT_EQ(movie->header.frameRateFixed, 0x1880);
        EXPECT_EQ(movie->header.frameCount, 3);
        EXPECT_EQ(movie->tagsOffset, 8u + StageRect.size() + 4);
        // The same values the file information gives, from the same header.
        const MovieInfo info = movieInfoOf(movie->header);
        EXPECT_EQ(info.Width, 550);
        EXPECT_EQ(info.Height, 400);
        EXPECT_FLOAT_EQ(info.FrameRate, 24.5f);
        EXPECT_EQ(info.FrameCount, 3);
    }
}

TEST(MovieBytes, CutOrDamagedCompressedBodyPlaysUpToTheBreakOnlyWhenSomethingCameOut)
{
    const ByteVector fws = makeFws(9, StageRect, 0, 12, 3, tagLikeBody(100000));
    const ByteVector cws = cwsOf(fws);
    const ByteVector cut(cws.begin(), cws.begin() + std::ptrdiff_t(cws.size() / 2));
    ByteVector badCheck = cws; // the whole body comes out before the check fails
    badCheck.back() ^= 0x01;
    for (const ByteVector* file : std::initializer_list<const ByteVector*>{&cut, &badCheck}) {
        auto movie = readMovieBytes(*file, 1 << 20);
        ASSERT_TRUE(movie.ok()) << movie.error().describe();
        ASSERT_GT(movie->bytes.size(), 1000u);
        ASSERT_LE(movie->bytes.size(), fws.size());
        EXPECT_TRUE(std::equal(movie->bytes.begin(), movie->bytes.end(), fws.begin()));
        // Tools that convert the movie get the failure instead.
        EXPECT_FALSE(LoadMovieBytes(*file, 1 << 20).ok());
    }
    EXPECT_LT(readMovieBytes(cut, 1 << 20)->bytes.size(), fws.size());
    // Nothing of the body: no movie.
    const ByteVector headerOnly(cws.begin(), cws.begin() + 10);
    EXPECT_FALSE(readMovieBytes(headerOnly, 1 << 20).ok());
    ByteVector badHeader = cws;
    badHeader[8] = 0x79;
    EXPECT_FALSE(readMovieBytes(badHeader, 1 << 20).ok());
}

TEST(MovieBytes, CutLzmaBodyPlaysUpToTheCut)
{
    namespace sw = velumo::swfwriter;
    const auto movieOf = [](sw::SwfWriter::Compression compression) {
        sw::SwfWriter swf(10, sw::Rect::pixels(550, 400), 24);
        swf.setCompression(compression);
        for (std::uint16_t id = 1; id <= 400; ++id) {
            sw::ShapeBuilder box;
            box.rect(id * 7, id * 3, id * 11 + 40, id * 5 + 40, box.addFill(sw::FillStyle::solid({255, 0, 0})));
            swf.defineShape(id, box);
        }
        swf.showFrame();
        return swf.finish();
    };
    const ByteVector fws = movieOf(sw::SwfWriter::Compression::None);
    const ByteVector zws = movieOf(sw::SwfWriter::Compression::Lzma);
    ASSERT_EQ(zws[0], 'Z');
    auto whole = readMovieBytes(zws, 1 << 20);
    ASSERT_TRUE(whole.ok()) << whole.error().describe();
    EXPECT_EQ(whole->bytes, fws);

    const ByteVector cut(zws.begin(), zws.begin() + std::ptrdiff_t(zws.size() / 2));
    auto movie = readMovieBytes(cut, 1 << 20);
    ASSERT_TRUE(movie.ok()) << movie.error().describe();
    EXPECT_GT(movie->bytes.size(), 1000u);
    EXPECT_LT(movie->bytes.size(), fws.size());
    EXPECT_TRUE(std::equal(movie->bytes.begin(), movie->bytes.end(), fws.begin()));
    EXPECT_FALSE(LoadMovieBytes(cut, 1 << 20).ok());
}

// The length field of a ZWS movie only limits it: one that is off by a little or by much plays
// the body its data holds (a short field cuts the body there, as it would any movie).
TEST(MovieBytes, LzmaMovieWithAWrongLengthPlays)
{
    namespace sw = velumo::swfwriter;
    const auto movieOf = [](sw::SwfWriter::Compression compression, std::int64_t lengthError) {
        sw::SwfWriter swf(10, sw::Rect::pixels(550, 400), 24);
        swf.setCompression(compression);
        for (std::uint16_t id = 1; id <= 40; ++id) {
            sw::ShapeBuilder box;
            box.rect(id * 7, id * 3, id * 11 + 40, id * 5 + 40, box.addFill(sw::FillStyle::solid({0, 0, 255})));
            swf.defineShape(id, box);
        }
        swf.showFrame();
        swf.setCompression(sw::SwfWriter::Compression::None);
        const std::size_t real = swf.finish().size(); // the length field counts the unpacked movie
        swf.setCompression(compression);
        swf.setDeclaredLength(std::uint32_t(std::int64_t(real) + lengthError));
        return swf.finish();
    };
    const ByteVector fws = movieOf(sw::SwfWriter::Compression::None, 0);
    for (std::int64_t lengthError : {1, -1, 1000, -1000, 100000}) {
        SCOPED_TRACE(lengthError);
        const ByteVector zws = movieOf(sw::SwfWriter::Compression::Lzma, lengthError);
        ASSERT_EQ(zws[0], 'Z');
        auto movie = readMovieBytes(zws, 1 << 20);
        ASSERT_TRUE(movie.ok()) << movie.error().describe();
        const std::size_t expected
            = std::min<std::size_t>(fws.size(), std::size_t(std::int64_t(fws.size()) + lengthError));
        ASSERT_EQ(movie->bytes.size(), expected);
        EXPECT_TRUE(std::equal(movie->bytes.begin() + 8, movie->bytes.end(), fws.begin() + 8));
        // A conversion gets the whole body too: the data ended at its end marker.
        auto whole = LoadMovieBytes(zws, 1 << 20);
        ASSERT_TRUE(whole.ok()) << whole.error().describe();
        EXPECT_EQ(whole->size(), expected);
    }
}

TEST(MovieBytes, LimitAndNonMoviesAreErrors)
{
    const ByteVector fws = makeFws(9, StageRect, 0, 12, 3, tagLikeBody(100000));
    struct Case {
        const char* name;
        ByteVector file;
        std::size_t limit;
        ErrorKind kind;
    };
    const Case cases[] = {
        {"plain over the limit", fws, fws.size() - 1, ErrorKind::Limit},
        {"compressed over the limit", cwsOf(fws), fws.size() - 1, ErrorKind::Limit},
        {"shorter than a header", ByteVector{'F', 'W', 'S', 9}, 1 << 20, ErrorKind::NeedMoreData},
        {"no signature", ByteVector{'M', 'Z', 0, 0, 0, 0, 0, 0, 0, 0}, 1 << 20, ErrorKind::Unsupported},
        {"no room for the frame fields", ByteVector{'F', 'W', 'S', 9, 11, 0, 0, 0, 0x00, 0x0c}, 1 << 20,
            ErrorKind::NeedMoreData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto movie = readMovieBytes(c.file, c.limit);
        ASSERT_FALSE(movie.ok());
        EXPECT_EQ(movie.error().kind, c.kind);
    }
}

} // namespace
} // namespace velumo::test
