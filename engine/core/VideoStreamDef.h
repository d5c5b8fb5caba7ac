#pragma once

#include "engine/character/CharacterDef.h"
#include "engine/video/VideoFormat.h"

#include <vector>

namespace velumo::engine {

// DefineVideoStream with every VideoFrame of the movie that names it, gathered at load and
// ordered by frame number (a later packet for the same frame replaces the earlier one).
class VideoStreamDef : public CharacterDef {
public:
    // Decoded pictures of the stream are charged to `budget`, the movie's (none when null).
    explicit VideoStreamDef(const VideoStreamInfo& info, MemoryBudget* budget = nullptr)
        : m_info(info)
        , m_budget(budget)
    {
    }
    CharacterKind kind() const override { return CharacterKind::Video; }
    QRectF bounds() const override;

    const VideoStreamInfo& info() const { return m_info; }
    MemoryBudget* budget() const { return m_budget; }
    const std::vector<VideoPacket>& packets() const { return m_packets; }
    // Index of the last packet at or before `frame`; -1 when there is none.
    int packetIndexAtOrBefore(int frame) const;

    // While the movie loads only: packets in tag order, then finish() once.
    void addPacket(VideoPacket packet) { m_packets.push_back(packet); }
    void finish();

private:
    VideoStreamInfo m_info;
    MemoryBudget* m_budget;
    std::vector<VideoPacket> m_packets;
};

} // namespace velumo::engine
