#pragma once

#include <QImage>
#include <QRectF>

#include <memory>

namespace velumo::engine {

// The picture a script's video stream shows now; the stream writes it as it decodes.
struct VideoPicture {
    QImage image; // null while nothing is decoded
    int width = 0; // the stream's coded size, 0 until a picture came
    int height = 0;
};

// What a placed Video object shows besides its embedded stream: the script's settings and the
// stream attached by attachVideo. The display object owns it; the script's Video object shares
// it, so either may go first.
struct VideoSurface {
    std::shared_ptr<const VideoPicture> attached; // null: the embedded stream, if any
    bool smoothing = false;
    int deblocking = 0;
    // Where the picture is drawn in the object's own space, in twips: the stream's own size
    // until a script sets _x, _y, _width or _height on it.
    QRectF frame;
};

} // namespace velumo::engine
