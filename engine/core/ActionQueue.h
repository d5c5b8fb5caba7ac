#pragma once

#include "engine/audio/SoundFormat.h"
#include "engine/core/DisplayObject.h"

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace velumo::engine {

// CLIPEVENTFLAGS as a little-endian 32-bit value (SWF 6 and later; older movies use the low 16).
enum ClipEventFlag : std::uint32_t {
    ClipEventLoad = 0x00000001,
    ClipEventEnterFrame = 0x00000002,
    ClipEventUnload = 0x00000004,
    ClipEventMouseMove = 0x00000008,
    ClipEventMouseDown = 0x00000010,
    ClipEventMouseUp = 0x00000020,
    ClipEventKeyDown = 0x00000040,
    ClipEventKeyUp = 0x00000080,
    ClipEventData = 0x00000100,
    ClipEventInitialize = 0x00000200,
    ClipEventPress = 0x00000400,
    ClipEventRelease = 0x00000800,
    ClipEventReleaseOutside = 0x00001000,
    ClipEventRollOver = 0x00002000,
    ClipEventRollOut = 0x00004000,
    ClipEventDragOver = 0x00008000,
    ClipEventDragOut = 0x00010000,
    ClipEventKeyPress = 0x00020000,
    ClipEventConstruct = 0x00040000,
};

// BUTTONCONDACTION condition bits for the state changes of the mouse.
enum ButtonCondition : std::uint16_t {
    ButtonIdleToOverUp = 0x0001,
    ButtonOverUpToIdle = 0x0002,
    ButtonOverUpToOverDown = 0x0004,
    ButtonOverDownToOverUp = 0x0008, // released inside: the usual "on (release)"
    ButtonOverDownToOutDown = 0x0010,
    ButtonOutDownToOverDown = 0x0020,
    ButtonOutDownToIdle = 0x0040,
    ButtonIdleToOverDown = 0x0080,
    ButtonOverDownToIdle = 0x0100,
};

// What a script entry of the queue is.
enum class ScriptEntryKind {
    Frame, // a frame's DoAction body
    Init, // DoInitAction, once before the frame that holds it
    Button, // a button's actions for one condition
    ClipEvent, // a placed clip's event; `actions` is the whole CLIPACTIONS record
};

// One piece of ActionScript to run, in the scope of `timeline`.
struct ScriptEntry {
    ScriptEntryKind kind = ScriptEntryKind::Frame;
    InstanceRef timeline; // the SpriteInstance the actions run in
    InstanceRef source; // the button or clip of Button and ClipEvent entries
    Bytes actions;
    int frame = -1; // Frame and Init: the timeline's 0-based frame
    std::uint16_t spriteId = 0; // Init: the sprite the actions belong to
    std::uint32_t event = 0; // Button: a ButtonCondition; ClipEvent: a ClipEventFlag
};

// Sound entries: what the mixer is told, in the order the frames gave it.
struct SoundStartEntry {
    std::uint16_t soundId = 0;
    const SoundData* sound = nullptr; // owned by the movie
    const SoundInfo* info = nullptr;
    InstanceRef timeline; // the timeline that started it, whose Sound settings apply
};
struct StreamStartEntry {
    std::uint64_t stream = 0;
    InstanceRef timeline;
    const SoundStreamInfo* info = nullptr;
    int frame = 0;
};
struct StreamBlockEntry {
    std::uint64_t stream = 0;
    int frame = 0;
    Bytes block;
};
struct StreamStopEntry {
    std::uint64_t stream = 0;
};

using QueueEntry = std::variant<ScriptEntry, SoundStartEntry, StreamStartEntry, StreamBlockEntry, StreamStopEntry>;

// The entries a step of the movie produces while it walks its timelines. The walk only adds to
// it; the player runs it once the display list has settled. Entries a script adds while the
// queue runs (a goto's target frame) go to the end and run in the same pass.
class ActionQueue {
public:
    // Lanes that run before every entry of the queue not yet taken, each emptied before the
    // next: the init actions of the frames reached, then the initialize and the construct
    // events of clips placed in the step. Unload events take no lane: they join the queue
    // where the removal stands, among the frame's actions.
    enum class Lane { InitAction, Initialize, Construct };
    static constexpr std::size_t LaneCount = 3;
    // Where the lanes and the queue end now, so that a clip's entries can go in front of those
    // its own first frame adds.
    struct Marks {
        std::size_t main = 0;
        std::size_t initialize = 0;
        std::size_t construct = 0;
    };
    Marks marks() const { return {m_entries.size(), lane(Lane::Initialize).size(), lane(Lane::Construct).size()}; }
    void insertInLane(Lane lane, std::size_t at, QueueEntry entry);
    void pushToLane(Lane lane, QueueEntry entry);

    void push(QueueEntry entry) { m_entries.push_back(std::move(entry)); }
    std::size_t size() const { return m_entries.size(); }
    bool pending() const;
    // Moves the entries from `from` to the end in front of those from `mark` on: a timeline's
    // children that were on stage before its frame ran come before the timeline itself.
    void moveBefore(std::size_t mark, std::size_t from);
    // Puts `entries` in front of everything not yet taken.
    void pushFront(std::vector<QueueEntry> entries);
    QueueEntry take();
    void clear()
    {
        m_entries.clear();
        m_next = 0;
        for (std::size_t i = 0; i < LaneCount; ++i) {
            m_lanes[i].clear();
            m_laneNext[i] = 0;
        }
    }
    const std::vector<QueueEntry>& entries() const { return m_entries; }

private:
    std::vector<QueueEntry> m_entries;
    std::size_t m_next = 0;
    const std::vector<QueueEntry>& lane(Lane lane) const { return m_lanes[std::size_t(lane)]; }

    std::array<std::vector<QueueEntry>, LaneCount> m_lanes;
    std::array<std::size_t, LaneCount> m_laneNext{};
};

// The event flags a CLIPACTIONS record holds for all its handlers (16 bits up to SWF 5).
std::uint32_t clipEventFlags(Bytes clipActions, int swfVersion);

} // namespace velumo::engine
