// Embedded video: streams and frames gathered at load, pictures decoded through the backend
// from the keyframe at or before the frame shown.
#include "engine/core/StageRenderer.h"
#include "engine/core/VideoInstance.h"
#include "engine/video/CodecVideoDecoder.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoTags.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velumo::test {
namespace {

using engine::Player;

// A packet's first byte says whether it is a keyframe (1), its second the frame it shows.
// Pictures are solid: red is the frame number times 20, so what was decoded shows.
class FakeStreamDecoder : public engine::VideoStreamDecoder {
public:
    explicit FakeStreamDecoder(std::vector<int>& fed, const engine::VideoStreamInfo& info)
        : m_fed(fed)
        , m_size(info.width / 2, info.height / 2) // coded smaller than shown: drawing scales
    {
    }
    Result<QImage> decode(const engine::VideoPacket& packet) override
    {
        m_fed.push_back(packet.frame);
        if (packet.data.size() < 2)
            return makeError(ErrorKind::Corrupt, "no picture");
        if (packet.data[0] != 1 && !m_ready)
            return makeError(ErrorKind::Corrupt, "no keyframe yet");
        m_ready = true;
        QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(packet.data[1] * 20, 0, 255));
        return image;
    }
    void reset() override
    {
        m_ready = false;
        m_fed.push_back(-1);
    }

private:
    std::vector<int>& m_fed;
    QSize m_size;
    bool m_ready = false;
};

class FakeVideoDecoder : public engine::VideoDecoder {
public:
    std::vector<int> fed; // frames fed, -1 for each reset
    std::unique_ptr<engine::VideoStreamDecoder> open(const engine::VideoStreamInfo& info) override
    {
        return std::make_unique<FakeStreamDecoder>(fed, info);
    }
    bool isKeyframe(const engine::VideoStreamInfo&, const engine::VideoPacket& packet) const override
    {
        return !packet.data.empty() && packet.data[0] == 1;
    }
    std::vector<int> take() { return std::exchange(fed, {}); }
};

// Ten frames of a 20 x 10 stream with keyframes at 0 and 5. With `ratio`, the placement names
// each frame (as authoring tools write it); without, the video follows its timeline.
sw::ByteVector videoMovie(bool ratio)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(40, 20), 12);
    swf.defineVideoStream(1, 10, 20, 10, 2);
    for (std::uint16_t f = 0; f < 10; ++f) {
        const std::vector<std::uint8_t> packet{std::uint8_t(f % 5 == 0 ? 1 : 0), std::uint8_t(f)};
        swf.videoFrame(1, f, packet);
        if (f == 0)
            swf.placeObject2(
                {.depth = 1, .characterId = 1, .ratio = ratio ? std::optional<std::uint16_t>(0) : std::nullopt});
        else if (ratio)
            swf.placeObject2({.depth = 1, .move = true, .ratio = f});
        swf.showFrame();
    }
    return swf.finish();
}

TEST(Video, StreamAndFramesAreGatheredAtLoad)
{
    auto movie = loadMovie(videoMovie(true));
    ASSERT_TRUE(movie);
    auto* stream = dynamic_cast<const engine::VideoStreamDef*>(movie->dictionary().character(1));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->info().codec, engine::VideoCodec::SorensonH263);
    EXPECT_EQ(stream->info().width, 20);
    EXPECT_EQ(stream->info().frameCount, 10);
    ASSERT_EQ(stream->packets().size(), 10u);
    EXPECT_EQ(stream->packets()[7].frame, 7);
    EXPECT_EQ(stream->packetIndexAtOrBefore(100), 9);
    EXPECT_EQ(stream->packetIndexAtOrBefore(-1), -1);
}

TEST(Video, BrokenVideoTagsFailWithTheirCode)
{
    const std::vector<std::uint8_t> shortStream{1, 0, 10, 0, 20};
    auto stream = engine::parseDefineVideoStream(ByteReader(Bytes(shortStream), 50));
    ASSERT_FALSE(stream.ok());
    EXPECT_EQ(stream.error().kind, ErrorKind::NeedMoreData);
    EXPECT_NE(stream.error().message.find("tag 60"), std::string::npos);
    const std::vector<std::uint8_t> unknown{1, 0, 10, 0, 20, 0, 10, 0, 0, 9};
    EXPECT_EQ(engine::parseDefineVideoStream(ByteReader(Bytes(unknown), 50)).error().kind, ErrorKind::Unsupported);
    const std::vector<std::uint8_t> shortFrame{1, 0, 3};
    EXPECT_FALSE(engine::parseVideoFrame(ByteReader(Bytes(shortFrame), 50)).ok());
}

int shownRed(const Player& player)
{
    return qRed(renderStage(player).pixel(5, 5));
}

TEST(Video, AJumpDecodesFromTheKeyframeBeforeItsTarget)
{
    FakeVideoDecoder decoder;
    Player player(loadMovie(videoMovie(true)), {nullptr, nullptr, &decoder});
    EXPECT_EQ(shownRed(player), 0);
    EXPECT_EQ(decoder.take(), (std::vector<int>{-1, 0}));
    player.gotoFrame(8);
    EXPECT_EQ(shownRed(player), 160);
    EXPECT_EQ(decoder.take(), (std::vector<int>{-1, 5, 6, 7, 8})) << "from the keyframe at 5";
    player.setPlaying(true);
    player.tick();
    EXPECT_EQ(shownRed(player), 180);
    EXPECT_EQ(decoder.take(), std::vector<int>{9}) << "the next frame goes on from the last";
    player.gotoFrame(3);
    EXPECT_EQ(shownRed(player), 60);
    EXPECT_EQ(decoder.take(), (std::vector<int>{-1, 0, 1, 2, 3}));
    renderStage(player);
    EXPECT_TRUE(decoder.take().empty()) << "the same frame is drawn from the kept picture";
}

TEST(Video, AStreamWithoutLaterKeyframesDecodesABoundedRunForOnePicture)
{
    sw::SwfWriter swf(8, sw::Rect::pixels(40, 20), 12);
    swf.defineVideoStream(1, 3000, 20, 10, 2);
    for (std::uint16_t f = 0; f < 3000; ++f) {
        const std::vector<std::uint8_t> packet{std::uint8_t(f == 0 ? 1 : 0), std::uint8_t(f % 10)};
        swf.videoFrame(1, f, packet);
    }
    swf.placeObject2({.depth = 1, .characterId = 1, .ratio = 2999});
    swf.showFrame();
    FakeVideoDecoder decoder;
    Player player(loadMovie(swf), {nullptr, nullptr, &decoder});
    renderStage(player);
    const std::vector<int> fed = decoder.take();
    ASSERT_FALSE(fed.empty());
    EXPECT_LE(fed.size(), 1025u);
    EXPECT_EQ(fed.back(), 2999);
}

TEST(Video, WithoutRatioTheVideoFollowsItsTimelineAndScalesToItsSize)
{
    FakeVideoDecoder decoder;
    Player player(loadMovie(videoMovie(false)), {nullptr, nullptr, &decoder});
    player.gotoFrame(6);
    const QImage picture = renderStage(player);
    EXPECT_EQ(qRed(picture.pixel(5, 5)), 120);
    // The stream is 20 x 10 pixels; the decoder's picture is half that, drawn at full size.
    EXPECT_EQ(qRed(picture.pixel(19, 9)), 120);
    EXPECT_EQ(picture.pixel(21, 5) & 0xffffff, 0xffffffu);
}

TEST(Video, DecodedPicturesAreChargedToTheMovie)
{
    // A 2000 x 2000 stream: the fake decoder's pictures are 1000 x 1000, 4 MB each.
    sw::SwfWriter swf(8, sw::Rect::pixels(40, 20), 12);
    swf.defineVideoStream(1, 1, 2000, 2000, 2);
    swf.videoFrame(1, 0, std::vector<std::uint8_t>{1, 3});
    swf.placeObject2({.depth = 1, .characterId = 1, .ratio = 0});
    swf.showFrame();
    const sw::ByteVector file = swf.finish();
    for (const std::size_t limit : {std::size_t(64) << 20, std::size_t(2) << 20}) {
        SCOPED_TRACE(limit);
        engine::Limits limits;
        limits.maxTotalMemory = limit;
        auto movie = engine::Movie::load(file, limits);
        ASSERT_TRUE(movie.ok());
        const std::size_t before = (*movie)->budget().used();
        FakeVideoDecoder decoder;
        {
            Player player(*movie, {nullptr, nullptr, &decoder});
            const bool fits = limit > (4u << 20);
            // What the movie's memory has room for is shown and held; else nothing is.
            EXPECT_EQ(pixel(player, 5, 5), fits ? 0x3c00ffu : 0xffffffu);
            EXPECT_EQ((*movie)->budget().used() - before, fits ? 1000u * 1000 * 4 : 0u);
        }
        EXPECT_EQ((*movie)->budget().used(), before);
    }
}

TEST(Video, TheNullBackendDrawsNothing)
{
    Player player(loadMovie(videoMovie(true)));
    player.gotoFrame(4);
    EXPECT_EQ(pixel(player, 5, 5), 0xffffffu);
    ASSERT_EQ(player.root().children().size(), 1u);
    EXPECT_EQ(player.root().children().begin()->second->kind(), engine::DisplayKind::Video);
}

TEST(Video, SorensonMovieThroughTheCodecBackendMatchesItsDecodedFrames)
{
    // ffmpeg wrote the movie (a keyframe every twelve frames) and decoded frames 0 and 20.
    auto movie = engine::Movie::loadFile(fixtureFile(QStringLiteral("flv1_320x240_10fps_25frames.swf")));
    ASSERT_TRUE(movie.ok());
    const auto reference = [](int index) {
        return QImage(
            fixtureFile(QStringLiteral("flv1_320x240_10fps_25frames.f%1.png").arg(index, 3, 10, QLatin1Char('0'))));
    };
    engine::RenderOptions options;
    const auto render
        = [&](const Player& player) { return engine::StageRenderer::renderImage(player, QSize(320, 240), options); };
    engine::CodecVideoDecoder backend;
    Player jumping(*movie, {nullptr, nullptr, &backend});
    EXPECT_LT(meanError(render(jumping), reference(0)), 3.0);
    jumping.gotoFrame(20);
    const QImage jumped = render(jumping);
    EXPECT_LT(meanError(jumped, reference(20)), 3.0);

    // Played there frame by frame, the picture is the same as decoded from the keyframe.
    Player played(*movie, {nullptr, nullptr, &backend});
    for (int i = 0; i < 20; ++i) {
        played.tick();
        (void)render(played);
    }
    EXPECT_EQ(render(played), jumped);
}

} // namespace
} // namespace velumo::test
