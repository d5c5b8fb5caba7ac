#include "engine/core/SpriteInstance.h"

#include "engine/core/ActionQueue.h"
#include "engine/core/InstanceFactory.h"
#include "engine/core/Movie.h"
#include "engine/core/PlayContext.h"
#include "engine/core/ScriptHost.h"
#include "engine/core/SoundDef.h"
#include "engine/core/SpriteDef.h"

#include <limits>
#include <set>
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
    Bytes clipActions;
    std::size_t placement = 0; // which placement of a jump's replay made it (0: none)
};

// A clip a jump's replay places (`make`) or takes away again, in the order of their tags.
struct PassingStep {
    bool make = false;
    int depth = 0;
    PlannedInstance planned;
};

// Whether a jump may keep `present` for the instance `planned` at its depth. The ratio is what
// the authoring tool gives each placement to tell instances apart: a movie clip is known by it
// alone, even one of another sprite or one swapDepths brought there; another kind also keeps
// its character.
bool sameInstance(const DisplayObject& present, const PlannedInstance& planned)
{
    if (present.properties().ratio != planned.properties.ratio)
        return false;
    if (present.kind() == DisplayKind::Sprite && dynamic_cast<const SpriteDef*>(planned.def))
        return true;
    return present.def() == planned.def && present.dictionaryVersion() == planned.version;
}

// The unload events of `object` and of the sprites inside it, innermost first, as the reference
// runs them when a clip leaves the stage.
void queueUnload(PlayContext& context, DisplayObject& object)
{
    if (object.kind() != DisplayKind::Sprite)
        return;
    auto& sprite = static_cast<SpriteInstance&>(object);
    for (const auto& [depth, child] : sprite.children()) {
        if (!child->unloading())
            queueUnload(context, *child);
    }
    if (context.wantsEvent(!sprite.clipActions().empty()))
        context.queue->push(ScriptEntry{
            ScriptEntryKind::ClipEvent, sprite.ref(), sprite.ref(), sprite.clipActions(), -1, 0, ClipEventUnload});
}

// Whether `object` or a sprite inside it has an unload handler: a clip event or a method.
bool hasUnloadHandler(PlayContext& context, const DisplayObject& object, int depthLeft = 64)
{
    if (object.kind() != DisplayKind::Sprite || depthLeft <= 0)
        return false;
    const auto& sprite = static_cast<const SpriteInstance&>(object);
    if (clipEventFlags(sprite.clipActions(), context.movie.header().version) & ClipEventUnload)
        return true;
    if (context.scripts && context.scripts->hasUnloadMethod(sprite))
        return true;
    for (const auto& [depth, child] : sprite.children()) {
        if (hasUnloadHandler(context, *child, depthLeft - 1))
            return true;
    }
    return false;
}

// A timeline with no frames, for the sprites createEmptyMovieClip makes.
const Timeline& emptyTimeline()
{
    static const Timeline timeline;
    return timeline;
}

} // namespace

SpriteInstance::SpriteInstance(
    std::uint16_t characterId, const CharacterDef* def, const Timeline& timeline, int nesting)
    : DisplayObject(DisplayKind::Sprite, characterId, def)
    , m_timeline(&timeline)
    , m_children(this)
    , m_nesting(nesting)
{
}

std::unique_ptr<DisplayObject> SpriteInstance::clone() const
{
    // Display-list state only: no variables, and the copy's stream sound is not playing.
    auto copy = std::make_unique<SpriteInstance>(characterId(), def(), *m_timeline, m_nesting);
    if (!copyBaseTo(*copy) || !m_children.cloneInto(copy->m_children))
        return nullptr;
    copy->m_currentFrame = m_currentFrame;
    copy->m_playing = m_playing;
    copy->m_serial = m_serial;
    if (m_drawing)
        copy->m_drawing = std::make_unique<Drawing>(*m_drawing);
    return copy;
}

Drawing& SpriteInstance::drawing()
{
    if (!m_drawing)
        m_drawing = std::make_unique<Drawing>();
    return *m_drawing;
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
    const std::size_t mark = context.queue ? context.queue->size() : 0;
    advanceSelf(context);
    const std::size_t own = context.queue ? context.queue->size() : 0;
    advanceChildren(context);
    // Children that were on stage before this frame queue their frames ahead of their parent.
    if (context.queue)
        context.queue->moveBefore(mark, own);
}

void SpriteInstance::advanceSelf(PlayContext& context)
{
    // Past the nesting limit an instance stays empty for good: running its frames would make
    // the next level, one more on every frame.
    if (m_nesting > context.movie.limits().maxSpriteNesting || !context.spend())
        return;
    if (context.runsScripts() && context.wantsEvent(!clipActions().empty()))
        context.queue->push(ScriptEntry{
            ScriptEntryKind::ClipEvent, ref(), ref(), clipActions(), m_currentFrame, 0, ClipEventEnterFrame});
    if (m_playing && frameCount() > 1) {
        const int next = m_currentFrame + 1;
        if (next >= frameCount() && !m_timeline->complete && parent()) {
            // A placed sprite whose tags stop before their End is still loading: it waits on
            // its last frame.
        } else if (next >= frameCount()) {
            // Looping is no jump: the stream sound goes on with the first frame's block.
            const std::size_t before = context.queue ? context.queue->size() : 0;
            seekTo(context, 0);
            const std::size_t made = context.queue ? context.queue->size() : 0;
            if (!context.seeking)
                runFrame(context);
            else
                stopStream(context);
            if (context.queue)
                context.queue->moveBefore(before, made);
        } else {
            applyFrame(context, next);
        }
    } else if (!m_playing) {
        stopStream(context);
    }
}

void SpriteInstance::advanceChildren(PlayContext& context)
{
    for (const auto& [depth, child] : m_children) {
        if (child->bornTick() != context.tick && !child->unloading())
            child->advance(context);
    }
}

void SpriteInstance::gotoFrame(PlayContext& context, int frame)
{
    frame = std::clamp(frame, 0, frameCount() - 1);
    if (frame == m_currentFrame || m_timeline->frames.empty() || m_nesting > context.movie.limits().maxSpriteNesting)
        return;
    stopStream(context);
    std::size_t split = context.queue ? context.queue->size() : 0;
    seekTo(context, frame, &split);
    const std::size_t children = context.queue ? context.queue->size() : 0;
    if (!context.seeking)
        runFrame(context);
    // The target frame's own actions come after the first frames of the children placed on
    // the way and before those of the children the target frame places.
    if (context.queue)
        context.queue->moveBefore(split, children);
}

void SpriteInstance::runCurrentFrame(PlayContext& context)
{
    if (m_currentFrame >= 0 && m_currentFrame < m_timeline->frameCount() && !context.seeking)
        runFrame(context);
}

void SpriteInstance::restoreDisplayState(int frame, const DisplayList& children)
{
    if (!children.cloneInto(m_children))
        m_children.clear();
    m_currentFrame = frame;
}

std::optional<ScriptValue> SpriteInstance::variable(const QString& name) const
{
    auto it = m_variables.find(name);
    if (it == m_variables.end())
        return std::nullopt;
    return it->second;
}

void SpriteInstance::setVariable(const QString& name, ScriptValue value)
{
    m_variables[name] = std::move(value);
}

void SpriteInstance::applyFrame(PlayContext& context, int frame)
{
    const Frame& data = m_timeline->frames[std::size_t(frame)];
    const std::size_t mark = context.queue ? context.queue->size() : 0;
    // A frame's actions join the queue where their tags stand among the placements, so a
    // clip placed before a DoAction runs its first frame before it.
    std::size_t nextAction = 0;
    const auto queueActionsUpTo = [&](std::size_t commandIndex) {
        for (; nextAction < data.actions.size(); ++nextAction) {
            const std::size_t position
                = nextAction < data.actionPositions.size() ? data.actionPositions[nextAction] : data.commands.size();
            if (position > commandIndex)
                break;
            if (context.runsScripts())
                context.queue->push(ScriptEntry{ScriptEntryKind::Frame, ref(), {}, data.actions[nextAction], frame});
        }
    };
    for (std::size_t i = 0; i < data.commands.size(); ++i) {
        if (!context.spend())
            break;
        queueActionsUpTo(i);
        const DisplayCommand& command = data.commands[i];
        if (const auto* placement = std::get_if<Placement>(&command)) {
            place(context, *placement, frame);
        } else {
            const auto& remove = std::get<RemoveObject>(command);
            // A removal takes whatever is at its depth, a clip a script made or moved there too
            // (placements leave those alone).
            if (m_children.at(remove.depth)) {
                unloadChild(context, remove.depth);
                context.changed = true;
            }
        }
    }
    m_currentFrame = frame;
    queueActionsUpTo(data.commands.size());
    const std::size_t made = context.queue ? context.queue->size() : 0;
    if (context.seeking)
        stopStream(context);
    else
        runFrame(context, false);
    // The frame's sounds come before what its tags queued.
    if (context.queue)
        context.queue->moveBefore(mark, made);
}

void SpriteInstance::runFrame(PlayContext& context, bool withActions)
{
    const Frame& data = m_timeline->frames[std::size_t(m_currentFrame)];
    if (context.runsSounds()) {
        // Sound tags act as the frame's tags are read; its actions wait for the end of the frame.
        if (m_timeline->streamHead) {
            if (!m_streamActive) {
                if (m_streamId == 0 && context.nextStreamId)
                    m_streamId = (*context.nextStreamId)++;
                context.queue->push(StreamStartEntry{m_streamId, ref(), &*m_timeline->streamHead, m_currentFrame});
                m_streamActive = true;
            }
            if (data.streamBlock)
                context.queue->push(StreamBlockEntry{m_streamId, m_currentFrame, *data.streamBlock});
        }
        for (const FrameSound& sound : data.sounds) {
            if (!sound.soundId)
                continue;
            const auto* def = dynamic_cast<const SoundDef*>(
                context.movie.dictionary().character(sound.soundId, versionFor(sound.dictionaryVersion)));
            if (def)
                context.queue->push(SoundStartEntry{sound.soundId, &def->sound(), &sound.info, ref()});
        }
    }
    if (context.runsScripts() && withActions) {
        for (Bytes actions : data.actions)
            context.queue->push(ScriptEntry{ScriptEntryKind::Frame, ref(), {}, actions, m_currentFrame});
    }
}

void SpriteInstance::stopStream(PlayContext& context)
{
    if (!m_streamActive)
        return;
    m_streamActive = false;
    if (context.queue)
        context.queue->push(StreamStopEntry{m_streamId});
}

DictionaryVersion SpriteInstance::versionFor(DictionaryVersion placementVersion) const
{
    // The root's tags stand where they are in the tag stream. A sprite's were all read with its
    // definition, before any of its instances was placed: they see the dictionary of the
    // placement that made the instance.
    return std::max(dictionaryVersion(), placementVersion);
}

ActionQueue::Marks SpriteInstance::queueMarks(const PlayContext& context) const
{
    return context.queue ? context.queue->marks() : ActionQueue::Marks{};
}

void SpriteInstance::placed(
    PlayContext& context, DisplayObject& object, Bytes clipActions, const ActionQueue::Marks& marks)
{
    object.setClipActions(clipActions);
    // A sprite's load event also calls its onLoad method, which a class may give it.
    if (clipActions.empty() && (object.kind() != DisplayKind::Sprite || !context.wantsEvent(false)))
        return;
    if (context.seeking) {
        if (context.seekBorn)
            context.seekBorn->push_back(object.ref());
        return;
    }
    if (!context.runsScripts())
        return;
    DisplayObject* scope = object.kind() == DisplayKind::Sprite ? &object : this;
    // Initialize and construct run before the frame's actions, a clip's before those of the
    // clips its first frame placed; load runs before the clip's first frame.
    const std::uint32_t flags = clipEventFlags(clipActions, context.movie.header().version);
    if (flags & ClipEventInitialize)
        context.queue->insertInLane(ActionQueue::Lane::Initialize, marks.initialize,
            ScriptEntry{
                ScriptEntryKind::ClipEvent, scope->ref(), object.ref(), clipActions, -1, 0, ClipEventInitialize});
    // An exported sprite may have a class registered for its name, which its construct event
    // gives it.
    const bool exported = object.kind() == DisplayKind::Sprite && context.wantsEvent(false)
        && context.movie.exportName(object.characterId());
    if ((flags & ClipEventConstruct) || exported)
        context.queue->insertInLane(ActionQueue::Lane::Construct, marks.construct,
            ScriptEntry{
                ScriptEntryKind::ClipEvent, scope->ref(), object.ref(), clipActions, -1, 0, ClipEventConstruct});
    const std::size_t loadAt = context.queue->size();
    context.queue->push(
        ScriptEntry{ScriptEntryKind::ClipEvent, scope->ref(), object.ref(), clipActions, -1, 0, ClipEventLoad});
    context.queue->moveBefore(marks.main, loadAt);
}

void SpriteInstance::place(PlayContext& context, const Placement& placement, int frame)
{
    const DictionaryVersion version = versionFor(placement.dictionaryVersion);
    const CharacterDef* def
        = placement.characterId ? context.movie.dictionary().character(*placement.characterId, version) : nullptr;
    // A character that is not defined at this point places nothing.
    if (placement.characterId && !def)
        return;
    DisplayObject* existing = m_children.at(placement.depth);
    // The timeline's commands leave what scripts made or moved alone.
    if (existing && existing->scripted())
        return;
    if (createsInstance(placement)) {
        // A second PlaceObject2 at an occupied depth is refused, as the reference player does,
        // and said in its log when the frame runs (not when a jump only seeks through it).
        if (existing && placement.version != 1) {
            if (context.runsScripts())
                context.scripts->warning("Failed to place object at depth " + std::to_string(placement.depth) + ".");
            return;
        }
        const ActionQueue::Marks marks = queueMarks(context);
        auto object = instantiate(context, *placement.characterId, version, m_nesting + 1, frame, this,
            placement.name ? &*placement.name : nullptr);
        if (!object)
            return;
        object->applyPlacement(placement);
        if (existing)
            unloadChild(context, placement.depth);
        DisplayObject* made = m_children.set(placement.depth, std::move(object));
        placed(context, *made, placement.clipActions, marks);
        context.changed = true;
        return;
    }
    if (placement.characterId && (!existing || existing->def() != def)) {
        // Move with a new character: the new instance takes over the old one's placement.
        const ActionQueue::Marks marks = queueMarks(context);
        const std::string* keptName = placement.name ? &*placement.name
            : existing                               ? &existing->properties().name
                                                     : nullptr;
        auto object = instantiate(context, *placement.characterId, version, m_nesting + 1, frame, this, keptName);
        if (!object)
            return;
        Bytes clipActions = placement.clipActions;
        if (existing) {
            object->properties() = existing->properties();
            if (clipActions.empty())
                clipActions = existing->clipActions();
        }
        object->applyPlacement(placement);
        if (existing)
            unloadChild(context, placement.depth);
        DisplayObject* made = m_children.set(placement.depth, std::move(object));
        placed(context, *made, clipActions, marks);
        context.changed = true;
        return;
    }
    if (existing) {
        existing->applyPlacement(placement);
        context.changed = true;
    }
}

DisplayObject* SpriteInstance::adopt(
    PlayContext& context, std::unique_ptr<DisplayObject> object, int depth, const ActionQueue::Marks& marks)
{
    if (!object)
        return nullptr;
    object->setScripted(true);
    if (m_children.at(depth))
        unloadChild(context, depth);
    DisplayObject* made = m_children.set(depth, std::move(object));
    placed(context, *made, made->clipActions(), marks);
    context.changed = true;
    return made;
}

DisplayObject* SpriteInstance::adoptScripted(
    PlayContext& context, std::unique_ptr<DisplayObject> object, int depth, const ActionQueue::Marks& marks)
{
    if (!object || depth < MinScriptedDepth || depth > MaxScriptedDepth)
        return nullptr;
    return adopt(context, std::move(object), depth, marks);
}

DisplayObject* SpriteInstance::attach(
    PlayContext& context, std::uint16_t id, DictionaryVersion version, int depth, const std::string& name)
{
    if (depth < MinScriptedDepth || depth > MaxScriptedDepth)
        return nullptr;
    const ActionQueue::Marks marks = queueMarks(context);
    auto object = instantiate(context, id, version, m_nesting + 1, std::max(0, m_currentFrame), this, &name);
    if (!object)
        return nullptr;
    object->properties().name = name;
    return adopt(context, std::move(object), depth, marks);
}

DisplayObject* SpriteInstance::attachEmpty(PlayContext& context, int depth, const std::string& name)
{
    if (depth < MinScriptedDepth || depth > MaxScriptedDepth || !context.spend() || !context.instanceBudget.reserve(1))
        return nullptr;
    const ActionQueue::Marks marks = queueMarks(context);
    auto sprite = std::make_unique<SpriteInstance>(0, nullptr, emptyTimeline(), m_nesting + 1);
    sprite->properties().name = name;
    sprite->charge(&context.instanceBudget);
    sprite->setBornTick(context.tick);
    if (context.nextSerial)
        sprite->setSerial((*context.nextSerial)++);
    sprite->setDictionaryVersion(dictionaryVersion());
    sprite->setPlacedFrame(std::max(0, m_currentFrame));
    sprite->start(context);
    sprite->properties().name = name;
    return adopt(context, std::move(sprite), depth, marks);
}

DisplayObject* SpriteInstance::duplicateChild(
    PlayContext& context, const DisplayObject& source, int depth, const std::string& name)
{
    if (depth < MinScriptedDepth || depth > MaxScriptedDepth || source.parent() != this)
        return nullptr;
    std::unique_ptr<DisplayObject> object;
    if (!source.def()) {
        if (!attachEmpty(context, depth, name))
            return nullptr;
        DisplayObject* made = m_children.at(depth);
        DisplayProperties properties = source.properties();
        properties.name = name;
        made->properties() = properties;
        if (source.kind() == DisplayKind::Sprite) {
            if (const Drawing* drawn = static_cast<const SpriteInstance&>(source).drawn())
                static_cast<SpriteInstance&>(*made).drawing() = *drawn;
        }
        return made;
    }
    const ActionQueue::Marks marks = queueMarks(context);
    object = instantiate(
        context, source.characterId(), source.dictionaryVersion(), m_nesting + 1, std::max(0, m_currentFrame), this);
    if (!object)
        return nullptr;
    object->properties() = source.properties();
    object->properties().name = name;
    object->setClipActions(source.clipActions());
    // The copy has what the source's scripts drew, too.
    if (source.kind() == DisplayKind::Sprite && object->kind() == DisplayKind::Sprite) {
        if (const Drawing* drawn = static_cast<const SpriteInstance&>(source).drawn())
            static_cast<SpriteInstance&>(*object).drawing() = *drawn;
    }
    return adopt(context, std::move(object), depth, marks);
}

void SpriteInstance::unloadChild(PlayContext& context, int depth)
{
    std::unique_ptr<DisplayObject> gone = m_children.take(depth);
    if (!gone)
        return;
    context.changed = true;
    if (!context.runsScripts() || !context.removed)
        return;
    retire(context, std::move(gone), depth);
}

void SpriteInstance::retire(PlayContext& context, std::unique_ptr<DisplayObject> gone, int depth)
{
    queueUnload(context, *gone);
    if (context.unloading && hasUnloadHandler(context, *gone)) {
        // A clip with an unload handler stays where scripts find it, by name and with its
        // parent, at depth -1 - depth (scripts read -32769 minus its old depth), until its
        // handlers ran. Several may wait at one depth: the later ones are listed below it.
        const int waitingDepth = -1 - depth;
        int slot = waitingDepth;
        while (m_children.at(slot) && slot > std::numeric_limits<int>::min())
            --slot;
        if (!m_children.at(slot)) {
            gone->setUnloading(true);
            context.unloading->push_back(gone->ref());
            m_children.set(slot, std::move(gone))->setDepth(waitingDepth);
            return;
        }
    }
    // The instance lives on, off the list, until its unload events ran.
    gone->setParent(nullptr);
    context.removed->push_back(std::move(gone));
}

bool SpriteInstance::swapChildDepths(int from, int to)
{
    DisplayObject* moving = m_children.at(from);
    if (!moving || moving->unloading() || to < -ScriptDepthBase || to > MaxScriptedDepth)
        return false;
    m_children.swap(from, to);
    return true;
}

bool PlayContext::wantsEvent(bool hasClipActions) const
{
    return hasClipActions || (scripts && scripts->wantsEventMethods());
}

void SpriteInstance::seekTo(PlayContext& context, int frame, std::size_t* splitMark)
{
    // Replay the commands up to the target as plain values, then keep the instances that
    // match and remake the rest, so a looping movie does not restart what stays on stage. A
    // jump forward starts from what is on stage now; one back from the start.
    std::map<int, PlannedInstance> plan;
    // Instances the replay places and takes away again before the target: the reference makes
    // and unloads them on the way, so their initialize, construct and unload events run.
    std::vector<PassingStep> passing;
    std::set<std::size_t> passed; // the placements of those taken away
    std::size_t placements = 0;
    // Only what a frame before the target takes away is made and unloaded; what the target
    // frame itself takes away is not made at all.
    const auto takeAway = [&](int depth, const PlannedInstance& planned, int takenIn) {
        if (planned.placement == 0 || takenIn >= frame)
            return;
        passing.push_back(PassingStep{false, depth, planned});
        passed.insert(planned.placement);
    };
    int first = 0;
    if (frame > m_currentFrame && m_currentFrame >= 0) {
        first = m_currentFrame + 1;
        for (const auto& [depth, child] : m_children)
            if (!child->scripted() && !child->unloading())
                plan[depth] = PlannedInstance{child->characterId(), child->def(), child->dictionaryVersion(),
                    child->placedFrame(), child->properties(), child->clipActions()};
    }
    for (int f = first; f <= frame && context.spend(); ++f) {
        for (const DisplayCommand& command : m_timeline->frames[std::size_t(f)].commands) {
            if (!context.spend())
                break;
            if (const auto* remove = std::get_if<RemoveObject>(&command)) {
                auto gone = plan.find(remove->depth);
                if (gone != plan.end()) {
                    takeAway(gone->first, gone->second, f);
                    plan.erase(gone);
                }
                continue;
            }
            const auto& placement = std::get<Placement>(command);
            auto it = plan.find(placement.depth);
            const DictionaryVersion version = versionFor(placement.dictionaryVersion);
            const CharacterDef* def = placement.characterId
                ? context.movie.dictionary().character(*placement.characterId, version)
                : nullptr;
            // As in play: a character that is not defined places nothing.
            if (placement.characterId && !def)
                continue;
            if (createsInstance(placement)) {
                if (it != plan.end() && placement.version != 1)
                    continue;
                if (it != plan.end())
                    takeAway(it->first, it->second, f);
                PlannedInstance planned{
                    *placement.characterId, def, version, f, {}, placement.clipActions, ++placements};
                engine::applyPlacement(planned.properties, placement);
                passing.push_back(PassingStep{true, placement.depth, planned});
                plan[placement.depth] = planned;
            } else if (placement.characterId && (it == plan.end() || it->second.def != def)) {
                PlannedInstance planned{*placement.characterId, def, version, f,
                    it == plan.end() ? DisplayProperties{} : it->second.properties,
                    it == plan.end() || !placement.clipActions.empty() ? placement.clipActions
                                                                       : it->second.clipActions};
                engine::applyPlacement(planned.properties, placement);
                planned.placement = ++placements;
                if (it != plan.end())
                    takeAway(it->first, it->second, f);
                passing.push_back(PassingStep{true, placement.depth, planned});
                plan[placement.depth] = planned;
            } else if (it != plan.end()) {
                engine::applyPlacement(it->second.properties, placement);
            }
        }
    }

    // An instance the timeline placed stays when the target frame places one with its ratio at
    // its depth (see sameInstance); otherwise it is remade. What scripts made at a timeline
    // depth gives way to what the target frame places there. The depths scripts use (16384 and
    // up) keep what is there, the timeline's instances too, unless the target places another.
    std::vector<int> stale;
    for (const auto& [depth, child] : m_children) {
        if (child->unloading())
            continue;
        auto it = plan.find(depth);
        if (child->scripted()) {
            if (it != plan.end() && depth < ScriptDepthBase)
                stale.push_back(depth);
            continue;
        }
        if (it == plan.end() && depth >= ScriptDepthBase)
            continue;
        if (it == plan.end() || !sameInstance(*child, it->second))
            stale.push_back(depth);
    }
    for (int depth : stale)
        unloadChild(context, depth);
    if (context.runsScripts()) {
        // Made where they are placed, unloaded where they are taken away, with the
        // properties they have by then.
        std::map<std::size_t, std::unique_ptr<DisplayObject>> made;
        for (PassingStep& step : passing) {
            const PlannedInstance& planned = step.planned;
            if (!passed.count(planned.placement))
                continue;
            if (!step.make) {
                auto it = made.find(planned.placement);
                if (it == made.end())
                    continue;
                std::unique_ptr<DisplayObject> object = std::move(it->second);
                made.erase(it);
                const std::string name = object->properties().name;
                object->properties() = planned.properties;
                object->properties().name = name;
                retire(context, std::move(object), step.depth);
                continue;
            }
            const ActionQueue::Marks marks = queueMarks(context);
            auto object = instantiate(context, planned.characterId, planned.version, m_nesting + 1, planned.placedFrame,
                this, planned.properties.name.empty() ? nullptr : &planned.properties.name);
            if (!object)
                continue;
            const std::string madeName = object->properties().name;
            object->properties() = planned.properties;
            object->properties().name = madeName;
            object->setParent(this);
            placed(context, *object, planned.clipActions, marks);
            made.emplace(planned.placement, std::move(object));
        }
    }
    // Instances of the frames before the target are made first: their first frames run before
    // the target frame's actions, those the target frame itself places run after them.
    for (const bool targetFrame : {false, true}) {
        if (targetFrame && splitMark)
            *splitMark = context.queue ? context.queue->size() : 0;
        for (const auto& [depth, planned] : plan) {
            if ((planned.placedFrame == frame) != targetFrame)
                continue;
            if (DisplayObject* kept = m_children.at(depth)) {
                // A kept instance keeps its own name, which may not be the one the plan gives.
                if (!kept->scripted()) {
                    std::string name = std::move(kept->properties().name);
                    kept->properties() = planned.properties;
                    kept->properties().name = std::move(name);
                }
                continue;
            }
            const ActionQueue::Marks marks = queueMarks(context);
            auto object = instantiate(context, planned.characterId, planned.version, m_nesting + 1, planned.placedFrame,
                this, planned.properties.name.empty() ? nullptr : &planned.properties.name);
            if (!object)
                continue;
            const std::string madeName = object->properties().name;
            object->properties() = planned.properties;
            object->properties().name = madeName;
            DisplayObject* made = m_children.set(depth, std::move(object));
            placed(context, *made, planned.clipActions, marks);
        }
    }
    m_currentFrame = frame;
    context.changed = true;
}

} // namespace velumo::engine
