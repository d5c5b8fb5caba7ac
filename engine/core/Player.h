#pragma once

#include "engine/core/ActionQueue.h"
#include "engine/core/Backends.h"
#include "engine/core/ClipInput.h"
#include "engine/core/FrameClock.h"
#include "engine/core/HostBridge.h"
#include "engine/core/Movie.h"
#include "engine/core/PlayContext.h"
#include "engine/core/SpriteInstance.h"
#include "engine/core/StreamSync.h"
#include "engine/core/VariablePath.h"
#include "engine/shape/GradientCache.h"

#include <QPointF>
#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace velumo::engine {

class ButtonInstance;

// Where a player hands its work; each may be null and must outlive the player.
struct PlayerBackends {
    ScriptHost* scripts = nullptr;
    AudioSink* audio = nullptr;
    VideoDecoder* video = nullptr;
};

// One running instance of a movie: the display list, the timelines, the variables and the
// mouse state. The host drives it: it calls tick() when the clock says a frame is due, draws
// through the renderer and forwards input. It owns no timer and no event loop.
class Player {
public:
    // The first frame runs at once, with the backends given here.
    explicit Player(std::shared_ptr<const Movie> movie, const PlayerBackends& backends = {});
    ~Player();

    const Movie& movie() const { return *m_movie; }
    const std::shared_ptr<const Movie>& sharedMovie() const { return m_movie; }
    const SpriteInstance& root() const { return *m_root; }
    // The root timeline lives as long as the player: jumps rebuild its display list only.
    SpriteInstance& root() { return *m_root; }

    // The root timeline's frame, 0-based, and its real length.
    int currentFrame() const { return m_root->currentFrame(); }
    int totalFrames() const { return m_root->frameCount(); }

    // Whether the root timeline runs: the host has not paused the movie (which freezes all of
    // it) and no script stopped the root (which leaves its clips running).
    bool playing() const { return m_playing && m_root->playing(); }
    // Pausing also ends the stream sounds; they start again from the frame playing resumes at.
    void setPlaying(bool playing);
    // Whether ticks still do anything: playing, or stopped at the end without loop while the
    // clips on stage go on.
    bool running() const { return m_playing || m_heldAtEnd; }
    // Whether the root starts again after its last frame (else it stops there).
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }

    // Runs one frame of the whole movie when playing. Returns whether the picture changed.
    bool tick();
    // Jumps the root to `frame` (clamped) with the same picture as playing there from the start.
    // The frames in between are only seeked: no actions, sounds or events of theirs; the target
    // frame runs.
    void gotoFrame(int frame);
    // One frame forward or back; playback stops there.
    void nextFrame();
    void prevFrame();

    // Bumped whenever the picture may have changed; the host repaints when it moves.
    std::uint64_t pictureVersion() const { return m_pictureVersion; }
    // A script changed what is drawn (a clip's position, colour or visibility).
    void pictureChanged() { ++m_pictureVersion; }

    // Variables by path ("score", "_root.score", "/clip:score", "clip.score"), from the root.
    // Setting one also updates the edit texts bound to it; false when the path leads nowhere.
    bool setVariable(const QString& path, const ScriptValue& value);
    void setVariable(const VariableTarget& target, const ScriptValue& value);
    std::optional<ScriptValue> variableValue(const QString& path) const;
    // The value as text.
    std::optional<QString> variable(const QString& path) const;

    // SetVariable, GetVariable, CallFunction and FSCommand between the host and the movie.
    HostBridge& hostBridge() { return m_bridge; }

    // What drawing keeps between frames of this player (a cache: drawing the same state gives
    // the same picture with or without it).
    GradientCache& gradientCache() const { return m_gradients; }

    // For scripts: a goto on any timeline; the target frame's actions join the running queue.
    void gotoTimelineFrame(SpriteInstance& timeline, int frame);
    // For scripts: a change to `timeline`'s display list (attachMovie and its kin) made through
    // a context of this step, whose actions and events join the running queue.
    template <typename Change> auto changeDisplayList(Change&& change)
    {
        ++m_tick;
        PlayContext play = context();
        auto result = change(play);
        if (play.changed)
            ++m_pictureVersion;
        dispatch();
        return result;
    }

    // Mouse input in stage twips. Each returns whether the picture changed.
    bool mouseMove(QPointF stageTwips);
    bool mouseDown();
    bool mouseUp();
    bool mouseLeave();
    // Whether the mouse is over a button, or a clip that takes the mouse and shows the hand
    // (useHandCursor): the host shows a hand cursor there.
    bool overButton() const { return m_overButton; }
    // Where the pointer is, in stage twips; nullopt when it is off the stage.
    std::optional<QPointF> mousePosition() const { return m_mouse; }
    // A key went down or up (the reference's key code, Key.LEFT is 37, and the character's
    // code): the clips' keyDown and keyUp events and methods run, then the buttons' keyPress
    // actions for the key. The host tells the Key object first, so the handlers read the key
    // (Key.getCode).
    bool keyDown(int keyCode, int ascii);
    bool keyUp();
    // `clip` follows the pointer (startDrag), inside `bounds` (its parent's coordinates, twips)
    // when given, until stopDrag or another startDrag.
    void startDrag(SpriteInstance& clip, bool lockCenter, std::optional<QRectF> bounds);
    void stopDrag() { m_clipInput.stopDrag(); }
    SpriteInstance* dragged() const { return m_clipInput.dragged(); }
    // The innermost clip with a shape under the pointer, the dragged clip and what it holds left
    // out (_droptarget); null without a drag or over nothing but the root.
    SpriteInstance* dropTarget() const;

    // Whether running frames can change anything: a movie of one still frame needs no clock.
    bool animating() const;

    FrameClock& clock() { return m_clock; }
    // How many frames the host runs at `now` (then draws once): by the frame clock, or by the
    // stream sound while one plays.
    int framesDue(FrameClock::Clock::time_point now) { return m_streamSync.framesDue(m_clock, now, m_audio); }
    // Backends for scripts, sound and video; each may be null and must outlive the player. Set
    // here, they take what the frames run from then on.
    void setScriptHost(ScriptHost* host) { m_scripts = host; }
    ScriptHost* scriptHost() const { return m_scripts; }
    void setAudioSink(AudioSink* sink) { m_audio = sink; }
    AudioSink* audioSink() const { return m_audio; }
    void setVideoDecoder(VideoDecoder* decoder) { m_video = decoder; }
    VideoDecoder* videoDecoder() const { return m_video; }

    std::size_t instanceCount() const { return m_instances.used(); }

private:
    PlayContext context(bool seeking = false);
    // Back to the first frame, which runs unless `seeking`. The root and its variables stay.
    void restart(bool seeking);
    // One frame of the whole movie; inside a jump, its work also counts against the jump's.
    void runOne(
        std::size_t* jumpWorkLeft = nullptr, bool seeking = false, std::vector<InstanceRef>* seekBorn = nullptr);
    // Hands the queued entries to the backends, then ends the streams of timelines now gone.
    void dispatch();
    // One frame of every timeline on stage, newest first, the root last; buttons move the
    // timelines inside their states.
    void advanceTimelines(PlayContext& play);
    void queueInitActions();
    void queueLoadEvents(const std::vector<InstanceRef>& made);
    void stopStreams();
    // Whether the instance is on the root's display list (not taken off it by a removal).
    bool onStage(const DisplayObject& object) const;
    // Whether the instance is inside a removed clip that waits for its unload handlers.
    bool waitsForUnload(const DisplayObject& object) const;
    // Takes the instances that waited for their unload handlers off their lists.
    void dropUnloaded();
    void keepKeyedState();
    bool updateButtons(PlayContext& context);
    // The button or the clip that takes the mouse under the point, or null.
    DisplayObject* targetAt(QPointF stageTwips) const;
    // Ends an input step: runs what it queued; whether the picture changed.
    bool inputDone(PlayContext& play, bool changed);
    int inputDepth() const;

    std::shared_ptr<const Movie> m_movie;
    MemoryBudget m_instances; // before every instance: they release into it
    std::unique_ptr<SpriteInstance> m_root;
    // Copies of the root's display list at every KeyInterval-th frame of the first run, so a
    // backward jump replays only from the nearest one. Display-list state only.
    std::map<int, std::unique_ptr<DisplayList>> m_keyed;
    std::size_t m_keyedInstances = 0; // instances held by m_keyed
    bool m_pristine = true; // the root has run straight from its start (no loop yet)
    bool m_scriptsRan = false; // scripts may have changed the display list: no more keyed states
    bool m_playing = true;
    bool m_heldAtEnd = false; // the root stopped at its last frame (no loop); clips still run
    bool m_loop = true;
    std::uint64_t m_tick = 0;
    std::uint64_t m_pictureVersion = 1;
    FrameClock m_clock;
    ScriptHost* m_scripts = nullptr;
    AudioSink* m_audio = nullptr;
    VideoDecoder* m_video = nullptr;
    HostBridge m_bridge{*this};

    ActionQueue m_queue;
    bool m_dispatching = false;
    // Instances off the stage whose unload events wait in the queue; dropped once it ran.
    std::vector<std::unique_ptr<DisplayObject>> m_removed;
    // Removed instances still on their lists for their unload handlers (PlayContext::unloading).
    std::vector<InstanceRef> m_unloading;
    std::uint64_t m_nextStreamId = 1;
    std::uint64_t m_nextInstanceName = 1;
    std::uint64_t m_nextSerial = 1; // the root is 0: the oldest timeline
    std::map<std::uint64_t, InstanceRef> m_streams; // stream sounds the sink plays, by id
    StreamSync m_streamSync{m_movie->frameRate()};
    int m_initScanned = -1; // root frames up to this one had their init actions queued
    bool m_rootLoaded = false; // the root's load event was queued

    std::optional<QPointF> m_mouse;
    bool m_mouseDown = false;
    bool m_overButton = false;
    bool m_buttonsTouched = false; // some button may be out of its up state
    ClipInput m_clipInput;

    mutable GradientCache m_gradients;
};

} // namespace velumo::engine
