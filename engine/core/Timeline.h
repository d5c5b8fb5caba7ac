#pragma once

#include "engine/audio/SoundFormat.h"
#include "engine/core/Dictionary.h"
#include "engine/swf/ControlTags.h"
#include "engine/swf/Tag.h"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velumo::engine {

// A placement with the point of the tag stream it stands at: the character it names is the
// definition current there.
struct Placement : PlaceObject {
    DictionaryVersion dictionaryVersion = 0;
};

// One change to a display list, in the order the frame's tags give them.
using DisplayCommand = std::variant<Placement, RemoveObject>;

// StartSound or StartSound2 in a frame; the sound is the definition current where the tag
// stands (as for placements).
struct FrameSound {
    std::uint16_t soundId = 0; // 0: StartSound2, which names an ActionScript 3 class
    std::string className;
    SoundInfo info;
    DictionaryVersion dictionaryVersion = 0;
};

// DoInitAction: actions run once, before the first run of the root frame that holds them.
struct InitAction {
    std::uint16_t spriteId = 0;
    Bytes actions;
};

// Everything one frame of a timeline holds, parsed once at load.
struct Frame {
    std::vector<DisplayCommand> commands;
    std::vector<Bytes> actions; // DoAction bodies, for the interpreter
    // For each DoAction, how many display commands come before it in the tag stream: a frame's
    // actions and the first frames of the clips it places are queued in the tags' order.
    std::vector<std::size_t> actionPositions;
    std::vector<InitAction> initActions; // root frames only
    std::vector<FrameSound> sounds;
    std::optional<Bytes> streamBlock; // SoundStreamBlock
    std::string label;
};

// The frames of the root movie or of one sprite.
struct Timeline {
    std::vector<Frame> frames;
    std::map<std::string, int> labels; // label -> 0-based frame
    std::optional<SoundStreamInfo> streamHead; // SoundStreamHead or SoundStreamHead2; the last one counts
    // The tags reached their End. A timeline whose tags stop before it is still loading: it
    // plays to its last frame and waits there instead of looping.
    bool complete = false;

    int frameCount() const { return int(frames.size()); }
};

} // namespace velumo::engine
