#include "MediaFixture.h"

#include "engine/codec/YuvPicture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>

namespace velumo::test::media {

bool ffmpegAvailable()
{
    static const bool available = !QStandardPaths::findExecutable("ffmpeg").isEmpty();
    return available;
}

std::optional<QByteArray> runFfmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-hide_banner", "-nostdin", "-loglevel", "error", "-y"} + arguments);
    if (!process.waitForStarted(10000))
        return std::nullopt;
    QByteArray output;
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(1000);
        output += process.readAllStandardOutput();
    }
    output += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return output;
}

std::vector<std::int16_t> ffmpegSamples(const QString& file)
{
    const auto output = runFfmpeg({"-i", file, "-map", "0:a:0", "-f", "s16le", "-"});
    if (!output)
        return {};
    std::vector<std::int16_t> samples(static_cast<std::size_t>(output->size()) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto low = static_cast<std::uint8_t>((*output)[static_cast<qsizetype>(2 * i)]);
        const auto high = static_cast<std::uint8_t>((*output)[static_cast<qsizetype>(2 * i + 1)]);
        samples[i] = static_cast<std::int16_t>(high << 8 | low);
    }
    return samples;
}

namespace {

std::uint32_t be(const QByteArray& bytes, qsizetype at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

} // namespace

std::vector<FlvTag> readFlvTags(const QByteArray& file)
{
    std::vector<FlvTag> tags;
    if (file.size() < 13 || !file.startsWith("FLV"))
        return tags;
    qsizetype at = static_cast<qsizetype>(be(file, 5, 4)) + 4;
    while (at + 11 <= file.size()) {
        FlvTag tag;
        tag.type = static_cast<std::uint8_t>(file[at]) & 0x1f;
        const auto size = static_cast<qsizetype>(be(file, at + 1, 3));
        tag.timestamp = be(file, at + 4, 3) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at + 7])) << 24;
        if (at + 11 + size > file.size())
            break;
        tag.data.assign(file.begin() + at + 11, file.begin() + at + 11 + size);
        tags.push_back(std::move(tag));
        at += 11 + size + 4;
    }
    return tags;
}

FlvAudio flvAudio(const std::vector<FlvTag>& tags)
{
    FlvAudio audio;
    bool first = true;
    for (const FlvTag& tag : tags) {
        if (tag.type != 8 || tag.data.empty())
            continue;
        if (first)
            audio.header = tag.data[0];
        first = false;
        if ((tag.data[0] >> 4) == 10) {
            if (tag.data.size() < 2)
                continue;
            std::vector<std::uint8_t> body(tag.data.begin() + 2, tag.data.end());
            if (tag.data[1] == 0)
                audio.aacConfig = std::move(body);
            else
                audio.packets.push_back(std::move(body));
            continue;
        }
        audio.packets.emplace_back(tag.data.begin() + 1, tag.data.end());
    }
    return audio;
}

FlvVideo flvVideo(const std::vector<FlvTag>& tags)
{
    FlvVideo video;
    for (const FlvTag& tag : tags) {
        if (tag.type != 9 || tag.data.size() < 2)
            continue;
        const std::uint8_t codec = tag.data[0] & 0x0f;
        video.codec = codec;
        const std::size_t skip = (codec == 4 || codec == 5) ? 2 : 1;
        video.keyframes.push_back((tag.data[0] >> 4) == 1);
        video.packets.emplace_back(tag.data.begin() + static_cast<std::ptrdiff_t>(skip), tag.data.end());
    }
    return video;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::vector<QByteArray> ffmpegPictures(
    const QString& file, int width, int height, bool planar, const QStringList& inputOptions)
{
    const QStringList decoding = planar ? QStringList{"-idct", "faani"} : QStringList{};
    const auto output = runFfmpeg(inputOptions + decoding
        + QStringList{"-i", file, "-map", "0:v:0", "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt",
            planar ? "yuv420p" : "bgra", "-"});
    std::vector<QByteArray> pictures;
    if (!output)
        return pictures;
    if (!planar) {
        const qsizetype size = static_cast<qsizetype>(width) * height * 4;
        for (qsizetype at = 0; at + size <= output->size(); at += size)
            pictures.push_back(output->mid(at, size));
        return pictures;
    }
    const int chromaWidth = (width + 1) / 2;
    const qsizetype lumaSize = static_cast<qsizetype>(width) * height;
    const qsizetype chromaSize = static_cast<qsizetype>(chromaWidth) * ((height + 1) / 2);
    const qsizetype size = lumaSize + 2 * chromaSize;
    for (qsizetype at = 0; at + size <= output->size(); at += size) {
        const auto* base = reinterpret_cast<const std::uint8_t*>(output->constData()) + at;
        const QImage image = engine::yuvPictureToImage({width, height, base, width, base + lumaSize, chromaWidth,
                                                           base + lumaSize + chromaSize, chromaWidth, nullptr, 0})
                                 .convertToFormat(QImage::Format_ARGB32);
        pictures.emplace_back(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    }
    return pictures;
}

int largestDifference(const QImage& image, const QByteArray& bgra)
{
    if (static_cast<qsizetype>(image.width()) * image.height() * 4 != bgra.size())
        return 1000;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = argb.constScanLine(y);
        const auto* theirs = reinterpret_cast<const std::uint8_t*>(bgra.constData()) + qsizetype(y) * argb.width() * 4;
        for (int x = 0; x < argb.width() * 4; ++x)
            largest = std::max(largest, std::abs(row[x] - theirs[x]));
    }
    return largest;
}

} // namespace velumo::test::media
