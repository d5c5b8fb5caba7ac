#pragma once

#include "engine/avm1/Object.h"
#include "engine/video/VideoSurface.h"

#include <memory>

namespace velumo::engine::avm1 {

class Interpreter;

// A placed Video object as scripts see it: attachVideo, clear, smoothing, deblocking and the
// size of what it shows. It shares the display object's surface, so it stays harmless when the
// object leaves the stage.
class VideoObject final : public Object {
public:
    VideoObject(Object* proto, std::shared_ptr<VideoSurface> surface)
        : Object(proto)
        , m_surface(std::move(surface))
    {
    }

    VideoSurface& surface() const { return *m_surface; }

    bool getSpecial(Interpreter& vm, const StringCell* key, Value& out) override;
    bool setSpecial(Interpreter& vm, const StringCell* key, Value value) override;

private:
    std::shared_ptr<VideoSurface> m_surface;
};

// The script object of a placed Video object, with Video.prototype.
Value videoObjectFor(Interpreter& vm, std::shared_ptr<VideoSurface> surface);

} // namespace velumo::engine::avm1
