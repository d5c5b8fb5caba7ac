#pragma once

#include "common/AtomicFile.h"
#include "engine/audio/AudioOutput.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velumo::engine {

// An output without a device: the caller pulls the mix in step with the movie (`render`, so
// many frames of 44.1 kHz) and it goes into a 16-bit stereo WAV file. The file appears at
// finish() only, whole, through an atomic file (a link at the name is replaced, never written
// through); without finish() nothing is left.
class WavFileOutput final : public AudioOutput {
public:
    WavFileOutput() = default;
    ~WavFileOutput() override;

    // Creates (or replaces) `path` with an empty WAV file.
    Status open(const QString& path);
    Status start(AudioSource& source) override;
    void stop() override;

    // Pulls `frames` frames from the source and appends them.
    Status render(std::size_t frames);
    // Writes the sizes into the header and puts the file in place.
    Status finish();

    std::uint64_t framesWritten() const { return m_frames; }

private:
    Status writeHeader();

    std::optional<AtomicFile> m_file;
    std::uint64_t m_written = 0; // bytes after the header
    AudioSource* m_source = nullptr;
    std::uint64_t m_frames = 0;
    std::vector<std::int16_t> m_buffer;
};

} // namespace velumo::engine
