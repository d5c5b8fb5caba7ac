#pragma once

namespace velumo::engine::avm1 {

// A script's media stream that moves on between the movie's frames: a video stream led by its
// sound shows its pictures at their own rate, not only at the movie's frame rate.
class MediaStream {
public:
    virtual ~MediaStream() = default;
    // Catches up with the stream's own clock; true when the picture changed. Runs no script.
    virtual bool advanceMedia() = 0;
};

} // namespace velumo::engine::avm1
