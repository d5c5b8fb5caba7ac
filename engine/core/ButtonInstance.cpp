#include "engine/core/ButtonInstance.h"

#include "engine/core/ActionQueue.h"
#include "engine/core/InstanceFactory.h"
#include "engine/core/Movie.h"
#include "engine/core/PlayContext.h"
#include "engine/core/SoundDef.h"

namespace velumo::engine {

namespace {

std::uint8_t flagFor(ButtonInstance::State state)
{
    switch (state) {
    case ButtonInstance::State::Over:
        return ButtonOver;
    case ButtonInstance::State::Down:
        return ButtonDown;
    case ButtonInstance::State::Up:
        break;
    }
    return ButtonUp;
}

// The BUTTONCONDACTION condition of a state change and the DefineButtonSound slot it plays
// (-1: none). The button goes back to up when the mouse leaves it, pressed or not.
struct Transition {
    std::uint16_t condition;
    int soundSlot;
};

Transition transitionOf(ButtonInstance::State from, ButtonInstance::State to)
{
    using State = ButtonInstance::State;
    if (from == State::Up && to == State::Over)
        return {ButtonIdleToOverUp, 1};
    if (from == State::Over && to == State::Up)
        return {ButtonOverUpToIdle, 0};
    if (from == State::Over && to == State::Down)
        return {ButtonOverUpToOverDown, 2};
    if (from == State::Down && to == State::Over)
        return {ButtonOverDownToOverUp, 3};
    if (from == State::Up && to == State::Down)
        return {ButtonIdleToOverDown, 2};
    return {ButtonOverDownToIdle, 0}; // down to up
}

} // namespace

ButtonInstance::ButtonInstance(std::uint16_t characterId, const ButtonDef* def, int nesting)
    : DisplayObject(DisplayKind::Button, characterId, def)
    , m_button(def)
    , m_nesting(nesting)
    , m_children(this)
    , m_hitArea(this)
{
}

std::unique_ptr<DisplayObject> ButtonInstance::clone() const
{
    auto copy = std::make_unique<ButtonInstance>(characterId(), m_button, m_nesting);
    if (!copyBaseTo(*copy) || !m_children.cloneInto(copy->m_children) || !m_hitArea.cloneInto(copy->m_hitArea))
        return nullptr;
    copy->m_state = m_state;
    return copy;
}

void ButtonInstance::start(PlayContext& context)
{
    build(context, m_children, flagFor(m_state));
    build(context, m_hitArea, ButtonHitTest);
}

void ButtonInstance::setState(PlayContext& context, State state)
{
    if (state == m_state)
        return;
    const Transition transition = transitionOf(m_state, state);
    m_state = state;
    build(context, m_children, flagFor(state));
    context.changed = true;
    queueTransition(context, transition.condition, transition.soundSlot);
}

void ButtonInstance::queueTransition(PlayContext& context, std::uint16_t condition, int soundSlot)
{
    if (context.runsSounds() && soundSlot >= 0 && m_button->sounds()) {
        if (const auto& slot = m_button->sounds()->changes[std::size_t(soundSlot)]) {
            const auto* sound = dynamic_cast<const SoundDef*>(
                context.movie.dictionary().character(slot->soundId, dictionaryVersion()));
            if (sound)
                context.queue->push(SoundStartEntry{slot->soundId, &sound->sound(), &slot->info});
        }
    }
    // A button's actions run in the timeline it is placed on.
    DisplayObject* timeline = parent();
    if (!context.runsScripts() || !timeline || timeline->kind() != DisplayKind::Sprite)
        return;
    for (const ButtonAction& action : m_button->actions()) {
        if (action.conditions & condition)
            context.queue->push(
                ScriptEntry{ScriptEntryKind::Button, timeline->ref(), ref(), action.actions, -1, 0, condition});
    }
}

void ButtonInstance::advance(PlayContext& context)
{
    if (!context.spend())
        return;
    for (const auto& [depth, child] : m_children) {
        if (child->bornTick() != context.tick)
            child->advance(context);
    }
}

void ButtonInstance::build(PlayContext& context, DisplayList& list, std::uint8_t stateFlag)
{
    list.clear();
    // Past the nesting limit a button stays empty, in every state.
    if (m_nesting > context.movie.limits().maxSpriteNesting)
        return;
    for (const ButtonRecord& record : m_button->records()) {
        if (!context.spend())
            break;
        if (!(record.states & stateFlag))
            continue;
        auto object = instantiate(context, record.characterId, dictionaryVersion(), m_nesting + 1, 0, nullptr);
        if (!object)
            continue;
        DisplayProperties& properties = object->properties();
        properties.matrix = record.matrix;
        properties.colorTransform = record.colorTransform;
        properties.blendMode = record.blendMode;
        list.set(record.depth, std::move(object));
    }
}

} // namespace velumo::engine
