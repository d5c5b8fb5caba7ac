#include "engine/codec/FlvDemuxer.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace velumo::engine {

namespace {

// Script data tags larger than this are not read for metadata.
constexpr std::uint32_t MaxScriptTag = 16u << 20;
// The tags at the start of a file searched for onMetaData.
constexpr int MetadataTagsScanned = 8;
constexpr int IoBufferSize = 32768;

// Where the demuxer reads its bytes: a file or a copy in memory, with positions that may be
// sought freely.
class Source {
public:
    virtual ~Source() = default;
    // Reads up to `size` bytes at `position`; 0 at the end, negative on failure.
    virtual std::int64_t readAt(std::uint64_t position, std::uint8_t* into, std::size_t size) = 0;
    virtual std::uint64_t size() const = 0;
};

class MemorySource final : public Source {
public:
    explicit MemorySource(Bytes data)
        : m_data(data.begin(), data.end())
    {
    }
    std::int64_t readAt(std::uint64_t position, std::uint8_t* into, std::size_t size) override
    {
        if (size == 0 || position >= m_data.size())
            return 0;
        const std::size_t count = std::min<std::size_t>(size, m_data.size() - position);
        std::memcpy(into, m_data.data() + position, count);
        return static_cast<std::int64_t>(count);
    }
    std::uint64_t size() const override { return m_data.size(); }

private:
    std::vector<std::uint8_t> m_data;
};

class FileSource final : public Source {
public:
    static std::unique_ptr<FileSource> open(const std::string& path)
    {
        // Regular files only, opened without waiting: a FIFO or a device under a video's name
        // would block the open or never end.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        struct stat info { };
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return nullptr;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        std::FILE* file = ::fdopen(fd, "rb");
        if (!file) {
            ::close(fd);
            return nullptr;
        }
        auto source = std::unique_ptr<FileSource>(new FileSource(file));
        if (std::fseek(file, 0, SEEK_END) == 0) {
            const long end = std::ftell(file);
            source->m_size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
        }
        return source;
    }
    ~FileSource() override { std::fclose(m_file); }
    std::int64_t readAt(std::uint64_t position, std::uint8_t* into, std::size_t size) override
    {
        if (size == 0)
            return 0;
        if (position > static_cast<std::uint64_t>(std::numeric_limits<long>::max()))
            return -1;
        if (std::fseek(m_file, static_cast<long>(position), SEEK_SET) != 0)
            return -1;
        const std::size_t count = std::fread(into, 1, size, m_file);
        if (count == 0 && std::ferror(m_file))
            return -1;
        return static_cast<std::int64_t>(count);
    }
    std::uint64_t size() const override { return m_size; }

private:
    explicit FileSource(std::FILE* file)
        : m_file(file)
    {
    }
    std::FILE* m_file;
    std::uint64_t m_size = 0;
};

std::uint32_t bigEndian(const std::uint8_t* bytes, int count)
{
    std::uint32_t value = 0;
    for (int index = 0; index < count; ++index)
        value = value << 8 | bytes[index];
    return value;
}

bool readExactly(Source& source, std::uint64_t position, std::uint8_t* into, std::size_t size)
{
    return source.readAt(position, into, size) == static_cast<std::int64_t>(size);
}

// FLV header and the first tags: the onMetaData script object, read with our own reader so
// the script sees every member with its type.
std::optional<AmfValue> scanOnMetaData(Source& source)
{
    std::uint8_t header[9];
    if (!readExactly(source, 0, header, sizeof header) || std::memcmp(header, "FLV", 3) != 0)
        return std::nullopt;
    // DataOffset, then PreviousTagSize0.
    std::uint64_t position = std::uint64_t(bigEndian(header + 5, 4)) + 4;
    for (int tag = 0; tag < MetadataTagsScanned; ++tag) {
        std::uint8_t tagHeader[11];
        if (!readExactly(source, position, tagHeader, sizeof tagHeader))
            return std::nullopt;
        const std::uint8_t type = tagHeader[0] & 0x1f;
        const std::uint32_t size = bigEndian(tagHeader + 1, 3);
        const std::uint64_t body = position + sizeof tagHeader;
        position = body + size + 4;
        if (type != 18 || size > MaxScriptTag)
            continue;
        std::vector<std::uint8_t> bytes(size);
        if (!readExactly(source, body, bytes.data(), bytes.size()))
            return std::nullopt;
        auto script = readAmfScriptData(bytes);
        if (script && script->name == "onMetaData")
            return std::move(script->value);
    }
    return std::nullopt;
}

// A file without a duration (written to a pipe): the timestamp of its last tag, found through
// the PreviousTagSize at the end of the file. Empty when the end is not a whole tag.
std::optional<double> lastTagTime(Source& source)
{
    const std::uint64_t size = source.size();
    std::uint8_t trailer[4];
    if (size < 13 + 15 || !readExactly(source, size - 4, trailer, sizeof trailer))
        return std::nullopt;
    const std::uint32_t tagSize = bigEndian(trailer, 4);
    if (tagSize < 11 || tagSize > size - 4 - 13)
        return std::nullopt;
    std::uint8_t header[11];
    if (!readExactly(source, size - 4 - tagSize, header, sizeof header))
        return std::nullopt;
    const std::uint8_t type = header[0] & 0x1f;
    if ((type != 8 && type != 9 && type != 18) || bigEndian(header + 1, 3) + 11 != tagSize)
        return std::nullopt;
    const std::uint32_t stamp = bigEndian(header + 4, 3) | std::uint32_t(header[7]) << 24;
    return stamp / 1000.0;
}

struct FormatFree {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct IoFree {
    void operator()(AVIOContext* io) const
    {
        if (io)
            av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

std::optional<SoundCodec> soundCodec(AVCodecID id)
{
    switch (id) {
    case AV_CODEC_ID_PCM_U8:
    case AV_CODEC_ID_PCM_S16LE:
        return SoundCodec::PcmLittleEndian;
    case AV_CODEC_ID_ADPCM_SWF:
        return SoundCodec::Adpcm;
    case AV_CODEC_ID_MP3:
        return SoundCodec::Mp3;
    case AV_CODEC_ID_NELLYMOSER:
        return SoundCodec::Nellymoser;
    case AV_CODEC_ID_AAC:
        return SoundCodec::Aac;
    case AV_CODEC_ID_SPEEX:
        return SoundCodec::Speex;
    default:
        return std::nullopt;
    }
}

std::optional<VideoCodec> videoCodec(AVCodecID id)
{
    switch (id) {
    case AV_CODEC_ID_FLV1:
        return VideoCodec::SorensonH263;
    case AV_CODEC_ID_FLASHSV:
        return VideoCodec::ScreenVideo;
    case AV_CODEC_ID_VP6F:
        return VideoCodec::Vp6;
    case AV_CODEC_ID_VP6A:
        return VideoCodec::Vp6Alpha;
    case AV_CODEC_ID_FLASHSV2:
        return VideoCodec::ScreenVideo2;
    case AV_CODEC_ID_H264:
        return VideoCodec::H264;
    default:
        return std::nullopt;
    }
}

Bytes extradataOf(const AVCodecParameters& parameters)
{
    if (!parameters.extradata || parameters.extradata_size <= 0)
        return {};
    return Bytes(parameters.extradata, static_cast<std::size_t>(parameters.extradata_size));
}

} // namespace

struct FlvDemuxer::State {
    std::unique_ptr<Source> source;
    std::uint64_t position = 0; // of the next read
    std::uint64_t furthest = 0; // the furthest byte read so far
    std::unique_ptr<AVIOContext, IoFree> io;
    std::unique_ptr<AVFormatContext, FormatFree> format;
    std::unique_ptr<AVPacket, PacketFree> packet;
    FlvMetadata metadata;
    std::optional<AudioCodecParams> audio;
    std::optional<VideoCodecParams> video;
    // What the tracks' extradata point into.
    std::vector<std::uint8_t> audioExtradata;
    std::vector<std::uint8_t> videoExtradata;
    int audioStream = -1;
    int videoStream = -1;
    double startTime = 0;

    static int readPacket(void* opaque, std::uint8_t* into, int size)
    {
        auto& state = *static_cast<State*>(opaque);
        const std::int64_t count = state.source->readAt(state.position, into, static_cast<std::size_t>(size));
        if (count < 0)
            return AVERROR(EIO);
        if (count == 0)
            return AVERROR_EOF;
        state.position += static_cast<std::uint64_t>(count);
        state.furthest = std::max(state.furthest, state.position);
        return static_cast<int>(count);
    }

    static std::int64_t seekTo(void* opaque, std::int64_t offset, int whence)
    {
        auto& state = *static_cast<State*>(opaque);
        const auto size = static_cast<std::int64_t>(state.source->size());
        std::int64_t target = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = static_cast<std::int64_t>(state.position) + offset;
            break;
        case SEEK_END:
            target = size + offset;
            break;
        default:
            return -1;
        }
        if (target < 0)
            return -1;
        state.position = static_cast<std::uint64_t>(target);
        return target;
    }

    double seconds(std::int64_t timestamp, int stream) const
    {
        const AVRational base = format->streams[stream]->time_base;
        return static_cast<double>(timestamp) * base.num / base.den;
    }

    // The tracks the probe found, with what their decoders need.
    void takeTracks()
    {
        for (unsigned index = 0; index < format->nb_streams; ++index) {
            const AVCodecParameters& parameters = *format->streams[index]->codecpar;
            if (parameters.codec_type == AVMEDIA_TYPE_AUDIO && audioStream < 0) {
                const auto codec = soundCodec(parameters.codec_id);
                if (!codec)
                    continue;
                AudioCodecParams params;
                params.format.codec = *codec;
                params.format.sampleRate = parameters.sample_rate > 0 ? parameters.sample_rate : 44100;
                params.format.stereo = parameters.ch_layout.nb_channels > 1;
                params.format.sixteenBit = parameters.codec_id != AV_CODEC_ID_PCM_U8;
                const Bytes extra = extradataOf(parameters);
                audioExtradata.assign(extra.begin(), extra.end());
                audio = std::move(params);
                audioStream = static_cast<int>(index);
            } else if (parameters.codec_type == AVMEDIA_TYPE_VIDEO && videoStream < 0) {
                const auto codec = videoCodec(parameters.codec_id);
                if (!codec)
                    continue;
                VideoCodecParams params;
                params.codec = *codec;
                params.width = parameters.width;
                params.height = parameters.height;
                const Bytes extra = extradataOf(parameters);
                videoExtradata.assign(extra.begin(), extra.end());
                video = std::move(params);
                videoStream = static_cast<int>(index);
            }
        }
        if (audio)
            audio->extradata = audioExtradata;
        if (video)
            video->extradata = videoExtradata;
    }

    void fillMetadata()
    {
        metadata.onMetaData = scanOnMetaData(*source);
        if (metadata.onMetaData) {
            const AmfValue& object = *metadata.onMetaData;
            metadata.duration = std::max(0.0, object.numberOr("duration", 0));
            metadata.width = static_cast<int>(std::max(0.0, object.numberOr("width", 0)));
            metadata.height = static_cast<int>(std::max(0.0, object.numberOr("height", 0)));
            metadata.frameRate = std::max(0.0, object.numberOr("framerate", 0));
        }
        // A file without a duration in its metadata: its last tag's time, else what the codec
        // library makes of the streams.
        if (!(metadata.duration > 0)) {
            if (const auto last = lastTagTime(*source))
                metadata.duration = *last;
        }
        if (!(metadata.duration > 0) && format->duration != AV_NOPTS_VALUE && format->duration > 0)
            metadata.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
        if (videoStream >= 0) {
            const AVStream& stream = *format->streams[videoStream];
            if (metadata.width <= 0 || metadata.height <= 0) {
                metadata.width = stream.codecpar->width;
                metadata.height = stream.codecpar->height;
            }
            if (!(metadata.frameRate > 0) && stream.avg_frame_rate.den > 0 && stream.avg_frame_rate.num > 0)
                metadata.frameRate = av_q2d(stream.avg_frame_rate);
        }
        // The first sound or picture; script data (cue points) does not move the start.
        std::optional<double> first;
        for (const int index : {audioStream, videoStream}) {
            if (index < 0)
                continue;
            const AVStream& stream = *format->streams[index];
            if (stream.start_time != AV_NOPTS_VALUE) {
                const double start = seconds(stream.start_time, index);
                first = first ? std::min(*first, start) : start;
            }
        }
        startTime = first.value_or(0);
    }
};

FlvDemuxer::FlvDemuxer(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

FlvDemuxer::~FlvDemuxer() = default;

Result<std::unique_ptr<FlvDemuxer>> FlvDemuxer::openFile(const std::string& path)
{
    auto source = FileSource::open(path);
    if (!source)
        return makeError(ErrorKind::NotFound, "cannot open " + path);
    auto state = std::make_unique<State>();
    state->source = std::move(source);
    return open(std::move(state));
}

Result<std::unique_ptr<FlvDemuxer>> FlvDemuxer::openBytes(Bytes file)
{
    auto state = std::make_unique<State>();
    state->source = std::make_unique<MemorySource>(file);
    return open(std::move(state));
}

Result<std::unique_ptr<FlvDemuxer>> FlvDemuxer::open(std::unique_ptr<State> state)
{
    std::uint8_t signature[3] = {};
    if (!readExactly(*state->source, 0, signature, sizeof signature) || std::memcmp(signature, "FLV", 3) != 0)
        return makeError(ErrorKind::Corrupt, "not an FLV file", 0);

    auto* buffer = static_cast<std::uint8_t*>(av_malloc(IoBufferSize));
    if (!buffer)
        return makeError(ErrorKind::Limit, "out of memory for reading");
    state->io.reset(
        avio_alloc_context(buffer, IoBufferSize, 0, state.get(), &State::readPacket, nullptr, &State::seekTo));
    if (!state->io) {
        av_free(buffer);
        return makeError(ErrorKind::Limit, "out of memory for reading");
    }
    AVFormatContext* format = avformat_alloc_context();
    if (!format)
        return makeError(ErrorKind::Limit, "out of memory for the demuxer");
    format->pb = state->io.get();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // The file is FLV by its signature: no other demuxer gets to guess.
    const AVInputFormat* flv = av_find_input_format("flv");
    if (const int code = avformat_open_input(&format, nullptr, flv, nullptr); code < 0)
        return makeError(ErrorKind::Corrupt, "not a readable FLV file", 0);
    state->format.reset(format);
    if (avformat_find_stream_info(format, nullptr) < 0)
        return makeError(ErrorKind::Corrupt, "FLV streams unreadable");
    state->packet.reset(av_packet_alloc());
    if (!state->packet)
        return makeError(ErrorKind::Limit, "out of memory for a packet");
    state->takeTracks();
    state->fillMetadata();
    return std::unique_ptr<FlvDemuxer>(new FlvDemuxer(std::move(state)));
}

const FlvMetadata& FlvDemuxer::metadata() const
{
    return m_state->metadata;
}
const std::optional<AudioCodecParams>& FlvDemuxer::audio() const
{
    return m_state->audio;
}
const std::optional<VideoCodecParams>& FlvDemuxer::video() const
{
    return m_state->video;
}
double FlvDemuxer::startTime() const
{
    return m_state->startTime;
}
std::uint64_t FlvDemuxer::bytesTotal() const
{
    return m_state->source->size();
}
std::uint64_t FlvDemuxer::bytesRead() const
{
    return std::min(m_state->furthest, m_state->source->size());
}

Result<std::optional<FlvPacket>> FlvDemuxer::next()
{
    State& state = *m_state;
    AVPacket* packet = state.packet.get();
    for (;;) {
        av_packet_unref(packet);
        const int code = av_read_frame(state.format.get(), packet);
        // The end, or a file cut short: what was whole has been handed out.
        if (code == AVERROR_EOF || code == AVERROR(EIO))
            return std::optional<FlvPacket>();
        if (code < 0)
            return makeError(ErrorKind::Corrupt, "FLV tag unreadable");
        const int index = packet->stream_index;
        if (index < 0 || static_cast<unsigned>(index) >= state.format->nb_streams)
            continue;
        const AVMediaType type = state.format->streams[index]->codecpar->codec_type;
        FlvPacket out;
        if (index == state.audioStream)
            out.kind = FlvPacket::Kind::Audio;
        else if (index == state.videoStream)
            out.kind = FlvPacket::Kind::Video;
        else if (type == AVMEDIA_TYPE_DATA || type == AVMEDIA_TYPE_SUBTITLE)
            out.kind = FlvPacket::Kind::Script;
        else
            continue;
        const std::int64_t stamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        out.time = stamp != AV_NOPTS_VALUE ? state.seconds(stamp, index) : 0;
        out.keyframe = (packet->flags & AV_PKT_FLAG_KEY) != 0;
        if (packet->data && packet->size > 0)
            out.data.assign(packet->data, packet->data + packet->size);
        return std::optional<FlvPacket>(std::move(out));
    }
}

Status FlvDemuxer::seek(double seconds)
{
    State& state = *m_state;
    if (!std::isfinite(seconds))
        return makeError(ErrorKind::Corrupt, "seek to a time that is no number");
    const double clamped = std::clamp(seconds, -1e9, 1e9);
    const auto target = static_cast<std::int64_t>(clamped * AV_TIME_BASE);
    // Any keyframe will do; the codec library picks the one nearest the target.
    int code = avformat_seek_file(state.format.get(), -1, std::numeric_limits<std::int64_t>::min(), target,
        std::numeric_limits<std::int64_t>::max(), 0);
    if (code < 0)
        code = av_seek_frame(state.format.get(), -1, target, AVSEEK_FLAG_BACKWARD);
    if (code < 0)
        return makeError(ErrorKind::Unsupported, "the file cannot be sought");
    return {};
}

} // namespace velumo::engine
