#pragma once

#include "engine/character/CharacterDef.h"
#include "engine/core/Dictionary.h"
#include "engine/swf/ControlTags.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velumo::engine {

enum class DisplayKind { Drawable, Bitmap, Sprite, Button, Video, Empty };

// What a placement sets on an instance; a PlaceObject that moves an instance changes some.
struct DisplayProperties {
    Matrix matrix;
    ColorTransform colorTransform;
    std::uint16_t ratio = 0;
    bool ratioSet = false; // some placement gave a ratio (a video's frame follows it then)
    std::string name;
    std::uint16_t clipDepth = 0; // > 0: this instance masks the depths above it up to clipDepth
    BlendMode blendMode = BlendMode::Normal;
    bool visible = true;
    std::optional<Rgba> opaqueBackground;
    std::vector<Filter> filters;
    bool cacheAsBitmap = false; // drawn at whole-pixel positions, as a cached bitmap is
    // A script set the matrix or colour transform: the timeline's moves no longer change them.
    bool transformedByScript = false;
};

class MemoryBudget;
struct PlayContext;
class DisplayObject;

// A reference to an instance that knows when the instance is gone: queued actions and sounds
// hold these, since a later command of the same frame (or a script) may remove the instance.
class InstanceRef {
public:
    InstanceRef() = default;
    // Null once the instance was destroyed.
    DisplayObject* get() const { return m_alive.expired() ? nullptr : m_object; }
    bool alive() const { return !m_alive.expired(); }

private:
    friend class DisplayObject;
    InstanceRef(DisplayObject* object, std::weak_ptr<const void> alive)
        : m_object(object)
        , m_alive(std::move(alive))
    {
    }
    DisplayObject* m_object = nullptr;
    std::weak_ptr<const void> m_alive;
};

// Sets the fields a placement carries; the others keep their values.
void applyPlacement(DisplayProperties& properties, const PlaceObject& place);

// One instance on a display list. Definitions are borrowed from the movie, which outlives
// every instance of its player.
class DisplayObject {
public:
    DisplayObject(DisplayKind kind, std::uint16_t characterId, const CharacterDef* def)
        : m_kind(kind)
        , m_characterId(characterId)
        , m_def(def)
    {
    }
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // A deep copy (children included), for the player's keyed states; null when the instance
    // budget refuses it.
    virtual std::unique_ptr<DisplayObject> clone() const = 0;

    // One tick of the movie: timelines inside this instance move on a frame.
    virtual void advance(PlayContext&) { }

    DisplayKind kind() const { return m_kind; }
    // A reference that turns null when this instance goes.
    InstanceRef ref() const;
    // The sprite or button whose display list holds this instance; null for the root and for
    // instances not on a list.
    DisplayObject* parent() const { return m_parent; }
    void setParent(DisplayObject* parent) { m_parent = parent; }
    // CLIPACTIONS of the placement that made the instance, for the interpreter; empty for most.
    Bytes clipActions() const { return m_clipActions; }
    void setClipActions(Bytes actions) { m_clipActions = actions; }
    std::uint16_t characterId() const { return m_characterId; }
    const CharacterDef* def() const { return m_def; }
    // Where in the tag stream the instance was placed: the characters it draws with (bitmap
    // fills, fonts) and those its own timeline places are the definitions current there.
    DictionaryVersion dictionaryVersion() const { return m_dictionaryVersion; }
    void setDictionaryVersion(DictionaryVersion version) { m_dictionaryVersion = version; }

    DisplayProperties& properties() { return m_properties; }
    const DisplayProperties& properties() const { return m_properties; }
    void applyPlacement(const PlaceObject& place) { engine::applyPlacement(m_properties, place); }

    int depth() const { return m_depth; }
    void setDepth(int depth) { m_depth = depth; }
    // The timeline frame that created the instance: a backward jump keeps an instance only
    // when the target frame's state has the same character placed in the same frame.
    int placedFrame() const { return m_placedFrame; }
    void setPlacedFrame(int frame) { m_placedFrame = frame; }
    // The tick that created it: instances run their first frame when they are made, so the
    // tick that made them does not advance them again.
    std::uint64_t bornTick() const { return m_bornTick; }
    void setBornTick(std::uint64_t tick) { m_bornTick = tick; }

    // Counts the instance against the player's instance budget, released on destruction.
    void charge(MemoryBudget* budget) { m_budget = budget; }

    // Made or moved by a script (attachMovie, duplicateMovieClip, swapDepths): the timeline's
    // commands no longer place, move or remove it.
    bool scripted() const { return m_scripted; }
    void setScripted(bool scripted) { m_scripted = scripted; }

    // Taken off its timeline while scripts still handle its unload: it waits on its parent's
    // list at a negative depth, where no timeline command and no script's depth reaches, until
    // the step's queue has run. It runs no frames and no other events meanwhile.
    bool unloading() const { return m_unloading; }
    void setUnloading(bool unloading) { m_unloading = unloading; }

protected:
    // Copies the state every kind shares into a fresh clone and charges the clone to the same
    // budget; false when the budget refuses it.
    bool copyBaseTo(DisplayObject& other) const;
    MemoryBudget* budget() const { return m_budget; }

private:
    DisplayKind m_kind;
    std::uint16_t m_characterId;
    const CharacterDef* m_def;
    DisplayProperties m_properties;
    int m_depth = 0;
    int m_placedFrame = 0;
    DictionaryVersion m_dictionaryVersion = 0;
    std::uint64_t m_bornTick = 0;
    MemoryBudget* m_budget = nullptr;
    bool m_scripted = false;
    bool m_unloading = false;
    DisplayObject* m_parent = nullptr;
    Bytes m_clipActions;
    mutable std::shared_ptr<const void> m_alive; // made on the first ref()
};

} // namespace velumo::engine
