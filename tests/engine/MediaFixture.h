#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace velumo::test::media {

// Debian's ffmpeg program, which the sound and video tests make their fixtures with and whose
// own decoding they compare against.
bool ffmpegAvailable();
// Runs ffmpeg with `arguments` (after -hide_banner -loglevel error -y); its standard output, or
// nothing when it failed.
std::optional<QByteArray> runFfmpeg(const QStringList& arguments);
// ffmpeg's decoding of `file`'s first audio stream as interleaved signed 16-bit samples, at its
// own rate and channels.
std::vector<std::int16_t> ffmpegSamples(const QString& file);

// One tag of an FLV file: type 8 audio, 9 video, 18 script data.
struct FlvTag {
    std::uint8_t type = 0;
    std::uint32_t timestamp = 0;
    std::vector<std::uint8_t> data;
};
// The tags of an FLV file, in file order; empty when the header is not FLV's.
std::vector<FlvTag> readFlvTags(const QByteArray& file);

// The audio tags' coded data, without the sound header byte (and for AAC without the packet
// type; its configuration goes to `aacConfig`).
struct FlvAudio {
    std::uint8_t header = 0; // SoundFormat, rate, size and type bits of the first tag
    std::vector<std::uint8_t> aacConfig;
    std::vector<std::vector<std::uint8_t>> packets;
};
FlvAudio flvAudio(const std::vector<FlvTag>& tags);

// The video tags as SWF's VideoFrame carries them: VP6's size adjustment byte removed; for
// H.264 the AVCVIDEOPACKET kept whole.
struct FlvVideo {
    std::uint8_t codec = 0;
    std::vector<bool> keyframes; // the FLV frame type says keyframe
    std::vector<std::vector<std::uint8_t>> packets;
};
FlvVideo flvVideo(const std::vector<FlvTag>& tags);

QByteArray readFile(const QString& path);

// ffmpeg's pictures of `file`'s first video stream, one per frame, as BGRA bytes (QImage's
// ARGB32 on this machine). With `planar`, for codecs that decode to 4:2:0, ffmpeg's planes are
// converted as the engine converts pictures, so that decoders are compared and not two colour
// conversions, and H.263 is decoded with the floating-point inverse DCT the engine asks for.
std::vector<QByteArray> ffmpegPictures(
    const QString& file, int width, int height, bool planar, const QStringList& inputOptions = {});
// The largest difference of one channel between `image` and BGRA bytes of the same size; 1000
// when the sizes differ.
int largestDifference(const QImage& image, const QByteArray& bgra);

} // namespace velumo::test::media
