#pragma once

#include "engine/core/Dictionary.h"
#include "engine/swf/ControlTags.h"
#include "engine/swf/Tag.h"

#include <map>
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

// Everything one frame of a timeline holds, parsed once at load.
struct Frame {
    std::vector<DisplayCommand> commands;
    std::vector<Bytes> actions; // DoAction bodies, for the interpreter
    std::vector<Tag> soundTags; // StartSound, StartSound2, SoundStreamBlock, kept raw for the audio part
    std::vector<Tag> videoTags; // VideoFrame, kept raw for the video part
    std::string label;
};

// The frames of the root movie or of one sprite.
struct Timeline {
    std::vector<Frame> frames;
    std::map<std::string, int> labels; // label -> 0-based frame
    std::vector<Tag> soundStreamHeads; // SoundStreamHead, SoundStreamHead2

    int frameCount() const { return int(frames.size()); }
};

} // namespace velumo::engine
