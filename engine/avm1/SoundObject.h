#pragma once

#include "engine/avm1/Object.h"

#include <string>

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

    // attachSound's linkage name, empty while none is attached.
    std::string attached;
    double startedMs = -1; // the movie's clock at start(); -1 while stopped
    double offsetMs = 0;

private:
    bool m_global;
    std::string m_ownerPath;
};

} // namespace velumo::engine::avm1
