#include "engine/core/Player.h"

#include "engine/core/ButtonInstance.h"
#include "engine/core/ChildList.h"
#include "engine/core/DrawableInstance.h"
#include "engine/core/InstanceGeometry.h"
#include "engine/core/PlayContext.h"
#include "engine/core/SoundOwners.h"
#include "engine/core/VideoInstance.h"
#include "engine/shape/ShapeDef.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <vector>

namespace velumo::engine {

namespace {

constexpr int KeyInterval = 32;
constexpr std::size_t MaxKeyedStates = 512;

QPointF toLocal(const DisplayObject& object, QPointF parentPoint)
{
    bool invertible = false;
    const QTransform inverse = object.properties().matrix.toQTransform().inverted(&invertible);
    return invertible ? inverse.map(parentPoint) : QPointF(1e12, 1e12);
}

bool listHit(const DisplayList& list, QPointF point, int depthLeft);

// Whether `point` (in the parent's coordinates) falls inside what `mask` clips to, as the
// renderer builds it: a sprite or button masks with its shown children, masks among them left
// out.
bool maskHit(const DisplayObject& mask, QPointF parentPoint, int depthLeft)
{
    if (depthLeft <= 0)
        return false;
    const QPointF local = toLocal(mask, parentPoint);
    switch (mask.kind()) {
    case DisplayKind::Drawable: {
        auto& drawable = static_cast<const DrawableInstance&>(mask);
        DrawParams params;
        params.ratio = mask.properties().ratio;
        params.text = drawable.text();
        params.field = drawable.fieldState();
        return drawable.drawable()->hitTest(local, params);
    }
    case DisplayKind::Bitmap: {
        auto& bitmap = static_cast<const BitmapInstance&>(mask);
        return QRectF(0, 0, bitmap.bitmap()->width() * TwipsPerPixel, bitmap.bitmap()->height() * TwipsPerPixel)
            .contains(local);
    }
    case DisplayKind::Video:
        return mask.def()->bounds().contains(local);
    case DisplayKind::Sprite:
    case DisplayKind::Button: {
        const DisplayList& children = *childrenOf(mask);
        for (const auto& [depth, child] : children) {
            if (child->properties().clipDepth == 0 && maskHit(*child, local, depthLeft - 1))
                return true;
        }
        return false;
    }
    case DisplayKind::Empty:
        break;
    }
    return false;
}

// For each entry of `list` in depth order, whether a mask below it (clip depth) leaves `point`
// out; masks themselves count as left out, as they are never drawn. Empty when the list has no
// mask, the common case.
std::vector<bool> maskedOut(const DisplayList& list, QPointF point, int depthLeft)
{
    std::vector<bool> out;
    const bool anyMask = std::any_of(
        list.begin(), list.end(), [](const auto& entry) { return entry.second->properties().clipDepth > 0; });
    if (!anyMask)
        return out;
    out.reserve(list.size());
    // The last depths covered by the masks that miss the point, nearest end on top.
    std::priority_queue<int, std::vector<int>, std::greater<>> missing;
    for (const auto& [depth, child] : list) {
        while (!missing.empty() && missing.top() < depth)
            missing.pop();
        if (child->properties().clipDepth > 0) {
            if (!maskHit(*child, point, depthLeft))
                missing.push(child->properties().clipDepth);
            out.push_back(true);
            continue;
        }
        out.push_back(!missing.empty());
    }
    return out;
}

// Whether `point` (in the list's coordinates) touches any drawn part of the list.
// Whether what a script drew into `sprite` covers `point` (in the sprite's coordinates): a clip
// holds the mouse by its drawing as by its shapes.
bool drawingHit(const SpriteInstance& sprite, QPointF point)
{
    const Drawing* drawing = sprite.drawn();
    if (!drawing || drawing->empty())
        return false;
    const std::shared_ptr<const ShapeDef> shape = drawing->shape();
    return shape && shape->hitTest(point, DrawParams{});
}

bool listHit(const DisplayList& list, QPointF point, int depthLeft)
{
    if (depthLeft <= 0)
        return false;
    const std::vector<bool> masked = maskedOut(list, point, depthLeft - 1);
    std::size_t index = 0;
    for (const auto& [depth, child] : list) {
        if ((!masked.empty() && masked[index++]) || !child->properties().visible)
            continue;
        const QPointF local = toLocal(*child, point);
        switch (child->kind()) {
        case DisplayKind::Drawable: {
            auto* drawable = static_cast<const DrawableInstance*>(child.get());
            DrawParams params;
            params.ratio = child->properties().ratio;
            params.text = drawable->text();
            params.field = drawable->fieldState();
            if (drawable->drawable()->hitTest(local, params))
                return true;
            break;
        }
        case DisplayKind::Bitmap: {
            auto* bitmap = static_cast<const BitmapInstance*>(child.get());
            if (QRectF(0, 0, bitmap->bitmap()->width() * TwipsPerPixel, bitmap->bitmap()->height() * TwipsPerPixel)
                    .contains(local))
                return true;
            break;
        }
        case DisplayKind::Video:
            if (child->def()->bounds().contains(local))
                return true;
            break;
        case DisplayKind::Sprite: {
            auto* sprite = static_cast<const SpriteInstance*>(child.get());
            if (drawingHit(*sprite, local) || listHit(sprite->children(), local, depthLeft - 1))
                return true;
            break;
        }
        case DisplayKind::Button:
            if (listHit(static_cast<const ButtonInstance*>(child.get())->hitArea(), local, depthLeft - 1))
                return true;
            break;
        case DisplayKind::Empty:
            break;
        }
    }
    return false;
}

// The topmost button under `point` in `list`, searching sprites too, or the topmost clip that
// takes the mouse as a button (`scripts` says which): such a clip takes the mouse for all it
// holds, hit by its own shapes or by its hitArea's. A mask hides what it covers from the mouse
// outside its shape, as it does from the eye.
DisplayObject* findTarget(const DisplayList& list, QPointF point, QPointF rootPoint, int depthLeft, ScriptHost* scripts)
{
    if (depthLeft <= 0)
        return nullptr;
    const std::vector<bool> masked = maskedOut(list, point, depthLeft - 1);
    std::size_t index = list.size();
    for (auto it = list.objects().rbegin(); it != list.objects().rend(); ++it) {
        --index;
        DisplayObject* child = it->second.get();
        if ((!masked.empty() && masked[index]) || !child->properties().visible || child->properties().clipDepth > 0)
            continue;
        const QPointF local = toLocal(*child, point);
        if (child->kind() == DisplayKind::Button) {
            auto* button = static_cast<ButtonInstance*>(child);
            if (button->enabled() && listHit(button->hitArea(), local, depthLeft - 1))
                return button;
        } else if (child->kind() == DisplayKind::Sprite) {
            auto* sprite = static_cast<SpriteInstance*>(child);
            if (const auto clip = scripts ? scripts->clipButton(*sprite) : std::nullopt) {
                const bool hit = clip->hitArea
                    ? shapeHit(*clip->hitArea, rootPoint)
                    : drawingHit(*sprite, local) || listHit(sprite->children(), local, depthLeft - 1);
                if (hit)
                    return sprite;
                continue;
            }
            if (DisplayObject* inner = findTarget(sprite->children(), local, rootPoint, depthLeft - 1, scripts))
                return inner;
        }
    }
    return nullptr;
}

// The innermost clip in `list` (held by `owner`) with a shape under `rootPoint`, the topmost
// first; `skip` and what it holds are left out, as are buttons.
SpriteInstance* findDropTarget(
    const DisplayList& list, SpriteInstance* owner, QPointF rootPoint, int depthLeft, const DisplayObject* skip)
{
    if (depthLeft <= 0)
        return nullptr;
    for (auto it = list.objects().rbegin(); it != list.objects().rend(); ++it) {
        DisplayObject* child = it->second.get();
        if (child == skip || !child->properties().visible || child->properties().clipDepth > 0)
            continue;
        switch (child->kind()) {
        case DisplayKind::Sprite: {
            auto* sprite = static_cast<SpriteInstance*>(child);
            if (SpriteInstance* inner = findDropTarget(sprite->children(), sprite, rootPoint, depthLeft - 1, skip))
                return inner;
            break;
        }
        case DisplayKind::Drawable:
        case DisplayKind::Bitmap:
        case DisplayKind::Video:
            if (shapeHit(*child, rootPoint))
                return owner;
            break;
        case DisplayKind::Button:
        case DisplayKind::Empty:
            break;
        }
    }
    return nullptr;
}

void forEachInstance(const DisplayList& list, const std::function<void(DisplayObject&)>& visit)
{
    for (const auto& [depth, child] : list) {
        visit(*child);
        if (child->kind() == DisplayKind::Sprite)
            forEachInstance(static_cast<SpriteInstance*>(child.get())->children(), visit);
        else if (child->kind() == DisplayKind::Button)
            forEachInstance(static_cast<ButtonInstance*>(child.get())->children(), visit);
    }
}

} // namespace

Player::Player(std::shared_ptr<const Movie> movie, const PlayerBackends& backends)
    : m_movie(std::move(movie))
    , m_instances(m_movie->limits().maxDisplayObjects)
    , m_scripts(backends.scripts)
    , m_audio(backends.audio)
    , m_video(backends.video)
{
    m_clock.start(FrameClock::Clock::now(), m_movie->frameRate());
    // Decoded sound counts against the movie's memory, which lives as long as the sound does.
    if (m_audio)
        m_audio->setMemoryBudget(std::shared_ptr<MemoryBudget>(m_movie, &m_movie->budget()));
    m_root = std::make_unique<SpriteInstance>(0, nullptr, m_movie->timeline(), 0);
    restart(false);
}

Player::~Player()
{
    if (m_audio)
        m_audio->stopAll();
    // Instances release into m_instances; drop them while it still exists.
    m_keyed.clear();
    m_root.reset();
}

PlayContext Player::context(bool seeking)
{
    PlayContext play{*m_movie, m_instances, m_root.get(), &m_queue, m_scripts, m_audio, m_video, &m_nextStreamId};
    play.seeking = seeking;
    play.removed = &m_removed;
    play.unloading = &m_unloading;
    play.nextInstanceName = &m_nextInstanceName;
    play.nextSerial = &m_nextSerial;
    play.tick = m_tick;
    play.workLeft = m_movie->limits().maxWorkPerStep;
    return play;
}

void Player::restart(bool seeking)
{
    ++m_tick;
    PlayContext play = context(seeking);
    m_root->setBornTick(m_tick);
    m_root->start(play);
    // The root's load event (its onLoad) comes once, after everything its first frame queued.
    if (!seeking && !m_rootLoaded && play.runsScripts() && play.wantsEvent(false)) {
        m_queue.push(ScriptEntry{ScriptEntryKind::ClipEvent, m_root->ref(), m_root->ref(), {}, -1, 0, ClipEventLoad});
        m_rootLoaded = true;
    }
    updateButtons(play);
    if (!seeking)
        queueInitActions();
    dispatch();
    if (m_scripts)
        m_scripts->stepDone(*this);
    m_pristine = true;
    ++m_pictureVersion;
}

void Player::setPlaying(bool playing)
{
    if (!playing)
        stopStreams();
    m_playing = playing;
    m_heldAtEnd = false;
    // The host's play resumes a root that a script stopped, as the control's Play does.
    if (playing)
        m_root->setPlaying(true);
}

void Player::runOne(std::size_t* jumpWorkLeft, bool seeking, std::vector<InstanceRef>* seekBorn)
{
    if (m_root->playing() && m_root->currentFrame() + 1 >= m_root->frameCount() && m_root->frameCount() > 1)
        m_pristine = false; // this tick loops back to the start
    ++m_tick;
    PlayContext play = context(seeking);
    play.seekBorn = seekBorn;
    if (jumpWorkLeft)
        play.workLeft = std::min(play.workLeft, *jumpWorkLeft);
    const std::size_t workBefore = play.workLeft;
    advanceTimelines(play);
    updateButtons(play);
    if (play.changed)
        ++m_pictureVersion;
    if (jumpWorkLeft)
        *jumpWorkLeft -= workBefore - play.workLeft;
    if (!seeking && seekBorn) {
        // Clips a jump made on the way that are still there get their load event first.
        queueLoadEvents(*seekBorn);
        seekBorn->clear();
    }
    if (!seeking)
        queueInitActions();
    dispatch();
    // The dragged clip follows the pointer after every frame too, wherever its parent or the
    // frame's scripts moved it.
    if (m_mouse && m_clipInput.drag(*m_mouse))
        ++m_pictureVersion;
    keepKeyedState();
}

void Player::advanceTimelines(PlayContext& play)
{
    // The execution list: every timeline on stage made before this tick, those inside the
    // states of buttons too. A timeline that a script or a frame removes on the way does not run.
    std::vector<SpriteInstance*> sprites;
    const int maxDepth = m_movie->limits().maxSpriteNesting + 2;
    const std::function<void(const DisplayList&, int)> collect = [&](const DisplayList& list, int depthLeft) {
        if (depthLeft <= 0)
            return;
        for (const auto& [depth, child] : list) {
            if (child->bornTick() == play.tick || child->unloading())
                continue;
            if (child->kind() == DisplayKind::Sprite) {
                auto& sprite = static_cast<SpriteInstance&>(*child);
                sprites.push_back(&sprite);
                collect(sprite.children(), depthLeft - 1);
            } else if (child->kind() == DisplayKind::Button) {
                collect(static_cast<ButtonInstance&>(*child).children(), depthLeft - 1);
            }
        }
    };
    sprites.push_back(m_root.get());
    collect(m_root->children(), maxDepth);
    std::stable_sort(sprites.begin(), sprites.end(),
        [](const SpriteInstance* a, const SpriteInstance* b) { return a->serial() > b->serial(); });
    std::vector<InstanceRef> order;
    order.reserve(sprites.size());
    for (SpriteInstance* sprite : sprites)
        order.push_back(sprite->ref());
    for (const InstanceRef& ref : order) {
        auto* sprite = static_cast<SpriteInstance*>(ref.get());
        if (sprite && (sprite == m_root.get() || onStage(*sprite)))
            sprite->advanceSelf(play);
    }
}

void Player::queueLoadEvents(const std::vector<InstanceRef>& made)
{
    if (!m_scripts)
        return;
    std::vector<QueueEntry> entries;
    for (const InstanceRef& ref : made) {
        DisplayObject* object = ref.get();
        if (!object)
            continue;
        DisplayObject* scope = object->kind() == DisplayKind::Sprite ? object : object->parent();
        if (scope)
            entries.push_back(ScriptEntry{
                ScriptEntryKind::ClipEvent, scope->ref(), ref, object->clipActions(), -1, 0, ClipEventLoad});
    }
    m_queue.pushFront(std::move(entries));
}

void Player::queueInitActions()
{
    // DoInitAction runs once, before the first run of its frame or of any frame after it.
    const int frame = std::min(m_root->currentFrame(), m_movie->timeline().frameCount() - 1);
    if (frame <= m_initScanned)
        return;
    std::vector<QueueEntry> entries;
    for (int f = m_initScanned + 1; f <= frame; ++f) {
        for (const InitAction& init : m_movie->timeline().frames[std::size_t(f)].initActions)
            entries.push_back(ScriptEntry{ScriptEntryKind::Init, m_root->ref(), {}, init.actions, f, init.spriteId});
    }
    m_initScanned = frame;
    // They run before everything else the step queued, the events of clips placed included.
    if (m_scripts) {
        for (QueueEntry& entry : entries)
            m_queue.pushToLane(ActionQueue::Lane::InitAction, std::move(entry));
    }
}

void Player::dispatch()
{
    // Entries a script adds (its gotos) run in the pass that is going on.
    if (m_dispatching || (!m_queue.pending() && m_streams.empty())) {
        if (!m_dispatching) {
            m_queue.clear();
            m_removed.clear();
            dropUnloaded();
        }
        return;
    }
    m_dispatching = true;
    std::size_t budget = m_movie->limits().maxWorkPerStep;
    while (m_queue.pending() && budget-- > 0) {
        QueueEntry entry = m_queue.take();
        if (auto* script = std::get_if<ScriptEntry>(&entry)) {
            // A timeline removed after its actions were queued runs none of them, except the
            // unload events its removal queued.
            DisplayObject* scope = script->timeline.get();
            const bool unload = script->kind == ScriptEntryKind::ClipEvent && script->event == ClipEventUnload;
            // A clip placed and removed in one step still gets its initialize, construct and
            // load events while it waits for its unload; its frames do not run.
            const bool making = script->kind == ScriptEntryKind::ClipEvent
                && (script->event == ClipEventInitialize || script->event == ClipEventConstruct
                    || script->event == ClipEventLoad);
            if (m_scripts && scope && (unload || onStage(*scope) || (making && waitsForUnload(*scope)))) {
                m_scriptsRan = true;
                m_scripts->run(*this, *script);
            }
            continue;
        }
        if (!m_audio)
            continue;
        if (auto* start = std::get_if<SoundStartEntry>(&entry)) {
            m_audio->startOwnedSound(
                start->soundId, *start->sound, *start->info, soundOwnerChain(start->timeline.get()));
        } else if (auto* stream = std::get_if<StreamStartEntry>(&entry)) {
            if (stream->timeline.alive()) {
                m_streams[stream->stream] = stream->timeline;
                m_audio->streamStart(stream->stream, *stream->info, stream->frame);
                m_audio->setStreamOwners(stream->stream, soundOwnerChain(stream->timeline.get()));
                if (auto* sprite = dynamic_cast<SpriteInstance*>(stream->timeline.get()))
                    m_streamSync.streamStarted(stream->stream, *sprite, sprite == m_root.get());
            }
        } else if (auto* block = std::get_if<StreamBlockEntry>(&entry)) {
            // A timeline removed later in the same step plays none of the blocks it queued.
            auto stream = m_streams.find(block->stream);
            DisplayObject* owner = stream == m_streams.end() ? nullptr : stream->second.get();
            if (owner && onStage(*owner))
                m_streamSync.frameBlock(*m_audio, block->stream, block->frame, block->block);
        } else if (auto* stop = std::get_if<StreamStopEntry>(&entry)) {
            m_streamSync.streamStopped(stop->stream);
            if (m_streams.erase(stop->stream))
                m_audio->streamStop(stop->stream);
        }
    }
    m_queue.clear();
    m_removed.clear();
    dropUnloaded();
    // A timeline that left the stage takes its stream sound with it.
    for (auto it = m_streams.begin(); it != m_streams.end();) {
        if (it->second.alive()) {
            ++it;
            continue;
        }
        if (m_audio)
            m_audio->streamStop(it->first);
        m_streamSync.streamStopped(it->first);
        it = m_streams.erase(it);
    }
    m_dispatching = false;
}

bool Player::onStage(const DisplayObject& object) const
{
    int depthLeft = m_movie->limits().maxSpriteNesting + 4;
    const DisplayObject* at = &object;
    while (at->parent() && depthLeft-- > 0) {
        if (at->unloading())
            return false;
        at = at->parent();
    }
    return at == m_root.get();
}

bool Player::waitsForUnload(const DisplayObject& object) const
{
    int depthLeft = m_movie->limits().maxSpriteNesting + 4;
    bool waiting = false;
    const DisplayObject* at = &object;
    while (at->parent() && depthLeft-- > 0) {
        waiting = waiting || at->unloading();
        at = at->parent();
    }
    return waiting && at == m_root.get();
}

void Player::dropUnloaded()
{
    std::vector<InstanceRef> waiting;
    waiting.swap(m_unloading);
    for (const InstanceRef& ref : waiting) {
        DisplayObject* object = ref.get();
        DisplayObject* parent = object ? object->parent() : nullptr;
        if (!parent || parent->kind() != DisplayKind::Sprite)
            continue;
        auto& list = static_cast<SpriteInstance*>(parent)->children();
        for (const auto& [depth, child] : list) {
            if (child.get() == object) {
                list.remove(depth);
                break;
            }
        }
    }
    if (!waiting.empty())
        ++m_pictureVersion;
}

void Player::stopStreams()
{
    for (const auto& [id, timeline] : m_streams) {
        if (auto* sprite = static_cast<SpriteInstance*>(timeline.get()))
            sprite->streamStopped();
        if (m_audio)
            m_audio->streamStop(id);
        m_streamSync.streamStopped(id);
    }
    m_streams.clear();
}

bool Player::tick()
{
    if (!running())
        return false;
    if (m_playing && !m_loop && m_root->currentFrame() + 1 >= m_root->frameCount()) {
        // The root stops at its end; the clips on stage go on, as in a standalone player.
        m_playing = false;
        m_heldAtEnd = true;
        return false;
    }
    const std::uint64_t before = m_pictureVersion;
    if (m_heldAtEnd) {
        m_pristine = false; // the clips move on while the root stands still
        m_root->setPlaying(false);
        runOne();
        m_root->setPlaying(true);
    } else {
        runOne();
    }
    if (m_scripts)
        m_scripts->stepDone(*this);
    return m_pictureVersion != before;
}

void Player::keepKeyedState()
{
    const int frame = m_root->currentFrame();
    // Scripts may place, move and remove instances: what is on stage then is not what the
    // timeline's commands alone make.
    if (!m_pristine || m_scriptsRan || frame <= 0 || frame % KeyInterval != 0 || m_keyed.count(frame)
        || m_keyed.size() >= MaxKeyedStates)
        return;
    // Keyed states may use at most half of the instance budget, so they never starve the
    // movie that is playing.
    const std::size_t before = m_instances.used();
    if (before > m_instances.limit() / 2)
        return;
    auto copy = std::make_unique<DisplayList>();
    if (!m_root->children().cloneInto(*copy))
        return;
    m_keyedInstances += m_instances.used() - before;
    m_keyed.emplace(frame, std::move(copy));
}

void Player::gotoFrame(int frame)
{
    frame = std::clamp(frame, 0, totalFrames() - 1);
    if (frame == currentFrame())
        return;
    // A jump ends every stream sound; the timelines that still run start theirs at the target.
    stopStreams();
    std::vector<InstanceRef> seekBorn;
    if (!m_pristine || frame < currentFrame()) {
        // Back to the nearest keyed state before the target, or to the very start: the step to
        // the target is the one that runs.
        auto it = m_keyed.lower_bound(frame);
        if (it != m_keyed.begin()) {
            --it;
            m_root->restoreDisplayState(it->first, *it->second);
            m_pristine = true;
            m_buttonsTouched = true; // the copy may hold buttons in any state
        } else {
            restart(frame > 0);
        }
    }
    // A jump that runs out of work stops short: the movie shows the frame it got to.
    std::size_t workLeft = m_movie->limits().maxWorkPerJump;
    while (currentFrame() < frame && workLeft > 0) {
        const int before = currentFrame();
        runOne(&workLeft, currentFrame() + 1 < frame, &seekBorn);
        if (currentFrame() == before)
            break;
    }
    PlayContext play = context();
    if (currentFrame() != frame) {
        // Stopped short: the frame it got to runs.
        queueLoadEvents(seekBorn);
        queueInitActions();
        m_root->runCurrentFrame(play);
    }
    updateButtons(play);
    dispatch();
    ++m_pictureVersion;
}

void Player::nextFrame()
{
    gotoFrame(currentFrame() + 1);
    setPlaying(false);
}

void Player::prevFrame()
{
    gotoFrame(currentFrame() - 1);
    setPlaying(false);
}

void Player::gotoTimelineFrame(SpriteInstance& timeline, int frame)
{
    ++m_tick;
    PlayContext play = context();
    timeline.gotoFrame(play, frame);
    if (&timeline == m_root.get())
        m_pristine = false;
    if (play.changed)
        ++m_pictureVersion;
    dispatch();
}

bool Player::animating() const
{
    if ((m_scripts && m_movie->hasScripts()) || totalFrames() > 1)
        return true;
    bool found = false;
    forEachInstance(m_root->children(), [&](DisplayObject& object) {
        if (object.kind() == DisplayKind::Sprite && static_cast<SpriteInstance&>(object).frameCount() > 1)
            found = true;
    });
    return found;
}

bool Player::setVariable(const QString& path, const ScriptValue& value)
{
    auto target = resolveVariable(*m_root, nullptr, path);
    if (!target)
        return false;
    setVariable(*target, value);
    return true;
}

void Player::setVariable(const VariableTarget& target, const ScriptValue& value)
{
    target.timeline->setVariable(target.name, value);
    const QString text = value.toString();
    if (m_scripts)
        m_scripts->hostSetVariable(*this, *target.timeline, target.name, text);
    forEachInstance(m_root->children(), [&](DisplayObject& object) {
        if (object.kind() != DisplayKind::Drawable)
            return;
        auto& drawable = static_cast<DrawableInstance&>(object);
        if (drawable.variableName().isEmpty())
            return;
        // An edit text's path starts from the timeline it is placed on.
        DisplayObject* owner = drawable.parent();
        auto* base = owner && owner->kind() == DisplayKind::Sprite ? static_cast<SpriteInstance*>(owner) : nullptr;
        if (resolveVariable(*m_root, base, drawable.variableName()) == target)
            drawable.setText(text);
    });
    ++m_pictureVersion;
}

std::optional<ScriptValue> Player::variableValue(const QString& path) const
{
    auto target = resolveVariable(*m_root, nullptr, path);
    if (!target)
        return std::nullopt;
    return target->timeline->variable(target->name);
}

std::optional<QString> Player::variable(const QString& path) const
{
    auto value = variableValue(path);
    if (!value)
        return std::nullopt;
    return value->toString();
}

DisplayObject* Player::targetAt(QPointF stageTwips) const
{
    // The root's coordinates are the stage's.
    return findTarget(m_root->children(), stageTwips, stageTwips, m_movie->limits().maxSpriteNesting + 2, m_scripts);
}

bool Player::updateButtons(PlayContext& play)
{
    DisplayObject* target = m_mouse ? targetAt(*m_mouse) : nullptr;
    ButtonInstance* hovered
        = target && target->kind() == DisplayKind::Button ? static_cast<ButtonInstance*>(target) : nullptr;
    auto* clip = target && target->kind() == DisplayKind::Sprite ? static_cast<SpriteInstance*>(target) : nullptr;
    m_clipInput.hover(play, clip);
    const auto clipButton = clip && m_scripts ? m_scripts->clipButton(*clip) : std::nullopt;
    m_overButton = hovered != nullptr || (clipButton && clipButton->handCursor);
    // Buttons are made in their up state: with no button touched since the last walk there
    // is nothing to reset, which spares a walk of the whole tree every frame.
    if (!hovered && !m_buttonsTouched)
        return play.changed;
    m_buttonsTouched = hovered != nullptr;
    // Buttons inside a button's states are left out: they never take the mouse themselves, and
    // a new state of the outer button rebuilds (destroys) them.
    std::vector<ButtonInstance*> buttons;
    const std::function<void(const DisplayList&)> collect = [&](const DisplayList& list) {
        for (const auto& [depth, child] : list) {
            if (child->kind() == DisplayKind::Button)
                buttons.push_back(static_cast<ButtonInstance*>(child.get()));
            else if (child->kind() == DisplayKind::Sprite)
                collect(static_cast<SpriteInstance*>(child.get())->children());
        }
    };
    collect(m_root->children());
    // States change after the walk: a new state rebuilds the button's children.
    for (ButtonInstance* button : buttons) {
        if (button == hovered)
            button->setState(play, m_mouseDown ? ButtonInstance::State::Down : ButtonInstance::State::Over);
        else
            button->setState(play, ButtonInstance::State::Up);
    }
    return play.changed;
}

// Input reaches the movie in this order: the clip events and methods every clip hears
// (mouseMove, mouseDown, mouseUp, keyDown, keyUp), then the buttons and the clips that take the
// mouse as buttons. The Mouse and Key listeners are the script host's, told by the host.
bool Player::inputDone(PlayContext& play, bool changed)
{
    dispatch();
    if (m_scripts)
        m_scripts->stepDone(*this);
    if (!changed && !play.changed)
        return false;
    ++m_pictureVersion;
    return true;
}

int Player::inputDepth() const
{
    return m_movie->limits().maxSpriteNesting + 2;
}

bool Player::mouseMove(QPointF stageTwips)
{
    const bool moved = !m_mouse || *m_mouse != stageTwips;
    m_mouse = stageTwips;
    ++m_tick;
    PlayContext play = context();
    const bool dragged = m_clipInput.drag(stageTwips);
    if (moved)
        ClipInput::queueToAll(play, *m_root, ClipEventMouseMove, inputDepth());
    const bool changed = updateButtons(play);
    return inputDone(play, changed || dragged);
}

bool Player::mouseDown()
{
    m_mouseDown = true;
    ++m_tick;
    PlayContext play = context();
    ClipInput::queueToAll(play, *m_root, ClipEventMouseDown, inputDepth());
    const bool changed = updateButtons(play);
    DisplayObject* target = m_mouse ? targetAt(*m_mouse) : nullptr;
    m_clipInput.press(
        play, target && target->kind() == DisplayKind::Sprite ? static_cast<SpriteInstance*>(target) : nullptr);
    return inputDone(play, changed);
}

bool Player::mouseUp()
{
    // Releasing over a pressed button is its down-to-over change: its "release" actions run.
    m_mouseDown = false;
    ++m_tick;
    PlayContext play = context();
    ClipInput::queueToAll(play, *m_root, ClipEventMouseUp, inputDepth());
    DisplayObject* target = m_mouse ? targetAt(*m_mouse) : nullptr;
    m_clipInput.release(
        play, target && target->kind() == DisplayKind::Sprite ? static_cast<SpriteInstance*>(target) : nullptr);
    const bool changed = updateButtons(play);
    return inputDone(play, changed);
}

bool Player::mouseLeave()
{
    m_mouse.reset();
    m_mouseDown = false;
    ++m_tick;
    PlayContext play = context();
    if (m_clipInput.pressed())
        m_clipInput.release(play, nullptr);
    const bool changed = updateButtons(play);
    return inputDone(play, changed);
}

bool Player::keyDown(int keyCode, int ascii)
{
    ++m_tick;
    PlayContext play = context();
    ClipInput::queueToAll(play, *m_root, ClipEventKeyDown, inputDepth());
    ClipInput::queueKeyPress(play, *m_root, keyCode, ascii, inputDepth());
    return inputDone(play, false);
}

bool Player::keyUp()
{
    ++m_tick;
    PlayContext play = context();
    ClipInput::queueToAll(play, *m_root, ClipEventKeyUp, inputDepth());
    return inputDone(play, false);
}

SpriteInstance* Player::dropTarget() const
{
    const SpriteInstance* clip = m_clipInput.dragged();
    if (!clip || !m_mouse)
        return nullptr;
    SpriteInstance* found = findDropTarget(m_root->children(), m_root.get(), *m_mouse, inputDepth(), clip);
    return found == m_root.get() ? nullptr : found;
}

void Player::startDrag(SpriteInstance& clip, bool lockCenter, std::optional<QRectF> bounds)
{
    m_clipInput.startDrag(clip, lockCenter, bounds, m_mouse);
    ++m_pictureVersion;
}

} // namespace velumo::engine
