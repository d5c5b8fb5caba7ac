#include "engine/core/ButtonInstance.h"

#include "engine/core/InstanceFactory.h"
#include "engine/core/Movie.h"
#include "engine/core/PlayContext.h"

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

} // namespace

ButtonInstance::ButtonInstance(std::uint16_t characterId, const ButtonDef* def, int nesting)
    : DisplayObject(DisplayKind::Button, characterId, def)
    , m_button(def)
    , m_nesting(nesting)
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
    m_state = state;
    build(context, m_children, flagFor(state));
    context.changed = true;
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
        auto object = instantiate(context, record.characterId, dictionaryVersion(), m_nesting + 1, 0);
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
