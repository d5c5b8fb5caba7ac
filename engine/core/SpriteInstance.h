#pragma once

#include "engine/core/ActionQueue.h"
#include "engine/core/DisplayList.h"
#include "engine/core/Drawing.h"
#include "engine/core/ScriptValue.h"
#include "engine/core/Timeline.h"

#include <QString>

#include <map>
#include <optional>

namespace velumo::engine {

class SpriteDef;

// An instance with a timeline: a placed sprite, or the root of the movie.
//
// A frame's life has two halves. Seeking builds its display list from the timeline's commands
// (placements, moves, removals, morph ratios) and nothing else. Running a frame seeks it and
// then queues what the frame does besides: its actions, its sound starts, its stream block, the
// clip events; the player runs that queue once the display list has settled. Jumps seek the
// frames in between and run only the target.
class SpriteInstance : public DisplayObject {
public:
    SpriteInstance(std::uint16_t characterId, const CharacterDef* def, const Timeline& timeline, int nesting);
    std::unique_ptr<DisplayObject> clone() const override;

    const Timeline& timeline() const { return *m_timeline; }
    // 0-based; -1 before the first frame ran.
    int currentFrame() const { return m_currentFrame; }
    int frameCount() const { return std::max(1, m_timeline->frameCount()); }
    const DisplayList& children() const { return m_children; }
    DisplayList& children() { return m_children; }
    // What scripts drew into the clip (made on first use); null when they never drew.
    Drawing& drawing();
    const Drawing* drawn() const { return m_drawing.get(); }
    int nesting() const { return m_nesting; }

    bool playing() const { return m_playing; }
    // A stopped timeline's stream sound ends at its next step.
    void setPlaying(bool playing) { m_playing = playing; }

    // Shows the first frame (an instance shows its first frame as soon as it is placed); it runs
    // unless the context seeks.
    void start(PlayContext& context);
    // The next frame (back to the first after the last), then the children made before this tick.
    void advance(PlayContext& context) override;
    // The next frame of this timeline alone: the player moves every timeline on stage this way,
    // in the order of their execution list.
    void advanceSelf(PlayContext& context);
    // Made later means a higher number: the execution list runs the newest timeline first.
    std::uint64_t serial() const { return m_serial; }
    void setSerial(std::uint64_t serial) { m_serial = serial; }
    // Moves the children made before this tick on a frame.
    void advanceChildren(PlayContext& context);
    // Jumps within this timeline as a script's goto does: the display list of `frame` is built
    // from the commands alone (instances the target also has are kept), then the target frame
    // runs, unless the context seeks. Children do not move.
    void gotoFrame(PlayContext& context, int frame);
    // Queues what the current frame does (actions, sounds) once more without changing the display
    // list; for a jump that stopped short of its target.
    void runCurrentFrame(PlayContext& context);
    // Replaces the display list by `children` at `frame`, as a kept copy of an earlier state had it.
    void restoreDisplayState(int frame, const DisplayList& children);

    // --- Changes scripts make to the display list --------------------------------------------
    // Scripts count depths from here: their depth 0 is the display list's 16384.
    static constexpr int ScriptDepthBase = 16384;
    // The display-list depths attachMovie and its kin accept.
    static constexpr int MinScriptedDepth = 0;
    static constexpr int MaxScriptedDepth = 2130706428;
    // removeMovieClip takes instances at depths up to here only (as the reference does).
    static constexpr int MaxRemovableDepth = 2130706415;

    // A new instance of `id` at `depth` named `name`, as attachMovie makes it: whatever held the
    // depth is unloaded, the new instance runs its first frame and its load event is queued.
    DisplayObject* attach(
        PlayContext& context, std::uint16_t id, DictionaryVersion version, int depth, const std::string& name);
    // A new sprite with no frames (createEmptyMovieClip).
    DisplayObject* attachEmpty(PlayContext& context, int depth, const std::string& name);
    // A copy of the child `source` (its character, placement and clip actions) at `depth`.
    DisplayObject* duplicateChild(
        PlayContext& context, const DisplayObject& source, int depth, const std::string& name);
    // Where the queue stands now (empty marks when nothing is queued).
    ActionQueue::Marks queueMarks(const PlayContext& context) const;
    // Puts an instance a script made elsewhere (a text field) at `depth`, as attach does with
    // its own; `marks` is where the queue stood before it was made. Null when the depth is out
    // of range.
    DisplayObject* adoptScripted(
        PlayContext& context, std::unique_ptr<DisplayObject> object, int depth, const ActionQueue::Marks& marks);
    // Takes the child at `depth` off the timeline; the unload events of it and of the sprites
    // inside it are queued, innermost first. One with an unload handler waits at depth
    // -1 - depth until the queue ran (DisplayObject::unloading).
    void unloadChild(PlayContext& context, int depth);
    // What unloadChild does once `gone` is off the list (it was at `depth`).
    void retire(PlayContext& context, std::unique_ptr<DisplayObject> gone, int depth);
    // Moves the child at `from` to `to`, swapping it with the one there. The timeline's later
    // commands find them at their new depths.
    bool swapChildDepths(int from, int to);

    // This timeline's own variables.
    std::optional<ScriptValue> variable(const QString& name) const;
    void setVariable(const QString& name, ScriptValue value);
    const std::map<QString, ScriptValue>& variables() const { return m_variables; }

    // The id of this timeline's stream sound for the mixer; 0 while it has none.
    std::uint64_t streamId() const { return m_streamId; }
    bool streamPlaying() const { return m_streamActive; }
    // The stream sound was ended from outside (the movie paused).
    void streamStopped() { m_streamActive = false; }

private:
    void applyFrame(PlayContext& context, int frame);
    // `withActions`: the frame's DoAction bodies too (a jump's target queues them after its
    // display list is built).
    void runFrame(PlayContext& context, bool withActions = true);
    void stopStream(PlayContext& context);
    void place(PlayContext& context, const Placement& place, int frame);
    DictionaryVersion versionFor(DictionaryVersion placementVersion) const;
    // `splitMark`: set to where the queue stood between the instances of earlier frames and
    // those the target frame places.
    void seekTo(PlayContext& context, int frame, std::size_t* splitMark = nullptr);
    // `marks`: where the queue stood before the instance was made.
    void placed(PlayContext& context, DisplayObject& object, Bytes clipActions, const ActionQueue::Marks& marks);
    DisplayObject* adopt(
        PlayContext& context, std::unique_ptr<DisplayObject> object, int depth, const ActionQueue::Marks& marks);

    const Timeline* m_timeline;
    DisplayList m_children;
    std::unique_ptr<Drawing> m_drawing;
    int m_currentFrame = -1;
    int m_nesting = 0;
    std::uint64_t m_serial = 0;
    bool m_playing = true;
    std::map<QString, ScriptValue> m_variables;
    std::uint64_t m_streamId = 0;
    bool m_streamActive = false;
};

} // namespace velumo::engine
