#pragma once

#include "engine/avm1/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velumo::engine {
struct SoundData;
}

namespace velumo::engine::avm1 {

// A Sound object: it controls the sound of its owner, a clip named by target path (or the
// whole movie when made without one). The owner is looked up anew at every call, as a clip
// reference is: while no clip answers to the path, the getters give undefined and the setters
// do nothing; the volume and pan belong to the clip, so every Sound of one owner shares them.
class SoundObject final : public Object {
public:
    SoundObject(Object* proto, bool global, std::string ownerPath)
        : Object(proto)
        , m_global(global)
        , m_ownerPath(std::move(ownerPath))
    {
    }

    bool global() const { return m_global; }
    const std::string& ownerPath() const { return m_ownerPath; }

    // attachSound's linkage name and its sound, empty while none is attached.
    std::string attached;
    std::uint16_t soundId = 0;
    const SoundData* sound = nullptr; // owned by the movie
    // loadSound's samples, 44.1 kHz stereo; null while none are loaded.
    std::shared_ptr<const std::vector<std::int16_t>> loaded;

    std::uint64_t voice = 0; // the mixer's voice of the last start(), 0 without one
    double startedMs = -1; // the movie's clock at start(), for a movie without sound output
    double offsetMs = 0;
    double lastPositionMs = 0; // where the last voice stood when it was last asked or ended
    int watchTimer = 0; // the interval that waits for the voice's end
    double bytesTotal = -1; // loadSound's file length; -1 before one was read

private:
    bool m_global;
    std::string m_ownerPath;
};

} // namespace velumo::engine::avm1
