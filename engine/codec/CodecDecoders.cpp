#include "engine/codec/CodecDecoders.h"

#include "engine/codec/H263Deblocking.h"
#include "engine/codec/YuvPicture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <mutex>
#include <string>

namespace velumo::engine {

namespace {

// A decoder's picture or sample count beyond which we refuse it instead of allocating.
constexpr int MaxPictureSide = 8192;

struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ParserFree {
    void operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }
};
struct ResamplerFree {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
struct ScalerFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

std::string avErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

Error codecError(int code, const char* what)
{
    const ErrorKind kind = code == AVERROR(ENOMEM) ? ErrorKind::Limit
        : code == AVERROR_PATCHWELCOME             ? ErrorKind::Unsupported
                                                   : ErrorKind::Corrupt;
    return makeError(kind, std::string(what) + ": " + avErrorText(code));
}

AVCodecID audioCodecId(const SoundFormat& format)
{
    switch (format.codec) {
    case SoundCodec::PcmNativeEndian:
    case SoundCodec::PcmLittleEndian:
        return format.sixteenBit ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_PCM_U8;
    case SoundCodec::Adpcm:
        return AV_CODEC_ID_ADPCM_SWF;
    case SoundCodec::Mp3:
        return AV_CODEC_ID_MP3;
    case SoundCodec::Nellymoser16k:
    case SoundCodec::Nellymoser8k:
    case SoundCodec::Nellymoser:
        return AV_CODEC_ID_NELLYMOSER;
    case SoundCodec::Aac:
        return AV_CODEC_ID_AAC;
    case SoundCodec::Speex:
        return AV_CODEC_ID_SPEEX;
    }
    return AV_CODEC_ID_NONE;
}

// The rate and channels the codec decodes at; Nellymoser's fixed-rate codes and Speex carry
// their own, whatever the rate bits say.
void codedRateAndChannels(const SoundFormat& format, int& rate, int& channels)
{
    rate = format.sampleRate;
    channels = format.channels();
    switch (format.codec) {
    case SoundCodec::Nellymoser16k:
        rate = 16000;
        channels = 1;
        break;
    case SoundCodec::Nellymoser8k:
        rate = 8000;
        channels = 1;
        break;
    case SoundCodec::Nellymoser:
        channels = 1;
        break;
    case SoundCodec::Speex:
        rate = 16000;
        channels = 1;
        break;
    default:
        break;
    }
}

Result<PacketPtr> paddedPacket(Bytes data)
{
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        return makeError(ErrorKind::Limit, "out of memory for a packet");
    if (data.size() > static_cast<std::size_t>(INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE))
        return makeError(ErrorKind::Limit, "packet too large");
    if (const int code = av_new_packet(packet.get(), static_cast<int>(data.size())); code < 0)
        return codecError(code, "packet");
    if (!data.empty())
        std::memcpy(packet->data, data.data(), data.size());
    return packet;
}

Result<CodecContextPtr> openContext(
    AVCodecID id, Bytes extradata, void (*configure)(AVCodecContext&, void*), void* configureArgument)
{
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec)
        return makeError(ErrorKind::Unsupported, std::string("no decoder for ") + avcodec_get_name(id));
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context)
        return makeError(ErrorKind::Limit, "out of memory for a decoder");
    if (!extradata.empty()) {
        if (extradata.size() > (1u << 20))
            return makeError(ErrorKind::Limit, "codec configuration too large");
        context->extradata = static_cast<std::uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!context->extradata)
            return makeError(ErrorKind::Limit, "out of memory for the codec configuration");
        std::memcpy(context->extradata, extradata.data(), extradata.size());
        context->extradata_size = static_cast<int>(extradata.size());
    }
    // One thread: pictures come out packet by packet, in the same order on every machine.
    context->thread_count = 1;
    // A picture larger than the biggest bitmap a movie may hold is refused before it is made:
    // a few bytes of header can claim a size that would take gigabytes.
    context->max_pixels = std::int64_t(MaxVideoPixels);
    configure(*context, configureArgument);
    if (const int code = avcodec_open2(context.get(), codec, nullptr); code < 0)
        return codecError(code, "opening the decoder");
    return context;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Audio

struct AudioCodecDecoder::State {
    CodecContextPtr context;
    std::unique_ptr<AVCodecParserContext, ParserFree> parser;
    std::vector<std::uint8_t> parseBuffer;
    std::unique_ptr<SwrContext, ResamplerFree> resampler;
    FramePtr frame;
    int outRate = 44100;
    int outChannels = 2;
    // The input the resampler was set up for, so a change in mid-stream sets it up anew.
    int inRate = 0;
    int inFormat = -1;
    AVChannelLayout inLayout{};

    ~State() { av_channel_layout_uninit(&inLayout); }

    Status setUpResampler(const AVFrame& decoded)
    {
        if (resampler && decoded.sample_rate == inRate && decoded.format == inFormat
            && av_channel_layout_compare(&decoded.ch_layout, &inLayout) == 0)
            return {};
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, outChannels);
        SwrContext* made = nullptr;
        const int code = swr_alloc_set_opts2(&made, &outLayout, AV_SAMPLE_FMT_S16, outRate,
            const_cast<AVChannelLayout*>(&decoded.ch_layout), static_cast<AVSampleFormat>(decoded.format),
            decoded.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        if (code < 0)
            return codecError(code, "resampler");
        resampler.reset(made);
        if (const int initCode = swr_init(made); initCode < 0)
            return codecError(initCode, "resampler");
        inRate = decoded.sample_rate;
        inFormat = decoded.format;
        av_channel_layout_uninit(&inLayout);
        if (const int copyCode = av_channel_layout_copy(&inLayout, &decoded.ch_layout); copyCode < 0)
            return codecError(copyCode, "resampler");
        return {};
    }

    // Resamples `decoded` (or, when null, what the resampler still holds) onto `out`.
    Status convert(const AVFrame* decoded, std::vector<std::int16_t>& out)
    {
        if (!resampler)
            return {};
        const int inSamples = decoded ? decoded->nb_samples : 0;
        const int room = swr_get_out_samples(resampler.get(), inSamples);
        if (room < 0)
            return codecError(room, "resampler");
        if (room == 0)
            return {};
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(room) * static_cast<std::size_t>(outChannels));
        std::uint8_t* target = reinterpret_cast<std::uint8_t*>(out.data() + start);
        const int made = swr_convert(resampler.get(), &target, room,
            decoded ? const_cast<const std::uint8_t**>(decoded->extended_data) : nullptr, inSamples);
        if (made < 0) {
            out.resize(start);
            return codecError(made, "resampler");
        }
        out.resize(start + static_cast<std::size_t>(made) * static_cast<std::size_t>(outChannels));
        return {};
    }

    Status receiveAll(std::vector<std::int16_t>& out)
    {
        for (;;) {
            const int code = avcodec_receive_frame(context.get(), frame.get());
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
                return {};
            if (code < 0)
                return codecError(code, "decoding sound");
            Status status = setUpResampler(*frame);
            if (status.ok())
                status = convert(frame.get(), out);
            av_frame_unref(frame.get());
            VELUMO_TRY(status);
        }
    }

    Status sendOne(const std::uint8_t* data, std::size_t size, std::vector<std::int16_t>& out)
    {
        VELUMO_TRY_ASSIGN(PacketPtr packet, paddedPacket(Bytes(data, size)));
        const int code = avcodec_send_packet(context.get(), packet.get());
        if (code < 0 && code != AVERROR(EAGAIN))
            return codecError(code, "decoding sound");
        return receiveAll(out);
    }
};

AudioCodecDecoder::AudioCodecDecoder(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

AudioCodecDecoder::~AudioCodecDecoder() = default;

Result<std::unique_ptr<AudioCodecDecoder>> AudioCodecDecoder::open(const AudioCodecParams& params)
{
    if (params.outRate < 1000 || params.outRate > 192000 || params.outChannels < 1 || params.outChannels > 2)
        return makeError(ErrorKind::Unsupported, "output rate or channels out of range");
    const AVCodecID id = audioCodecId(params.format);
    if (id == AV_CODEC_ID_NONE)
        return makeError(ErrorKind::Unsupported, "unknown sound format");
    struct Coded {
        int rate;
        int channels;
    } coded{};
    codedRateAndChannels(params.format, coded.rate, coded.channels);
    if (coded.rate < 1000 || coded.rate > 192000)
        return makeError(ErrorKind::Unsupported, "sample rate out of range");
    auto configure = [](AVCodecContext& context, void* argument) {
        const Coded& wanted = *static_cast<const Coded*>(argument);
        context.sample_rate = wanted.rate;
        av_channel_layout_uninit(&context.ch_layout);
        av_channel_layout_default(&context.ch_layout, wanted.channels);
    };
    VELUMO_TRY_ASSIGN(CodecContextPtr context, openContext(id, params.extradata, configure, &coded));

    auto state = std::make_unique<State>();
    state->context = std::move(context);
    state->frame.reset(av_frame_alloc());
    if (!state->frame)
        return makeError(ErrorKind::Limit, "out of memory for a frame");
    // MP3 blocks need not end on a frame boundary; the parser cuts whole frames. AAC comes as
    // raw frames, which the parser (looking for ADTS headers) would swallow.
    if (id == AV_CODEC_ID_MP3)
        state->parser.reset(av_parser_init(id));
    state->outRate = params.outRate;
    state->outChannels = params.outChannels;
    return std::unique_ptr<AudioCodecDecoder>(new AudioCodecDecoder(std::move(state)));
}

Status AudioCodecDecoder::decode(Bytes packet, std::vector<std::int16_t>& out)
{
    State& state = *m_state;
    if (!state.parser)
        return packet.empty() ? Status{} : state.sendOne(packet.data(), packet.size(), out);
    // The parser reads a little past the end of its input: it gets a copy with zeroed padding.
    state.parseBuffer.assign(packet.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::memcpy(state.parseBuffer.data(), packet.data(), packet.size());
    const std::uint8_t* data = state.parseBuffer.data();
    std::size_t left = packet.size();
    // A damaged frame is reported, but the frames after it are still decoded.
    Status firstError;
    while (left > 0) {
        std::uint8_t* frameData = nullptr;
        int frameSize = 0;
        const int chunk = static_cast<int>(std::min<std::size_t>(left, 1u << 20));
        const int used = av_parser_parse2(state.parser.get(), state.context.get(), &frameData, &frameSize, data, chunk,
            AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0)
            return codecError(used, "splitting sound frames");
        data += used;
        left -= static_cast<std::size_t>(used);
        if (frameSize > 0) {
            Status status = state.sendOne(frameData, static_cast<std::size_t>(frameSize), out);
            if (!status.ok() && firstError.ok())
                firstError = std::move(status);
        } else if (used == 0) {
            break;
        }
    }
    return firstError;
}

Status AudioCodecDecoder::drain(std::vector<std::int16_t>& out)
{
    State& state = *m_state;
    if (state.parser) {
        std::uint8_t* frameData = nullptr;
        int frameSize = 0;
        av_parser_parse2(state.parser.get(), state.context.get(), &frameData, &frameSize, nullptr, 0, AV_NOPTS_VALUE,
            AV_NOPTS_VALUE, 0);
        if (frameSize > 0)
            VELUMO_TRY(state.sendOne(frameData, static_cast<std::size_t>(frameSize), out));
    }
    const int code = avcodec_send_packet(state.context.get(), nullptr);
    if (code < 0 && code != AVERROR_EOF)
        return codecError(code, "draining sound");
    VELUMO_TRY(state.receiveAll(out));
    return state.convert(nullptr, out);
}

// ---------------------------------------------------------------------------------------------
// Video

namespace {

AVCodecID videoCodecId(VideoCodec codec)
{
    switch (codec) {
    case VideoCodec::SorensonH263:
        return AV_CODEC_ID_FLV1;
    case VideoCodec::ScreenVideo:
        return AV_CODEC_ID_FLASHSV;
    case VideoCodec::Vp6:
        return AV_CODEC_ID_VP6F;
    case VideoCodec::Vp6Alpha:
        return AV_CODEC_ID_VP6A;
    case VideoCodec::ScreenVideo2:
        return AV_CODEC_ID_FLASHSV2;
    case VideoCodec::H264:
        return AV_CODEC_ID_H264;
    }
    return AV_CODEC_ID_NONE;
}

} // namespace

struct VideoCodecDecoder::State {
    CodecContextPtr context;
    std::unique_ptr<SwsContext, ScalerFree> scaler;
    FramePtr frame;
    bool sorenson = false;
    // The quantizer of a Sorenson picture that asks for deblocking, 0 when it does not; the
    // filter runs on a copy of its planes.
    int deblockingQuantizer = 0;
    std::vector<std::uint8_t> filtered[3];

    Result<QImage> toImage(const AVFrame& decoded)
    {
        if (decoded.width <= 0 || decoded.height <= 0 || decoded.width > MaxPictureSide
            || decoded.height > MaxPictureSide)
            return makeError(ErrorKind::Limit, "picture size out of range");
        // The codecs of SWF and FLV decode into 4:2:0 studio range; those pictures are converted
        // as the reference converts them, anything else through the scaler.
        const auto format = static_cast<AVPixelFormat>(decoded.format);
        if ((format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVA420P)
            && decoded.color_range != AVCOL_RANGE_JPEG) {
            YuvPlanes planes{decoded.width, decoded.height, decoded.data[0], decoded.linesize[0], decoded.data[1],
                decoded.linesize[1], decoded.data[2], decoded.linesize[2], nullptr, 0};
            if (deblockingQuantizer > 0) {
                const int sizes[3][2]
                    = {{decoded.width, decoded.height}, {(decoded.width + 1) / 2, (decoded.height + 1) / 2},
                        {(decoded.width + 1) / 2, (decoded.height + 1) / 2}};
                const std::uint8_t** sources[3] = {&planes.luma, &planes.blue, &planes.red};
                for (int p = 0; p < 3; ++p) {
                    const int w = sizes[p][0];
                    const int h = sizes[p][1];
                    std::vector<std::uint8_t>& copy = filtered[p];
                    copy.resize(std::size_t(w) * std::size_t(h));
                    for (int y = 0; y < h; ++y)
                        std::memcpy(copy.data() + std::size_t(y) * std::size_t(w),
                            decoded.data[p] + std::ptrdiff_t(y) * decoded.linesize[p], std::size_t(w));
                    deblockH263Plane(copy.data(), w, h, w, deblockingQuantizer);
                    *sources[p] = copy.data();
                }
                planes.lumaStride = sizes[0][0];
                planes.blueStride = sizes[1][0];
                planes.redStride = sizes[2][0];
            }
            if (format == AV_PIX_FMT_YUVA420P) {
                planes.alpha = decoded.data[3];
                planes.alphaStride = decoded.linesize[3];
            }
            QImage image = yuvPictureToImage(planes);
            if (image.isNull())
                return makeError(ErrorKind::Limit, "out of memory for a picture");
            return image;
        }
        SwsContext* cached = sws_getCachedContext(scaler.release(), decoded.width, decoded.height, format,
            decoded.width, decoded.height, AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr);
        scaler.reset(cached);
        if (!cached)
            return makeError(ErrorKind::Unsupported, "no conversion from the decoded pixel format");
        // AV_PIX_FMT_RGB32 is ARGB in the machine's word order, which is QImage's ARGB32;
        // formats without alpha come out opaque, VP6 with alpha keeps it.
        QImage image(decoded.width, decoded.height, QImage::Format_ARGB32);
        if (image.isNull())
            return makeError(ErrorKind::Limit, "out of memory for a picture");
        std::uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
        sws_scale(cached, decoded.data, decoded.linesize, 0, decoded.height, planes, strides);
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        return image;
    }

    Result<std::vector<QImage>> receiveAll()
    {
        std::vector<QImage> images;
        for (;;) {
            const int code = avcodec_receive_frame(context.get(), frame.get());
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
                return images;
            if (code < 0)
                return codecError(code, "decoding video");
            auto image = toImage(*frame);
            av_frame_unref(frame.get());
            if (!image.ok())
                return image.takeError();
            images.push_back(std::move(image).value());
        }
    }
};

VideoCodecDecoder::VideoCodecDecoder(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

VideoCodecDecoder::~VideoCodecDecoder() = default;

Result<std::unique_ptr<VideoCodecDecoder>> VideoCodecDecoder::open(const VideoCodecParams& params)
{
    const AVCodecID id = videoCodecId(params.codec);
    if (id == AV_CODEC_ID_NONE)
        return makeError(ErrorKind::Unsupported, "unknown video codec");
    if (params.width < 0 || params.height < 0 || params.width > MaxPictureSide || params.height > MaxPictureSide)
        return makeError(ErrorKind::Limit, "video size out of range");
    auto configure = [](AVCodecContext& context, void* argument) {
        const VideoCodecParams& wanted = *static_cast<const VideoCodecParams*>(argument);
        context.width = wanted.width;
        context.height = wanted.height;
        if (wanted.skipLoopFilter)
            context.skip_loop_filter = AVDISCARD_ALL;
        // The reference's H.263 pictures are those of a floating-point inverse DCT; the integer
        // ones differ by a level at sharp edges.
        context.idct_algo = FF_IDCT_FAAN;
    };
    VELUMO_TRY_ASSIGN(
        CodecContextPtr context, openContext(id, params.extradata, configure, const_cast<VideoCodecParams*>(&params)));
    auto state = std::make_unique<State>();
    state->context = std::move(context);
    state->sorenson = params.codec == VideoCodec::SorensonH263 && params.deblockSorenson;
    state->frame.reset(av_frame_alloc());
    if (!state->frame)
        return makeError(ErrorKind::Limit, "out of memory for a frame");
    return std::unique_ptr<VideoCodecDecoder>(new VideoCodecDecoder(std::move(state)));
}

Result<std::vector<QImage>> VideoCodecDecoder::decode(Bytes packet, bool keyframe)
{
    if (packet.empty())
        return std::vector<QImage>{};
    VELUMO_TRY_ASSIGN(PacketPtr coded, paddedPacket(packet));
    if (keyframe)
        coded->flags |= AV_PKT_FLAG_KEY;
    if (m_state->sorenson)
        m_state->deblockingQuantizer = sorensonDeblockingQuantizer(packet).value_or(0);
    const int code = avcodec_send_packet(m_state->context.get(), coded.get());
    if (code < 0 && code != AVERROR(EAGAIN))
        return codecError(code, "decoding video");
    return m_state->receiveAll();
}

Result<std::vector<QImage>> VideoCodecDecoder::drain()
{
    const int code = avcodec_send_packet(m_state->context.get(), nullptr);
    if (code < 0 && code != AVERROR_EOF)
        return codecError(code, "draining video");
    auto images = m_state->receiveAll();
    // A drained decoder takes packets again after a flush, so the stream can go on after a jump.
    avcodec_flush_buffers(m_state->context.get());
    return images;
}

void VideoCodecDecoder::flush()
{
    avcodec_flush_buffers(m_state->context.get());
}

} // namespace velumo::engine
