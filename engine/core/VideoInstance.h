#pragma once

#include "engine/bitmap/PixelReservation.h"
#include "engine/core/DisplayObject.h"
#include "engine/core/VideoStreamDef.h"
#include "engine/video/VideoSurface.h"

#include <QImage>

#include <memory>

namespace velumo::engine {

class VideoDecoder;
class VideoStreamDecoder;

// An embedded video placed on a timeline. Its frame is the placement's ratio when the movie
// gives one (authoring tools write the frame number there), else the frames its timeline ran
// since the placement. The picture is decoded when it is drawn, from the keyframe at or before
// that frame, and kept until the frame changes.
class VideoInstance : public DisplayObject {
public:
    VideoInstance(std::uint16_t characterId, const VideoStreamDef* def);
    ~VideoInstance() override;
    std::unique_ptr<DisplayObject> clone() const override;

    const VideoStreamDef* stream() const { return m_stream; }
    int frame() const;
    // The picture of frame() at the stream's coded size; null when `backend` decodes nothing
    // or the stream has no packet at or before the frame.
    const QImage* picture(VideoDecoder* backend) const;
    // What scripts set on the object (attachVideo, smoothing); shared with its clones.
    const std::shared_ptr<VideoSurface>& surface() const { return m_surface; }
    // The stream's smoothing flag or the script's.
    bool smoothing() const;
    // Packets handed to the decoder so far, for tests and diagnostics.
    std::size_t packetsFed() const { return m_packetsFed; }

private:
    const VideoStreamDef* m_stream;
    std::shared_ptr<VideoSurface> m_surface = std::make_shared<VideoSurface>();
    // The decoder's state: what it was opened by, the last packet fed and the picture of it.
    mutable VideoDecoder* m_backend = nullptr;
    mutable std::unique_ptr<VideoStreamDecoder> m_decoder;
    mutable int m_fedIndex = -1;
    mutable int m_pictureIndex = -1;
    mutable QImage m_picture;
    mutable PixelReservation m_pictureBytes; // m_picture's, in the movie's budget
    mutable std::size_t m_packetsFed = 0;
};

} // namespace velumo::engine
