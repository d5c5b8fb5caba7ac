#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace velumo::engine {
class AudioSink;
class MemoryBudget;
struct SoundData;
} // namespace velumo::engine

namespace velumo::engine::avm1 {

class ScriptTimeline;

// What Sound objects need of the display side: the movie's exported sounds, the mixer keys of
// a clip's sound, and the output.
class ScriptSounds {
public:
    virtual ~ScriptSounds() = default;

    struct Exported {
        std::uint16_t id = 0;
        const SoundData* sound = nullptr; // owned by the movie
    };
    // A DefineSound ExportAssets named (names ignore case).
    virtual std::optional<Exported> exportedSound(std::string_view linkage) = 0;
    // The keys whose settings apply to the sounds of `owner` (nullptr: the whole movie), the
    // owner's own first; empty while the owner is not on stage.
    virtual std::vector<std::uint64_t> ownerChain(ScriptTimeline* owner) = 0;
    // Where sounds play; nullptr when nothing plays them.
    virtual AudioSink* sink() = 0;
    // The movie's memory budget, which loaded sounds are charged to; null without a movie.
    virtual std::shared_ptr<MemoryBudget> memoryBudget() = 0;
};

} // namespace velumo::engine::avm1
