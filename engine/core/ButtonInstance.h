#pragma once

#include "engine/core/ButtonDef.h"
#include "engine/core/DisplayList.h"

namespace velumo::engine {

// An instance of a button: the characters of its current state, and those of its hit area
// for mouse tests.
class ButtonInstance : public DisplayObject {
public:
    enum class State { Up, Over, Down };

    ButtonInstance(std::uint16_t characterId, const ButtonDef* def, int nesting);
    std::unique_ptr<DisplayObject> clone() const override;

    const ButtonDef* button() const { return m_button; }
    State state() const { return m_state; }
    // Rebuilds the shown characters for `state` (nothing happens when it is the current one) and
    // queues the change's sound and actions.
    void setState(PlayContext& context, State state);
    void start(PlayContext& context);
    void advance(PlayContext& context) override;

    // A disabled button (a script's `enabled = false`) does not answer the mouse: the pointer
    // goes through it to what is below.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    const DisplayList& children() const { return m_children; }
    const DisplayList& hitArea() const { return m_hitArea; }

private:
    void build(PlayContext& context, DisplayList& list, std::uint8_t stateFlag);
    void queueTransition(PlayContext& context, std::uint16_t condition, int soundSlot);

    const ButtonDef* m_button;
    int m_nesting;
    State m_state = State::Up;
    bool m_enabled = true;
    DisplayList m_children;
    DisplayList m_hitArea;
};

} // namespace velumo::engine
