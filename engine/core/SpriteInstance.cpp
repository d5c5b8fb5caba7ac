#include "engine/core/SpriteInstance.h"

#include "engine/core/Backends.h"
#include "engine/core/InstanceFactory.h"
#include "engine/core/Movie.h"
#include "engine/core/PlayContext.h"

#include <vector>

namespace velumo::engine {

namespace {

// Whether a placement makes a new instance rather than changing the one at its depth.
bool createsInstance(const PlaceObject& place)
{
    return place.version == 1 || (!place.move && place.characterId);
}

// A depth's state after replaying a timeline's commands without making instances.
struct PlannedInstance {
    std::uint16_t characterId = 0;
    const CharacterDef* def = nullptr;
    DictionaryVersion version = 0;
    int placedFrame = 0;
    DisplayProperties properties;
};

} // namespace

SpriteInstance::SpriteInstance(
    std::uint16_t characterId, const CharacterDef* def, const Timeline& timeline, int nesting)
    : DisplayObject(DisplayKind::Sprite, characterId, def)
    , m_timeline(&timeline)
    , m_nesting(nesting)
{
}

std::unique_ptr<DisplayObject> SpriteInstance::clone() const
{
    auto copy = std::make_unique<SpriteInstance>(characterId(), def(), *m_timeline, m_nesting);
    if (!copyBaseTo(*copy) || !m_children.cloneInto(copy->m_children))
        return nullptr;
    copy->m_currentFrame = m_currentFrame;
    copy->m_playing = m_playing;
    return copy;
}

void SpriteInstance::start(PlayContext& context)
{
    m_currentFrame = -1;
    m_children.clear();
    if (m_timeline->frames.empty())
        m_currentFrame = 0;
    else
        applyFrame(context, 0);
}

void SpriteInstance::advance(PlayContext& context)
{
    // Past the nesting limit an instance stays empty for good: running its frames would make
    // the next level, one more on every frame.
    if (m_nesting > context.movie.limits().maxSpriteNesting || !context.spend())
        return;
    if (m_playing && frameCount() > 1) {
        const int next = m_currentFrame + 1;
        if (next >= frameCount())
            gotoFrame(context, 0);
        else
            applyFrame(context, next);
    }
    advanceChildren(context);
}

void SpriteInstance::advanceChildren(PlayContext& context)
{
    for (const auto& [depth, child] : m_children) {
        if (child->bornTick() != context.tick)
            child->advance(context);
    }
}

void SpriteInstance::gotoFrame(PlayContext& context, int frame)
{
    frame = std::clamp(frame, 0, frameCount() - 1);
    if (frame == m_currentFrame || m_timeline->frames.empty() || m_nesting > context.movie.limits().maxSpriteNesting)
        return;
    if (frame > m_currentFrame) {
        for (int f = m_currentFrame + 1; f <= frame && context.spend(); ++f)
            applyFrame(context, f);
    } else {
        rewindTo(context, frame);
    }
}

void SpriteInstance::applyFrame(PlayContext& context, int frame)
{
    const Frame& data = m_timeline->frames[std::size_t(frame)];
    for (const DisplayCommand& command : data.commands) {
        if (!context.spend())
            break;
        if (const auto* placement = std::get_if<Placement>(&command)) {
            place(context, *placement, frame);
        } else {
            const auto& remove = std::get<RemoveObject>(command);
            if (m_children.at(remove.depth)) {
                m_children.remove(remove.depth);
                context.changed = true;
            }
        }
    }
    m_currentFrame = frame;
    if (context.audio && !data.soundTags.empty())
        context.audio->frameSounds(data);
    if (context.video && !data.videoTags.empty())
        context.video->frameVideo(data);
    if (context.scripts && !data.actions.empty())
        context.scripts->frameActions(*this, data);
}

DictionaryVersion SpriteInstance::versionFor(const Placement& placement) const
{
    // The root's placements stand where they are in the tag stream. A sprite's were all read
    // with its definition, before any of its instances was placed: they see the dictionary of
    // the placement that made the instance.
    return std::max(dictionaryVersion(), placement.dictionaryVersion);
}

void SpriteInstance::place(PlayContext& context, const Placement& placement, int frame)
{
    const DictionaryVersion version = versionFor(placement);
    const CharacterDef* def
        = placement.characterId ? context.movie.dictionary().character(*placement.characterId, version) : nullptr;
    // A character that is not defined at this point places nothing.
    if (placement.characterId && !def)
        return;
    DisplayObject* existing = m_children.at(placement.depth);
    if (createsInstance(placement)) {
        // A second PlaceObject2 at an occupied depth is refused, as the reference player does.
        if (existing && placement.version != 1)
            return;
        auto object = instantiate(context, *placement.characterId, version, m_nesting + 1, frame);
        if (!object)
            return;
        object->applyPlacement(placement);
        m_children.set(placement.depth, std::move(object));
        context.changed = true;
        return;
    }
    if (placement.characterId && (!existing || existing->def() != def)) {
        // Move with a new character: the new instance takes over the old one's placement.
        auto object = instantiate(context, *placement.characterId, version, m_nesting + 1, frame);
        if (!object)
            return;
        if (existing)
            object->properties() = existing->properties();
        object->applyPlacement(placement);
        m_children.set(placement.depth, std::move(object));
        context.changed = true;
        return;
    }
    if (existing) {
        existing->applyPlacement(placement);
        context.changed = true;
    }
}

void SpriteInstance::rewindTo(PlayContext& context, int frame)
{
    // Replay the commands up to the target as plain values, then keep the instances that
    // match and remake the rest, so a looping movie does not restart what stays on stage.
    std::map<int, PlannedInstance> plan;
    for (int f = 0; f <= frame && context.spend(); ++f) {
        for (const DisplayCommand& command : m_timeline->frames[std::size_t(f)].commands) {
            if (!context.spend())
                break;
            if (const auto* remove = std::get_if<RemoveObject>(&command)) {
                plan.erase(remove->depth);
                continue;
            }
            const auto& placement = std::get<Placement>(command);
            auto it = plan.find(placement.depth);
            const DictionaryVersion version = versionFor(placement);
            const CharacterDef* def = placement.characterId
                ? context.movie.dictionary().character(*placement.characterId, version)
                : nullptr;
            // As in play: a character that is not defined places nothing.
            if (placement.characterId && !def)
                continue;
            if (createsInstance(placement)) {
                if (it != plan.end() && placement.version != 1)
                    continue;
                PlannedInstance planned{*placement.characterId, def, version, f, {}};
                engine::applyPlacement(planned.properties, placement);
                plan[placement.depth] = planned;
            } else if (placement.characterId && (it == plan.end() || it->second.def != def)) {
                PlannedInstance planned{*placement.characterId, def, version, f,
                    it == plan.end() ? DisplayProperties{} : it->second.properties};
                engine::applyPlacement(planned.properties, placement);
                plan[placement.depth] = planned;
            } else if (it != plan.end()) {
                engine::applyPlacement(it->second.properties, placement);
            }
        }
    }

    std::vector<int> stale;
    for (const auto& [depth, child] : m_children) {
        auto it = plan.find(depth);
        if (it == plan.end() || it->second.def != child->def() || it->second.version != child->dictionaryVersion()
            || it->second.placedFrame != child->placedFrame())
            stale.push_back(depth);
    }
    for (int depth : stale)
        m_children.remove(depth);
    for (const auto& [depth, planned] : plan) {
        if (DisplayObject* kept = m_children.at(depth)) {
            kept->properties() = planned.properties;
            continue;
        }
        auto object = instantiate(context, planned.characterId, planned.version, m_nesting + 1, planned.placedFrame);
        if (!object)
            continue;
        object->properties() = planned.properties;
        m_children.set(depth, std::move(object));
    }
    m_currentFrame = frame;
    context.changed = true;
}

} // namespace velumo::engine
