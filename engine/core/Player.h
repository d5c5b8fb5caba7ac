#pragma once

#include "engine/core/Backends.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Movie.h"
#include "engine/core/SpriteInstance.h"

#include <QPointF>
#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace velumo::engine {

class ButtonInstance;
struct PlayContext;

// One running instance of a movie: the display list, the timelines, the variables and the
// mouse state. The host drives it: it calls tick() when the clock says a frame is due, draws
// through the renderer and forwards input. It owns no timer and no event loop.
class Player {
public:
    explicit Player(std::shared_ptr<const Movie> movie);
    ~Player();

    const Movie& movie() const { return *m_movie; }
    const std::shared_ptr<const Movie>& sharedMovie() const { return m_movie; }
    const SpriteInstance& root() const { return *m_root; }

    // The root timeline's frame, 0-based, and its real length.
    int currentFrame() const { return m_root->currentFrame(); }
    int totalFrames() const { return m_root->frameCount(); }

    // Whether the root timeline runs. Pausing freezes the whole movie.
    bool playing() const { return m_playing; }
    void setPlaying(bool playing)
    {
        m_playing = playing;
        m_heldAtEnd = false;
    }
    // Whether ticks still do anything: playing, or stopped at the end without loop while the
    // clips on stage go on.
    bool running() const { return m_playing || m_heldAtEnd; }
    // Whether the root starts again after its last frame (else it stops there).
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }

    // Runs one frame of the whole movie when playing. Returns whether the picture changed.
    bool tick();
    // Jumps the root to `frame` (clamped) with the same result as playing there from the start.
    void gotoFrame(int frame);
    // One frame forward or back; playback stops there.
    void nextFrame();
    void prevFrame();

    // Bumped whenever the picture may have changed; the host repaints when it moves.
    std::uint64_t pictureVersion() const { return m_pictureVersion; }

    void setVariable(const QString& name, const QString& value);
    std::optional<QString> variable(const QString& name) const;

    // Mouse input in stage twips. Each returns whether the picture changed.
    bool mouseMove(QPointF stageTwips);
    bool mouseDown();
    bool mouseUp();
    bool mouseLeave();
    // Whether the mouse is over a button (the host shows a hand cursor there).
    bool overButton() const { return m_overButton; }

    // Whether running frames can change anything: a movie of one still frame needs no clock.
    bool animating() const;

    FrameClock& clock() { return m_clock; }
    // Backends for scripts, sound and video; each may be null and must outlive the player.
    void setScriptHost(ScriptHost* host) { m_scripts = host; }
    ScriptHost* scriptHost() const { return m_scripts; }
    void setAudioSink(AudioSink* sink) { m_audio = sink; }
    void setVideoDecoder(VideoDecoder* decoder) { m_video = decoder; }

    std::size_t instanceCount() const { return m_instances.used(); }

private:
    PlayContext context();
    void reset();
    // One frame of the whole movie; inside a jump, its work also counts against the jump's.
    void runOne(std::size_t* jumpWorkLeft = nullptr);
    void keepKeyedState();
    bool updateButtons(PlayContext& context);
    ButtonInstance* buttonAt(QPointF stageTwips) const;

    std::shared_ptr<const Movie> m_movie;
    MemoryBudget m_instances; // before every instance: they release into it
    std::map<QString, QString> m_variables;
    std::unique_ptr<SpriteInstance> m_root;
    // Copies of the root at every KeyInterval-th frame of the first run, so a backward jump
    // replays only from the nearest one.
    std::map<int, std::unique_ptr<SpriteInstance>> m_keyed;
    std::size_t m_keyedInstances = 0; // instances held by m_keyed
    bool m_pristine = true; // the root has run straight from its start (no loop yet)
    bool m_playing = true;
    bool m_heldAtEnd = false; // the root stopped at its last frame (no loop); clips still run
    bool m_loop = true;
    std::uint64_t m_tick = 0;
    std::uint64_t m_pictureVersion = 1;
    FrameClock m_clock;
    ScriptHost* m_scripts = nullptr;
    AudioSink* m_audio = nullptr;
    VideoDecoder* m_video = nullptr;

    std::optional<QPointF> m_mouse;
    bool m_mouseDown = false;
    bool m_overButton = false;
    bool m_buttonsTouched = false; // some button may be out of its up state
};

} // namespace velumo::engine
