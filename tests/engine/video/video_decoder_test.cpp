// The video backend against ffmpeg's own decoding of FLV files that ffmpeg makes at test time,
// and the keyframe bits of each codec.
#include "tests/engine/MediaFixture.h"

#include "engine/video/CodecVideoDecoder.h"
#include "engine/video/VideoKeyframes.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace en = velumo::engine;
using namespace velumo::test::media;

namespace {

struct VideoCase {
    const char* name;
    QStringList encoder;
    en::VideoCodec codec;
    int tolerance; // per channel
};

class VideoDecoderVsFfmpeg : public testing::TestWithParam<VideoCase> { };

// Decodes an FLV file's video with the backend; compares every picture with ffmpeg's and the
// keyframe bits with the FLV frame types.
void compareWithFfmpeg(const QString& path, en::VideoCodec codec, int width, int height, int tolerance,
    std::uint8_t deblocking = 0, QStringList ffmpegInputOptions = {})
{
    const FlvVideo video = flvVideo(readFlvTags(readFile(path)));
    ASSERT_FALSE(video.packets.empty());
    EXPECT_EQ(video.codec, static_cast<std::uint8_t>(codec));
    const bool planar
        = codec == en::VideoCodec::SorensonH263 || codec == en::VideoCodec::H264 || codec == en::VideoCodec::Vp6;
    const std::vector<QByteArray> theirs = ffmpegPictures(path, width, height, planar, ffmpegInputOptions);

    en::CodecVideoDecoder backend;
    en::VideoStreamInfo info;
    info.codec = codec;
    info.width = static_cast<std::uint16_t>(width);
    info.height = static_cast<std::uint16_t>(height);
    info.deblocking = deblocking;
    auto stream = backend.open(info);
    ASSERT_TRUE(stream);
    // A codec that reorders (H.264 with B-frames) holds its first pictures back: those packets
    // give no picture, and the later ones come that many packets late.
    std::size_t delay = 0;
    std::size_t compared = 0;
    for (std::size_t i = 0; i < video.packets.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "packet " << i);
        en::VideoPacket packet{static_cast<int>(i), video.packets[i]};
        // H.264's end of sequence is marked a keyframe in FLV, but nothing can start there.
        const bool endOfSequence = codec == en::VideoCodec::H264 && video.packets[i][0] == 2;
        if (!endOfSequence) {
            EXPECT_EQ(backend.isKeyframe(info, packet), video.keyframes[i]);
        }
        auto decoded = stream->decode(packet);
        ASSERT_TRUE(decoded.ok()) << decoded.error().describe();
        // H.264's configuration and end of sequence give no new picture.
        if (codec == en::VideoCodec::H264 && video.packets[i][0] != 1)
            continue;
        if (decoded->isNull()) {
            ASSERT_EQ(compared, 0u) << "a picture went missing after the first";
            ++delay;
            continue;
        }
        ASSERT_LT(compared, theirs.size());
        EXPECT_LE(largestDifference(*decoded, theirs[compared]), tolerance);
        ++compared;
    }
    EXPECT_LE(delay, 4u);
    EXPECT_EQ(compared + delay, theirs.size());
}

TEST_P(VideoDecoderVsFfmpeg, decodesAsFfmpegDoes)
{
    if (!ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    const VideoCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("video.flv");
    ASSERT_TRUE(runFfmpeg(QStringList{"-f", "lavfi", "-i", "testsrc=size=96x64:rate=10:duration=1.2"} + c.encoder
        + QStringList{"-g", "5", path}))
        << "ffmpeg could not make the fixture";
    compareWithFfmpeg(path, c.codec, 96, 64, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoDecoderVsFfmpeg,
    testing::Values(VideoCase{"flv1", {"-c:v", "flv", "-q:v", "8"}, en::VideoCodec::SorensonH263, 0},
        VideoCase{"flashsv", {"-c:v", "flashsv"}, en::VideoCodec::ScreenVideo, 2},
        VideoCase{"flashsv2", {"-c:v", "flashsv2"}, en::VideoCodec::ScreenVideo2, 2},
        VideoCase{"h264", {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-bf", "0", "-preset", "veryfast"},
            en::VideoCodec::H264, 0}),
    [](const testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

TEST(CodecVideoDecoder, deblockingOffSkipsTheLoopFilter)
{
    if (!ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("coarse.flv");
    // Coarse quantisation, so the loop filter has edges to smooth.
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=96x64:rate=10:duration=0.6", "-c:v", "libx264",
        "-pix_fmt", "yuv420p", "-bf", "0", "-qp", "45", path}));
    compareWithFfmpeg(path, en::VideoCodec::H264, 96, 64, 0, 1, {"-skip_loop_filter", "all"});

    // And the filtered pictures differ from those.
    const std::vector<QByteArray> filtered = ffmpegPictures(path, 96, 64, true);
    const std::vector<QByteArray> unfiltered = ffmpegPictures(path, 96, 64, true, {"-skip_loop_filter", "all"});
    ASSERT_FALSE(filtered.empty());
    EXPECT_NE(filtered.front(), unfiltered.front());
}

TEST(CodecVideoDecoder, resetForgetsThePictureAndDecodesAgainFromAKeyframe)
{
    if (!ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("video.flv");
    ASSERT_TRUE(
        runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=1", "-c:v", "flv", "-g", "4", path}));
    const FlvVideo video = flvVideo(readFlvTags(readFile(path)));
    en::CodecVideoDecoder backend;
    en::VideoStreamInfo info{en::VideoCodec::SorensonH263, 0, 64, 48};
    auto stream = backend.open(info);
    ASSERT_TRUE(stream);
    std::vector<QImage> first;
    for (std::size_t i = 0; i < video.packets.size(); ++i)
        first.push_back(*stream->decode({static_cast<int>(i), video.packets[i]}));
    stream->reset();
    // From the keyframe at packet 4 the same pictures come again.
    ASSERT_TRUE(video.keyframes[4]);
    for (std::size_t i = 4; i < video.packets.size(); ++i)
        EXPECT_EQ(*stream->decode({static_cast<int>(i), video.packets[i]}), first[i]) << i;
}

TEST(CodecVideoDecoder, badPacketsFailCleanly)
{
    en::CodecVideoDecoder backend;
    const std::vector<std::uint8_t> junk(64, 0x5a);
    for (const auto codec : {en::VideoCodec::SorensonH263, en::VideoCodec::ScreenVideo, en::VideoCodec::ScreenVideo2,
             en::VideoCodec::Vp6, en::VideoCodec::Vp6Alpha, en::VideoCodec::H264}) {
        en::VideoStreamInfo info{codec, 0, 32, 32};
        auto stream = backend.open(info);
        ASSERT_TRUE(stream);
        auto decoded = stream->decode({0, junk});
        // Either refused or no picture; never a crash or a picture made of nothing.
        if (decoded.ok()) {
            EXPECT_TRUE(decoded->isNull() || decoded->width() <= 8192);
        }
        EXPECT_FALSE(backend.isKeyframe(info, {0, std::vector<std::uint8_t>{}}));
    }
    en::VideoStreamInfo h264{en::VideoCodec::H264, 0, 32, 32};
    auto stream = backend.open(h264);
    const std::uint8_t shortPacket[] = {1, 0};
    EXPECT_FALSE(stream->decode({0, shortPacket}).ok());
}

TEST(VideoKeyframes, readTheFrameHeaderOfEachCodec)
{
    struct Row {
        const char* name;
        en::VideoCodec codec;
        std::vector<std::uint8_t> data;
        bool key;
    };
    // H.263: 17-bit start code, version 0, temporal reference, size code, picture type.
    // Size code 2 (fixed), type 0 / 1 / 2; size code 0 with 8-bit sides; code 1 with 16-bit.
    const Row rows[] = {
        {"h263 fixed size intra", en::VideoCodec::SorensonH263, {0x00, 0x00, 0x80, 0x01, 0x00}, true},
        {"h263 fixed size inter", en::VideoCodec::SorensonH263, {0x00, 0x00, 0x80, 0x01, 0x20}, false},
        {"h263 disposable", en::VideoCodec::SorensonH263, {0x00, 0x00, 0x80, 0x01, 0x40}, false},
        {"h263 8-bit size intra", en::VideoCodec::SorensonH263, {0x00, 0x00, 0x80, 0x00, 0x10, 0x0c, 0x00}, true},
        {"h263 8-bit size inter", en::VideoCodec::SorensonH263, {0x00, 0x00, 0x80, 0x00, 0x10, 0x0c, 0x20}, false},
        {"h263 16-bit size intra", en::VideoCodec::SorensonH263, {0x00, 0x00, 0x80, 0x00, 0x80, 0x80, 0x00, 0x60, 0x00},
            true},
        {"h263 16-bit size inter", en::VideoCodec::SorensonH263, {0x00, 0x00, 0x80, 0x00, 0x80, 0x80, 0x00, 0x60, 0x20},
            false},
        {"h263 without start code", en::VideoCodec::SorensonH263, {0x00, 0x01, 0x80, 0x01, 0x00}, false},
        {"h263 cut short", en::VideoCodec::SorensonH263, {0x00, 0x00, 0x80}, false},
        {"vp6 intra", en::VideoCodec::Vp6, {0x00, 0x10}, true},
        {"vp6 inter", en::VideoCodec::Vp6, {0x80, 0x10}, false},
        {"vp6a intra after the alpha offset", en::VideoCodec::Vp6Alpha, {0x00, 0x00, 0x08, 0x00, 0x10}, true},
        {"vp6a inter", en::VideoCodec::Vp6Alpha, {0x00, 0x00, 0x08, 0x80, 0x10}, false},
        // Screen video 16 x 16 blocks over 16 x 32: two blocks.
        {"screen video all blocks", en::VideoCodec::ScreenVideo,
            {0x00, 0x10, 0x00, 0x20, 0x00, 0x01, 0xaa, 0x00, 0x01, 0xbb}, true},
        {"screen video an unchanged block", en::VideoCodec::ScreenVideo,
            {0x00, 0x10, 0x00, 0x20, 0x00, 0x01, 0xaa, 0x00, 0x00}, false},
        {"screen video cut short", en::VideoCodec::ScreenVideo, {0x00, 0x10, 0x00, 0x20, 0x00, 0x05, 0xaa}, false},
        {"screen video 2 all blocks", en::VideoCodec::ScreenVideo2,
            {0x00, 0x10, 0x00, 0x20, 0x00, 0x00, 0x02, 0x10, 0xaa, 0x00, 0x02, 0x10, 0xbb}, true},
        {"screen video 2 difference block", en::VideoCodec::ScreenVideo2,
            {0x00, 0x10, 0x00, 0x20, 0x00, 0x00, 0x02, 0x10, 0xaa, 0x00, 0x04, 0x14, 0x00, 0x08, 0xbb}, false},
        {"screen video 2 primed from the previous", en::VideoCodec::ScreenVideo2,
            {0x00, 0x10, 0x00, 0x20, 0x00, 0x00, 0x02, 0x11, 0xaa, 0x00, 0x02, 0x10, 0xbb}, false},
        {"h264 configuration", en::VideoCodec::H264, {0x00, 0x00, 0x00, 0x00, 0x01, 0x64}, true},
        {"h264 idr after an sei", en::VideoCodec::H264,
            {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x06, 0x05, 0x00, 0x00, 0x00, 0x02, 0x65, 0x88}, true},
        {"h264 non-idr slice", en::VideoCodec::H264, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x41, 0x9a},
            false},
        {"h264 length past the end", en::VideoCodec::H264, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x65},
            false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(en::isVideoKeyframe(row.codec, row.data), row.key) << row.name;
}

// The shared sample videos, when they are there.
TEST(CodecVideoDecoder, sharedMediaDecodeAsFfmpegDoes)
{
    if (!ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    struct File {
        const char* path;
        en::VideoCodec codec;
        int width;
        int height;
    };
    const File files[] = {{"ffmpeg/ffmpeg_flv1_mp3_320x240_25fps_10s.flv", en::VideoCodec::SorensonH263, 320, 240},
        {"ffmpeg/ffmpeg_flashsv_adpcm_160x120_10fps_5s.flv", en::VideoCodec::ScreenVideo, 160, 120},
        {"ffmpeg/ffmpeg_flashsv2_nellymoser_160x120_10fps_5s.flv", en::VideoCodec::ScreenVideo2, 160, 120},
        {"ffmpeg/ffmpeg_h264_aac_320x240_25fps_10s.flv", en::VideoCodec::H264, 320, 240}};
    int found = 0;
    for (const File& file : files) {
        const QString path = velumo::test::mediaFile(file.path);
        if (!QFileInfo::exists(path))
            continue;
        ++found;
        SCOPED_TRACE(file.path);
        compareWithFfmpeg(path, file.codec, file.width, file.height, 0);
    }
    if (found == 0)
        GTEST_SKIP() << "the shared sample media are not there";
}

} // namespace
