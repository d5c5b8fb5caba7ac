#pragma once

#include "common/ByteReader.h"
#include "common/Result.h"
#include "engine/audio/SoundFormat.h"

#include <string>
#include <utility>
#include <vector>

namespace velumo::engine {

// An MP3 file as Sound.loadSound reads it: the format of its first frame, the frames between
// the tags, and the tags' text. ID3v2 (2.2, 2.3, 2.4) text and comment frames come under their
// frame ids, and the fields scripts know by name (songname, artist, album, year, comment,
// track, genre) from them or, failing that, from an ID3v1 tag at the end.
struct Mp3File {
    SoundFormat format;
    Bytes frames; // points into the bytes read
    std::vector<std::pair<std::string, std::string>> tags; // UTF-8, in file order
};

// `file` must outlive the result. Corrupt when no MPEG audio layer III frame is found.
Result<Mp3File> readMp3File(Bytes file);

// The file's samples at 44.1 kHz stereo; a longer sound than `maxFrames` ends there.
Result<std::vector<std::int16_t>> decodeMp3File(const Mp3File& mp3, std::size_t maxFrames);

} // namespace velumo::engine
