#pragma once

#include "common/Result.h"
#include "engine/codec/AmfValue.h"
#include "engine/codec/CodecDecoders.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velumo::engine {

// What an FLV file says about itself, from its onMetaData and its streams.
struct FlvMetadata {
    double duration = 0; // seconds; 0 when neither the metadata nor the tags tell
    int width = 0; // pixels; 0 when unknown
    int height = 0;
    double frameRate = 0; // 0 when unknown
    // The onMetaData script object as the file carries it; empty when the file has none.
    std::optional<AmfValue> onMetaData;
};

// One packet in file order. `time` is the tag's timestamp in seconds, as the file gives it
// (it need not start at 0).
struct FlvPacket {
    enum class Kind { Audio, Video, Script };
    Kind kind = Kind::Audio;
    double time = 0;
    bool keyframe = false;
    std::vector<std::uint8_t> data; // as the decoders take it; Script: the tag body
};

// Demuxes one FLV file through the codec library. The audio and video tracks come with the
// parameters their decoders open with; packets come in file order; seeking goes to the keyframe
// at or before a time.
class FlvDemuxer {
public:
    static Result<std::unique_ptr<FlvDemuxer>> openFile(const std::string& path);
    // The bytes of a whole file (for tests and the fuzz target); they are copied.
    static Result<std::unique_ptr<FlvDemuxer>> openBytes(Bytes file);
    ~FlvDemuxer();
    FlvDemuxer(const FlvDemuxer&) = delete;
    FlvDemuxer& operator=(const FlvDemuxer&) = delete;

    const FlvMetadata& metadata() const;
    // Empty when the file has no such stream or its codec cannot be decoded. Their extradata
    // point into the demuxer, which must outlive the decoders opened with them.
    const std::optional<AudioCodecParams>& audio() const;
    const std::optional<VideoCodecParams>& video() const;
    // The timestamp of the first packet, in seconds.
    double startTime() const;

    // The next packet; empty at the end of the file (also a file cut short, after its last
    // whole tag).
    Result<std::optional<FlvPacket>> next();
    // Goes to the video keyframe at or before `seconds` (file timestamps), or the nearest one
    // after when none is before; for files without video, to that time.
    Status seek(double seconds);

    std::uint64_t bytesTotal() const;
    // How far into the file the demuxer has read.
    std::uint64_t bytesRead() const;

private:
    struct State;
    explicit FlvDemuxer(std::unique_ptr<State> state);
    static Result<std::unique_ptr<FlvDemuxer>> open(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace velumo::engine
