#pragma once

#include "common/ByteReader.h"
#include "common/Result.h"
#include "engine/audio/SoundFormat.h"
#include "engine/video/VideoFormat.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace velumo::engine {

// The codec library's decoders behind our own types: nothing of it shows outside CodecDecoders.cpp.

// Pixels of one decoded video picture at most (4096 x 4096).
inline constexpr std::size_t MaxVideoPixels = std::size_t(4096) * 4096;

// What an audio decoder is opened with and what it hands back.
struct AudioCodecParams {
    SoundFormat format; // codec, coded rate and channels
    Bytes extradata; // AAC: the AudioSpecificConfig; otherwise empty
    int outRate = 44100; // the samples come out resampled to this rate...
    int outChannels = 2; // ...and this many interleaved channels
};

// Decodes one audio stream packet by packet into interleaved signed 16-bit samples.
class AudioCodecDecoder {
public:
    static Result<std::unique_ptr<AudioCodecDecoder>> open(const AudioCodecParams& params);
    ~AudioCodecDecoder();
    AudioCodecDecoder(const AudioCodecDecoder&) = delete;
    AudioCodecDecoder& operator=(const AudioCodecDecoder&) = delete;

    // Decodes `packet` (frames may be split or joined: a parser cuts them where the codec has
    // one) and appends what comes out to `out`.
    Status decode(Bytes packet, std::vector<std::int16_t>& out);
    // End of stream: appends what the decoder and the resampler still hold.
    Status drain(std::vector<std::int16_t>& out);

private:
    struct State;
    explicit AudioCodecDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// What a video decoder is opened with.
struct VideoCodecParams {
    VideoCodec codec = VideoCodec::SorensonH263;
    int width = 0; // coded size when the stream does not carry it
    int height = 0;
    Bytes extradata; // H.264: the AVCDecoderConfigurationRecord
    bool skipLoopFilter = false; // the stream's deblocking filter turned off
    // Sorenson H.263: the deblocking filter runs over the pictures whose header asks for it.
    // FIXME: the reference filters those pictures whenever their header asks; ours is close to
    // its filter but not equal, so it runs only where the stream turns deblocking on itself.
    bool deblockSorenson = false;
};

// Decodes one video stream into premultiplied ARGB32 pictures. Packets are given as the codec
// library expects them: for VP6 with alpha, the 24-bit offset to the alpha data first.
class VideoCodecDecoder {
public:
    static Result<std::unique_ptr<VideoCodecDecoder>> open(const VideoCodecParams& params);
    ~VideoCodecDecoder();
    VideoCodecDecoder(const VideoCodecDecoder&) = delete;
    VideoCodecDecoder& operator=(const VideoCodecDecoder&) = delete;

    // Sends `packet` and returns every picture that came out of it, in display order.
    // `keyframe` marks a packet that stands alone (screen video 2 keeps it to prime later ones).
    Result<std::vector<QImage>> decode(Bytes packet, bool keyframe);
    // End of stream: the pictures the decoder still held back.
    Result<std::vector<QImage>> drain();
    // Forgets every reference picture, as before a jump.
    void flush();

private:
    struct State;
    explicit VideoCodecDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace velumo::engine
