#pragma once

#include "engine/core/DisplayList.h"
#include "engine/core/Timeline.h"

namespace velumo::engine {

class SpriteDef;

// An instance with a timeline: a placed sprite, or the root of the movie.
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
    int nesting() const { return m_nesting; }

    bool playing() const { return m_playing; }
    void setPlaying(bool playing) { m_playing = playing; }

    // Runs the first frame (an instance shows its first frame as soon as it is placed).
    void start(PlayContext& context);
    // The next frame (back to the first after the last), then the children made before this tick.
    void advance(PlayContext& context) override;
    // Moves the children made before this tick on a frame.
    void advanceChildren(PlayContext& context);
    // Jumps within this timeline as a running movie does: forward runs the frames in between;
    // backward keeps the instances the target frame also has and rebuilds the rest.
    void gotoFrame(PlayContext& context, int frame);

private:
    void applyFrame(PlayContext& context, int frame);
    void place(PlayContext& context, const Placement& place, int frame);
    DictionaryVersion versionFor(const Placement& placement) const;
    void rewindTo(PlayContext& context, int frame);

    const Timeline* m_timeline;
    DisplayList m_children;
    int m_currentFrame = -1;
    int m_nesting = 0;
    bool m_playing = true;
};

} // namespace velumo::engine
