// FLV demuxing: the input is a whole file. Its packets are read to the end, script data is
// parsed, and the decoders of its tracks are fed; then one seek and a few more packets.
#include "engine/codec/FlvDemuxer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velumo::engine;
    auto demuxer = FlvDemuxer::openBytes(velumo::Bytes(data, size));
    if (!demuxer.ok())
        return 0;
    FlvDemuxer& flv = **demuxer;
    std::unique_ptr<AudioCodecDecoder> audio;
    std::unique_ptr<VideoCodecDecoder> video;
    if (flv.audio()) {
        if (auto opened = AudioCodecDecoder::open(*flv.audio()); opened.ok())
            audio = std::move(opened).value();
    }
    if (flv.video()) {
        if (auto opened = VideoCodecDecoder::open(*flv.video()); opened.ok())
            video = std::move(opened).value();
    }
    std::vector<std::int16_t> samples;
    const auto readSome = [&](int limit) {
        for (int count = 0; count < limit; ++count) {
            auto packet = flv.next();
            if (!packet.ok() || !packet->has_value())
                return;
            const FlvPacket& p = **packet;
            if (p.kind == FlvPacket::Kind::Script) {
                auto script = readAmfScriptData(p.data);
                (void)script;
            } else if (p.kind == FlvPacket::Kind::Audio && audio) {
                samples.clear();
                (void)audio->decode(p.data, samples);
            } else if (p.kind == FlvPacket::Kind::Video && video) {
                auto pictures = video->decode(p.data, p.keyframe);
                (void)pictures;
            }
        }
    };
    readSome(512);
    (void)flv.seek(flv.metadata().duration / 2);
    readSome(16);
    return 0;
}
