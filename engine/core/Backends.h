#pragma once

#include "engine/core/Timeline.h"

#include <QString>

namespace velumo::engine {

class SpriteInstance;
class ButtonInstance;

// Where the ActionScript interpreter plugs in. The null host runs nothing: frames and buttons
// still carry their action bytes, so an interpreter only has to implement this.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void frameActions(SpriteInstance&, const Frame&) { }
    virtual void buttonActions(ButtonInstance&, std::uint16_t /*condition*/) { }
    // An external-interface request; the reply (empty when nothing answers).
    virtual QString callFunction(const QString&) { return {}; }
};

// Where sound output plugs in: frames hand it their raw sound tags.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void frameSounds(const Frame&) { }
    virtual void setVolume(int /*volume0to255*/) { }
    virtual void stopAll() { }
};

// Where embedded video decoding plugs in: null draws no video frames.
class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    virtual void frameVideo(const Frame&) { }
};

} // namespace velumo::engine
