#pragma once

#include "engine/character/Limits.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velumo::engine {

class Movie;
class ScriptHost;
class AudioSink;
class VideoDecoder;
class SpriteInstance;
class ActionQueue;
class InstanceRef;
class DisplayObject;

// What running frames needs besides the instances themselves; passed down explicitly.
struct PlayContext {
    const Movie& movie;
    MemoryBudget& instanceBudget; // counts instances against Limits::maxDisplayObjects
    SpriteInstance* root = nullptr; // edit texts read their variables through it
    ActionQueue* queue = nullptr; // where running frames put their actions and sounds
    ScriptHost* scripts = nullptr; // null: frames' actions are not queued
    AudioSink* audio = nullptr; // null: sounds are not queued
    VideoDecoder* video = nullptr;
    std::uint64_t* nextStreamId = nullptr; // hands out the ids of timelines' stream sounds
    // Numbers the default names ("instance1", ...) of instances a placement does not name.
    std::uint64_t* nextInstanceName = nullptr;
    // Numbers timelines in the order they are made (SpriteInstance::serial).
    std::uint64_t* nextSerial = nullptr;
    // Seeking builds display lists only: frames are not run (no actions, no sounds, no events).
    bool seeking = false;
    // While seeking: instances with clip actions made on the way, for their load event later.
    std::vector<InstanceRef>* seekBorn = nullptr;
    // Instances taken off a display list while scripts may still run their unload events: they
    // live until the player's queue has run. Null: they go at once.
    std::vector<std::unique_ptr<DisplayObject>>* removed = nullptr;
    // Removed instances that stay on their parent's list while their unload handlers wait in
    // the queue (DisplayObject::unloading); the player takes them off once it ran.
    std::vector<InstanceRef>* unloading = nullptr;
    std::uint64_t tick = 0;
    bool changed = false; // set when anything that is drawn changed
    std::size_t workLeft = Limits{}.maxWorkPerStep; // see Limits::maxWorkPerStep

    // Takes one unit of this step's work; false (nothing taken) once it is spent.
    bool spend()
    {
        if (workLeft == 0)
            return false;
        --workLeft;
        return true;
    }
    // Whether a running frame hands its scripts and sounds on.
    bool runsScripts() const { return !seeking && scripts && queue; }
    // Whether a clip's event is queued: it has handlers, or the host calls event methods.
    bool wantsEvent(bool hasClipActions) const;
    bool runsSounds() const { return !seeking && audio && queue; }
};

} // namespace velumo::engine
