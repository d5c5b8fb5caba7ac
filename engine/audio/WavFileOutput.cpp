#include "engine/audio/WavFileOutput.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace velumo::engine {

namespace {

// A RIFF file's sizes are 32-bit: past this the header cannot tell the length.
constexpr std::uint64_t MaxDataBytes = 0xFFFFFFFFu - 36;

void put32(char* at, std::uint32_t value)
{
    qToLittleEndian(value, at);
}

void put16(char* at, std::uint16_t value)
{
    qToLittleEndian(value, at);
}

} // namespace

WavFileOutput::~WavFileOutput()
{
    if (m_file)
        (void)finish();
}

Status WavFileOutput::open(const QString& path)
{
    m_file.reset();
    Result<AtomicFile> created = AtomicFile::create(QFile::encodeName(path).toStdString());
    if (!created.ok())
        return makeError(ErrorKind::Io, "cannot write " + created.error().message);
    m_file.emplace(std::move(created).value());
    m_frames = 0;
    m_written = 0;
    return writeHeader();
}

Status WavFileOutput::writeHeader()
{
    const std::uint64_t dataBytes = m_frames * Channels * 2;
    char header[44] = {};
    std::copy_n("RIFF", 4, header);
    put32(header + 4, static_cast<std::uint32_t>(36 + dataBytes));
    std::copy_n("WAVEfmt ", 8, header + 8);
    put32(header + 16, 16); // PCM format chunk
    put16(header + 20, 1); // integer PCM
    put16(header + 22, Channels);
    put32(header + 24, SampleRate);
    put32(header + 28, SampleRate * Channels * 2);
    put16(header + 32, Channels * 2);
    put16(header + 34, 16);
    std::copy_n("data", 4, header + 36);
    put32(header + 40, static_cast<std::uint32_t>(dataBytes));
    FileStream& out = m_file->stream();
    Status written = out.seek(0);
    if (written.ok())
        written = out.write(Bytes(reinterpret_cast<const std::uint8_t*>(header), sizeof header));
    if (!written.ok())
        return makeError(ErrorKind::Io, "cannot write the WAV header: " + written.error().message);
    return {};
}

Status WavFileOutput::start(AudioSource& source)
{
    m_source = &source;
    return {};
}

void WavFileOutput::stop()
{
    m_source = nullptr;
}

Status WavFileOutput::render(std::size_t frames)
{
    if (!m_file)
        return makeError(ErrorKind::Io, "the WAV file is not open");
    if ((m_frames + frames) * Channels * 2 > MaxDataBytes)
        return makeError(ErrorKind::Limit, "a WAV file holds at most 4 GiB");
    m_buffer.assign(frames * Channels, 0);
    if (m_source)
        m_source->mix(m_buffer);
    // WAV samples are little-endian.
    for (std::int16_t& sample : m_buffer)
        sample = qToLittleEndian(sample);
    const std::size_t bytes = m_buffer.size() * sizeof(std::int16_t);
    FileStream& out = m_file->stream();
    Status written = out.seek(44 + m_written);
    if (written.ok())
        written = out.write(Bytes(reinterpret_cast<const std::uint8_t*>(m_buffer.data()), bytes));
    if (!written.ok())
        return makeError(ErrorKind::Io, "cannot write the WAV file: " + written.error().message);
    m_written += bytes;
    m_frames += frames;
    return {};
}

Status WavFileOutput::finish()
{
    if (!m_file)
        return makeError(ErrorKind::Io, "the WAV file is not open");
    Status status = writeHeader();
    if (status.ok())
        status = m_file->commit();
    m_file.reset(); // without a commit the temporary file goes
    return status;
}

} // namespace velumo::engine
