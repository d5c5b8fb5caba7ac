#include "engine/video/CodecVideoDecoder.h"

#include "engine/codec/CodecDecoders.h"
#include "engine/video/VideoKeyframes.h"

#include <vector>

namespace velumo::engine {

namespace {

class CodecVideoStream final : public VideoStreamDecoder {
public:
    explicit CodecVideoStream(const VideoStreamInfo& info)
        : m_info(info)
    {
    }

    Result<QImage> decode(const VideoPacket& packet) override
    {
        Bytes data = packet.data;
        if (m_info.codec == VideoCodec::H264) {
            // AVCVIDEOPACKET: packet type, composition time, then the configuration or NAL units.
            if (data.size() < 4)
                return makeError(ErrorKind::NeedMoreData, "H.264 packet shorter than its header");
            const std::uint8_t type = data[0];
            data = data.subspan(4);
            if (type == 0) {
                m_configuration.assign(data.begin(), data.end());
                m_decoder.reset();
                return m_picture;
            }
            if (type == 2) {
                VELUMO_TRY(ensureOpen());
                VELUMO_TRY_ASSIGN(auto images, m_decoder->drain());
                keepNewest(images);
                return m_picture;
            }
            if (type != 1)
                return makeError(ErrorKind::Corrupt, "unknown H.264 packet type");
        }
        VELUMO_TRY(ensureOpen());
        VELUMO_TRY_ASSIGN(auto images, m_decoder->decode(data, isVideoKeyframe(m_info.codec, packet.data)));
        keepNewest(images);
        return m_picture;
    }

    void reset() override
    {
        if (m_decoder)
            m_decoder->flush();
        m_picture = QImage();
    }

private:
    Status ensureOpen()
    {
        if (m_decoder)
            return {};
        VideoCodecParams params;
        params.codec = m_info.codec;
        params.width = m_info.width;
        params.height = m_info.height;
        params.extradata = m_configuration;
        params.skipLoopFilter = m_info.deblocking == 1;
        params.deblockSorenson = m_info.deblocking >= 2;
        VELUMO_TRY_ASSIGN(m_decoder, VideoCodecDecoder::open(params));
        return {};
    }

    void keepNewest(std::vector<QImage>& images)
    {
        if (images.empty())
            return;
        QImage picture = std::move(images.back());
        const int width = m_info.width;
        const int height = m_info.height;
        if (width > 0 && height > 0 && width <= picture.width() && height <= picture.height()
            && (width < picture.width() || height < picture.height()))
            picture = picture.copy(0, 0, width, height);
        m_picture = std::move(picture);
    }

    VideoStreamInfo m_info;
    std::vector<std::uint8_t> m_configuration; // H.264's AVCDecoderConfigurationRecord
    std::unique_ptr<VideoCodecDecoder> m_decoder;
    QImage m_picture;
};

} // namespace

std::unique_ptr<VideoStreamDecoder> CodecVideoDecoder::open(const VideoStreamInfo& info)
{
    switch (info.codec) {
    case VideoCodec::SorensonH263:
    case VideoCodec::ScreenVideo:
    case VideoCodec::Vp6:
    case VideoCodec::Vp6Alpha:
    case VideoCodec::ScreenVideo2:
    case VideoCodec::H264:
        return std::make_unique<CodecVideoStream>(info);
    }
    return nullptr;
}

bool CodecVideoDecoder::isKeyframe(const VideoStreamInfo& info, const VideoPacket& packet) const
{
    return isVideoKeyframe(info.codec, packet.data);
}

} // namespace velumo::engine
