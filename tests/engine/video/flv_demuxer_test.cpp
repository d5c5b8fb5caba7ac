// The FLV demuxer against FLV files that ffmpeg makes at test time: tracks, metadata, packets
// decoded as ffmpeg decodes them, seeking, odd files (no duration, late timestamps, cut short,
// one stream only) and script data.
#include "tests/engine/MediaFixture.h"

#include "engine/codec/FlvDemuxer.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace en = velumo::engine;
using namespace velumo::test::media;

namespace {

std::unique_ptr<en::FlvDemuxer> openOrFail(const QString& path)
{
    auto demuxer = en::FlvDemuxer::openFile(path.toStdString());
    EXPECT_TRUE(demuxer.ok()) << (demuxer.ok() ? "" : demuxer.error().describe());
    return demuxer.ok() ? std::move(demuxer).value() : nullptr;
}

std::vector<en::FlvPacket> allPackets(en::FlvDemuxer& demuxer)
{
    std::vector<en::FlvPacket> packets;
    for (;;) {
        auto packet = demuxer.next();
        EXPECT_TRUE(packet.ok()) << (packet.ok() ? "" : packet.error().describe());
        if (!packet.ok() || !packet->has_value())
            return packets;
        packets.push_back(std::move(**packet));
    }
}

std::size_t countOf(const std::vector<en::FlvPacket>& packets, en::FlvPacket::Kind kind)
{
    return static_cast<std::size_t>(
        std::count_if(packets.begin(), packets.end(), [kind](const en::FlvPacket& p) { return p.kind == kind; }));
}

// Decodes the demuxed audio at its own rate and channels and compares it with ffmpeg's
// decoding of the whole file.
void compareAudio(const QString& path, en::FlvDemuxer& demuxer, const std::vector<en::FlvPacket>& packets)
{
    ASSERT_TRUE(demuxer.audio().has_value());
    en::AudioCodecParams params = *demuxer.audio();
    const std::vector<std::int16_t> theirs = ffmpegSamples(path);
    ASSERT_FALSE(theirs.empty());
    // ffmpeg's own output rate and channels are the coded ones.
    const auto probe = runFfmpeg({"-i", path, "-map", "0:a:0", "-f", "s16le", "-ac", "1", "-"});
    ASSERT_TRUE(probe.has_value());
    const std::size_t monoSamples = static_cast<std::size_t>(probe->size()) / 2;
    ASSERT_GT(monoSamples, 0u);
    params.outChannels = static_cast<int>(theirs.size() / monoSamples);
    ASSERT_TRUE(params.outChannels == 1 || params.outChannels == 2);
    int rate = params.format.sampleRate;
    if (params.format.codec == en::SoundCodec::Speex)
        rate = 16000;
    params.outRate = rate;
    auto decoder = en::AudioCodecDecoder::open(params);
    ASSERT_TRUE(decoder.ok()) << decoder.error().describe();
    std::vector<std::int16_t> ours;
    // A packet the codec refuses is dropped, as ffmpeg drops it; a real file may hold one.
    int refused = 0;
    for (const en::FlvPacket& packet : packets) {
        if (packet.kind == en::FlvPacket::Kind::Audio && !(*decoder)->decode(packet.data, ours).ok())
            ++refused;
    }
    EXPECT_LE(refused, 2);
    ASSERT_TRUE((*decoder)->drain(ours).ok());
    // The same decoder in both: the same samples, give or take the last partial frame.
    const std::size_t common = std::min(ours.size(), theirs.size());
    EXPECT_GE(common, theirs.size() * 95 / 100);
    int largest = 0;
    for (std::size_t i = 0; i < common; ++i)
        largest = std::max(largest, std::abs(ours[i] - theirs[i]));
    EXPECT_LE(largest, 1);
}

void compareVideo(const QString& path, en::FlvDemuxer& demuxer, const std::vector<en::FlvPacket>& packets)
{
    ASSERT_TRUE(demuxer.video().has_value());
    const en::VideoCodecParams& params = *demuxer.video();
    const int width = demuxer.metadata().width;
    const int height = demuxer.metadata().height;
    const bool planar = params.codec == en::VideoCodec::SorensonH263 || params.codec == en::VideoCodec::H264
        || params.codec == en::VideoCodec::Vp6;
    const std::vector<QByteArray> theirs = ffmpegPictures(path, width, height, planar);
    ASSERT_FALSE(theirs.empty());
    auto decoder = en::VideoCodecDecoder::open(params);
    ASSERT_TRUE(decoder.ok()) << decoder.error().describe();
    std::vector<QImage> ours;
    for (const en::FlvPacket& packet : packets) {
        if (packet.kind != en::FlvPacket::Kind::Video)
            continue;
        auto pictures = (*decoder)->decode(packet.data, packet.keyframe);
        ASSERT_TRUE(pictures.ok()) << pictures.error().describe();
        ours.insert(ours.end(), pictures->begin(), pictures->end());
    }
    auto rest = (*decoder)->drain();
    ASSERT_TRUE(rest.ok());
    ours.insert(ours.end(), rest->begin(), rest->end());
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_LE(largestDifference(ours[i], theirs[i]), planar ? 0 : 2) << "picture " << i;
}

struct CodecCase {
    const char* name;
    QStringList encode; // ffmpeg output options
    bool audio;
    bool video;
    std::optional<en::SoundCodec> soundCodec;
    std::optional<en::VideoCodec> videoCodec;
};

const QStringList kVideoInput{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15:duration=2"};
const QStringList kAudioInput{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=2"};

class FlvDemuxerCodecs : public testing::TestWithParam<CodecCase> { };

TEST_P(FlvDemuxerCodecs, demuxesEveryStreamAndDecodesAsFfmpegDoes)
{
    if (!ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    const CodecCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("in.flv");
    QStringList arguments;
    if (c.video)
        arguments += kVideoInput;
    if (c.audio)
        arguments += kAudioInput;
    ASSERT_TRUE(runFfmpeg(arguments + c.encode + QStringList{path}).has_value()) << "ffmpeg could not make it";

    auto demuxer = openOrFail(path);
    ASSERT_TRUE(demuxer);
    const std::vector<FlvTag> tags = readFlvTags(readFile(path));
    const auto tagsOf = [&tags](std::uint8_t type) {
        return static_cast<std::size_t>(
            std::count_if(tags.begin(), tags.end(), [type](const FlvTag& tag) { return tag.type == type; }));
    };
    const std::vector<en::FlvPacket> packets = allPackets(*demuxer);
    EXPECT_NEAR(demuxer->metadata().duration, 2.0, 0.15);
    EXPECT_TRUE(demuxer->metadata().onMetaData.has_value());
    EXPECT_EQ(demuxer->audio().has_value(), c.audio);
    EXPECT_EQ(demuxer->video().has_value(), c.video);
    if (c.soundCodec && demuxer->audio()) {
        EXPECT_EQ(demuxer->audio()->format.codec, *c.soundCodec);
    }
    if (c.videoCodec && demuxer->video()) {
        EXPECT_EQ(demuxer->video()->codec, *c.videoCodec);
    }
    // H.264's and AAC's configuration tags go into the tracks' extradata, and H.264's end of
    // sequence is no packet.
    const std::size_t configTags = (c.videoCodec == en::VideoCodec::H264 ? 2 : 0);
    EXPECT_EQ(countOf(packets, en::FlvPacket::Kind::Video) + configTags, tagsOf(9));
    if (c.soundCodec != en::SoundCodec::Aac) {
        EXPECT_EQ(countOf(packets, en::FlvPacket::Kind::Audio), tagsOf(8));
    }
    EXPECT_EQ(demuxer->bytesRead(), demuxer->bytesTotal());
    if (c.video) {
        EXPECT_EQ(demuxer->metadata().width, 160);
        EXPECT_EQ(demuxer->metadata().height, 120);
        EXPECT_NEAR(demuxer->metadata().frameRate, 15, 0.01);
        compareVideo(path, *demuxer, packets);
    }
    if (c.audio)
        compareAudio(path, *demuxer, packets);
}

INSTANTIATE_TEST_SUITE_P(Codecs, FlvDemuxerCodecs,
    testing::Values(CodecCase{"Flv1Mp3", {"-c:v", "flv", "-c:a", "libmp3lame", "-b:a", "32k"}, true, true,
                        en::SoundCodec::Mp3, en::VideoCodec::SorensonH263},
        CodecCase{"ScreenVideoAdpcm", {"-c:v", "flashsv", "-c:a", "adpcm_swf"}, true, true, en::SoundCodec::Adpcm,
            en::VideoCodec::ScreenVideo},
        CodecCase{"ScreenVideo2Nellymoser", {"-c:v", "flashsv2", "-c:a", "nellymoser"}, true, true,
            en::SoundCodec::Nellymoser, en::VideoCodec::ScreenVideo2},
        CodecCase{"Flv1PcmStereo", {"-c:v", "flv", "-c:a", "pcm_s16le", "-ac", "2", "-ar", "44100"}, true, true,
            en::SoundCodec::PcmLittleEndian, en::VideoCodec::SorensonH263},
        CodecCase{"Flv1Speex", {"-c:v", "flv", "-c:a", "libspeex", "-ar", "16000"}, true, true, en::SoundCodec::Speex,
            en::VideoCodec::SorensonH263},
        CodecCase{"H264Aac", {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-bf", "0", "-c:a", "aac", "-ar", "44100"},
            true, true, en::SoundCodec::Aac, en::VideoCodec::H264},
        CodecCase{"AudioOnly", {"-c:a", "libmp3lame", "-b:a", "32k"}, true, false, en::SoundCodec::Mp3, std::nullopt},
        CodecCase{"VideoOnly", {"-c:v", "flv"}, false, true, std::nullopt, en::VideoCodec::SorensonH263}),
    [](const testing::TestParamInfo<CodecCase>& info) { return std::string(info.param.name); });

// Seeking lands on a keyframe near the time asked for, and packets go on from there.
TEST(FlvDemuxer, seeksToTheNearestKeyframe)
{
    if (!ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("gop.flv");
    ASSERT_TRUE(runFfmpeg(
        kVideoInput + kAudioInput + QStringList{"-c:v", "flv", "-g", "5", "-c:a", "libmp3lame", "-b:a", "32k", path})
                    .has_value());
    auto demuxer = openOrFail(path);
    ASSERT_TRUE(demuxer);
    for (const double target : {1.0, 0.0, 1.6, 0.4}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(demuxer->seek(target).ok());
        std::optional<en::FlvPacket> firstVideo;
        for (int i = 0; i < 20 && !firstVideo; ++i) {
            auto packet = demuxer->next();
            ASSERT_TRUE(packet.ok() && packet->has_value());
            if ((*packet)->kind == en::FlvPacket::Kind::Video)
                firstVideo = std::move(**packet);
        }
        ASSERT_TRUE(firstVideo.has_value());
        EXPECT_TRUE(firstVideo->keyframe);
        // Keyframes are 1/3 s apart.
        EXPECT_LE(std::abs(firstVideo->time - target), 0.34);
    }
}

// Files the way they come: piped (no duration), late timestamps, cut short.
TEST(FlvDemuxer, oddFilesPlayWhatTheyHold)
{
    if (!ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    const QStringList encode{"-c:v", "flv", "-c:a", "libmp3lame", "-b:a", "32k"};

    const QString piped = dir.filePath("piped.flv");
    const auto bytes = runFfmpeg(kVideoInput + kAudioInput + encode + QStringList{"-f", "flv", "pipe:1"});
    ASSERT_TRUE(bytes.has_value());
    {
        QFile file(piped);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*bytes);
    }
    auto pipedDemuxer = openOrFail(piped);
    ASSERT_TRUE(pipedDemuxer);
    // The metadata's duration is 0 in a piped file; the last tag gives it.
    EXPECT_NEAR(pipedDemuxer->metadata().duration, 2.0, 0.15);

    const QString late = dir.filePath("late.flv");
    ASSERT_TRUE(runFfmpeg(kVideoInput + kAudioInput + encode + QStringList{"-output_ts_offset", "5", late}));
    auto lateDemuxer = openOrFail(late);
    ASSERT_TRUE(lateDemuxer);
    EXPECT_NEAR(lateDemuxer->startTime(), 5.0, 0.1);
    const auto latePackets = allPackets(*lateDemuxer);
    ASSERT_FALSE(latePackets.empty());
    EXPECT_NEAR(latePackets.front().time, 5.0, 0.1);
    EXPECT_NEAR(latePackets.back().time, 7.0, 0.2);

    // Cut in the middle of a tag: every whole tag before the cut comes out, then the end.
    const QByteArray whole = readFile(piped);
    const QString cut = dir.filePath("cut.flv");
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(whole.left(whole.size() * 6 / 10 + 3));
    }
    auto wholeDemuxer = openOrFail(piped);
    auto cutDemuxer = openOrFail(cut);
    ASSERT_TRUE(wholeDemuxer && cutDemuxer);
    const auto wholePackets = allPackets(*wholeDemuxer);
    const auto cutPackets = allPackets(*cutDemuxer);
    EXPECT_GT(cutPackets.size(), wholePackets.size() / 2);
    EXPECT_LT(cutPackets.size(), wholePackets.size());
    for (std::size_t i = 0; i + 1 < cutPackets.size(); ++i)
        EXPECT_EQ(cutPackets[i].data, wholePackets[i].data) << "packet " << i;
}

// AMF0 for a handmade script tag.
void amfString(std::vector<std::uint8_t>& out, const std::string& text)
{
    out.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}
void amfNumber(std::vector<std::uint8_t>& out, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out.push_back(0);
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}
void flvTag(
    std::vector<std::uint8_t>& out, std::uint8_t type, std::uint32_t time, const std::vector<std::uint8_t>& body)
{
    const auto size = static_cast<std::uint32_t>(body.size());
    const std::uint8_t header[11] = {type, std::uint8_t(size >> 16), std::uint8_t(size >> 8), std::uint8_t(size),
        std::uint8_t(time >> 16), std::uint8_t(time >> 8), std::uint8_t(time), std::uint8_t(time >> 24), 0, 0, 0};
    out.insert(out.end(), header, header + 11);
    out.insert(out.end(), body.begin(), body.end());
    const std::uint32_t previous = size + 11;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(previous >> shift));
}

// onMetaData with members of every type, and a cue point among the audio tags.
TEST(FlvDemuxer, readsTheMetadataObjectAndHandsOutCuePoints)
{
    if (!ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    const QString source = dir.filePath("tone.flv");
    ASSERT_TRUE(runFfmpeg(kAudioInput + QStringList{"-c:a", "libmp3lame", "-b:a", "32k", source}));
    const std::vector<FlvTag> tags = readFlvTags(readFile(source));

    std::vector<std::uint8_t> file{'F', 'L', 'V', 1, 4, 0, 0, 0, 9, 0, 0, 0, 0};
    std::vector<std::uint8_t> meta{2};
    amfString(meta, "onMetaData");
    meta.insert(meta.end(), {8, 0, 0, 0, 3});
    amfString(meta, "duration");
    amfNumber(meta, 2.0);
    amfString(meta, "title");
    meta.push_back(2);
    amfString(meta, "a tone");
    amfString(meta, "stereo");
    meta.insert(meta.end(), {1, 0});
    amfString(meta, "");
    meta.push_back(9);
    flvTag(file, 18, 0, meta);
    std::vector<std::uint8_t> cue{2};
    amfString(cue, "onCuePoint");
    cue.push_back(3);
    amfString(cue, "name");
    cue.push_back(2);
    amfString(cue, "middle");
    amfString(cue, "time");
    amfNumber(cue, 1.0);
    amfString(cue, "");
    cue.push_back(9);
    bool cueWritten = false;
    for (const FlvTag& tag : tags) {
        if (tag.type != 8)
            continue;
        if (!cueWritten && tag.timestamp >= 1000) {
            flvTag(file, 18, 1000, cue);
            cueWritten = true;
        }
        flvTag(file, 8, tag.timestamp, tag.data);
    }
    ASSERT_TRUE(cueWritten);

    auto demuxer = en::FlvDemuxer::openBytes(file);
    ASSERT_TRUE(demuxer.ok()) << demuxer.error().describe();
    const auto& metadata = (*demuxer)->metadata();
    ASSERT_TRUE(metadata.onMetaData.has_value());
    EXPECT_EQ(metadata.duration, 2.0);
    ASSERT_NE(metadata.onMetaData->member("title"), nullptr);
    EXPECT_EQ(metadata.onMetaData->member("title")->text, "a tone");
    ASSERT_NE(metadata.onMetaData->member("stereo"), nullptr);
    EXPECT_EQ(metadata.onMetaData->member("stereo")->kind, en::AmfValue::Kind::Boolean);

    const auto packets = allPackets(**demuxer);
    const auto script = std::find_if(packets.begin(), packets.end(),
        [](const en::FlvPacket& packet) { return packet.kind == en::FlvPacket::Kind::Script; });
    ASSERT_NE(script, packets.end());
    EXPECT_NEAR(script->time, 1.0, 0.001);
    auto parsed = en::readAmfScriptData(script->data);
    ASSERT_TRUE(parsed.ok()) << parsed.error().describe();
    EXPECT_EQ(parsed->name, "onCuePoint");
    EXPECT_EQ(parsed->value.numberOr("time", -1), 1.0);
}

// Bytes that are no FLV, or an FLV header and nothing else, fail or end cleanly.
TEST(FlvDemuxer, refusesWhatIsNoFlv)
{
    const std::vector<std::vector<std::uint8_t>> inputs{
        {}, {'F', 'L'}, {'F', 'W', 'S', 8, 0, 0, 0, 0}, std::vector<std::uint8_t>(64, 0xff)};
    for (const auto& input : inputs)
        EXPECT_FALSE(en::FlvDemuxer::openBytes(input).ok());
    const std::vector<std::uint8_t> headerOnly{'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0};
    auto demuxer = en::FlvDemuxer::openBytes(headerOnly);
    if (demuxer.ok()) {
        auto packet = (*demuxer)->next();
        ASSERT_TRUE(packet.ok());
        EXPECT_FALSE(packet->has_value());
    }
}

// The shared sample FLVs, when they are there: every one opens and its packets decode.
TEST(FlvDemuxer, sharedMediaDemuxAndDecode)
{
    if (!ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    const char* files[]
        = {"ffmpeg/ffmpeg_audio_only_mp3_10s.flv", "ffmpeg/ffmpeg_flashsv2_nellymoser_160x120_10fps_5s.flv",
            "ffmpeg/ffmpeg_flashsv_adpcm_160x120_10fps_5s.flv", "ffmpeg/ffmpeg_flv1_mp3_320x240_25fps_10s.flv",
            "ffmpeg/ffmpeg_flv1_pcm_s16le_176x144_15fps_5s.flv", "ffmpeg/ffmpeg_flv1_piped_no_duration_10s.flv",
            "ffmpeg/ffmpeg_flv1_speex_176x144_15fps_5s.flv", "ffmpeg/ffmpeg_h264_aac_320x240_25fps_10s.flv",
            "flvtools/flvmeta_updated_from_piped.flv", "flvtools/gst_flvmux_h264_mp3_320x240_25fps_5s.flv",
            "flvtools/gst_flvmux_streamable_speex_audio_only_5s.flv", "flvtools/yamdi_keyframes_flv1_mp3.flv"};
    int found = 0;
    for (const char* name : files) {
        const QString path = velumo::test::mediaFile(name);
        if (!QFileInfo::exists(path))
            continue;
        ++found;
        SCOPED_TRACE(name);
        auto demuxer = openOrFail(path);
        ASSERT_TRUE(demuxer);
        EXPECT_GT(demuxer->metadata().duration, 1.0);
        const auto packets = allPackets(*demuxer);
        ASSERT_FALSE(packets.empty());
        if (demuxer->audio())
            compareAudio(path, *demuxer, packets);
        if (demuxer->video())
            compareVideo(path, *demuxer, packets);
    }
    if (found == 0)
        GTEST_SKIP() << "the shared sample media are not there";
}

} // namespace

namespace {

// Every input of the fuzz corpus (the seeds and what once failed) opens and reads to its end,
// or fails, without harm.
TEST(FlvDemuxer, fuzzCorpusReadsCleanly)
{
    const QDir corpus(QStringLiteral(VELUMO_SOURCE_DIR "/tests/fuzz/corpus/flv"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readFile(corpus.filePath(name));
        auto demuxer = en::FlvDemuxer::openBytes(
            velumo::Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
        if (!demuxer.ok())
            continue;
        for (int i = 0; i < 10000; ++i) {
            auto packet = (*demuxer)->next();
            if (!packet.ok() || !packet->has_value())
                break;
        }
        // Seeking may fail on such a file; it must not do harm.
        (void)(*demuxer)->seek(0);
    }
}

} // namespace
