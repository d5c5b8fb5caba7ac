// How clips take the mouse as buttons, answered from their clip actions and script members.
#include "engine/avm1/Avm1ScriptHost.h"

#include "engine/avm1/ClipObject.h"
#include "engine/core/Player.h"
#include "engine/core/SpriteInstance.h"

#include <array>
#include <string_view>

namespace velumo::engine::avm1 {

namespace {

constexpr std::uint32_t kButtonEvents = ClipEventPress | ClipEventRelease | ClipEventReleaseOutside | ClipEventRollOver
    | ClipEventRollOut | ClipEventDragOver | ClipEventDragOut;

constexpr std::array<std::string_view, 7> kButtonMethods
    = {"onPress", "onRelease", "onReleaseOutside", "onRollOver", "onRollOut", "onDragOver", "onDragOut"};

// A member's plain value through the prototype chain; undefined when it is missing or has a
// getter: asked during the display walk, where no script may run.
Value plainMember(Interpreter& vm, Object* object, std::string_view name)
{
    const StringCell* key = vm.heap().keyOf(name);
    // A chain that loops is cut where it would.
    for (int left = 256; object && left > 0; --left, object = object->proto()) {
        if (const Property* found = object->findOwn(key))
            return found->isVirtual() ? Value() : found->value;
    }
    return Value();
}

} // namespace

bool Avm1ScriptHost::hasInputMethod(const SpriteInstance& sprite, std::uint32_t event)
{
    if (m_vm.swfVersion() < 6)
        return false;
    std::string_view method;
    switch (event) {
    case ClipEventMouseMove:
        method = "onMouseMove";
        break;
    case ClipEventMouseDown:
        method = "onMouseDown";
        break;
    case ClipEventMouseUp:
        method = "onMouseUp";
        break;
    case ClipEventKeyDown:
        method = "onKeyDown";
        break;
    case ClipEventKeyUp:
        method = "onKeyUp";
        break;
    default:
        return false;
    }
    auto it = m_timelines.find(&sprite);
    SpriteTimeline* timeline = it != m_timelines.end() && it->second->alive() ? it->second.get() : nullptr;
    return m_vm.hasClipMethod(timeline, method);
}

std::optional<ClipButton> Avm1ScriptHost::clipButton(const SpriteInstance& sprite)
{
    auto it = m_timelines.find(&sprite);
    SpriteTimeline* timeline = it != m_timelines.end() && it->second->alive() ? it->second.get() : nullptr;
    // Button handlers among the clip actions count in every version, the methods from SWF 6 on
    // (where the player calls them).
    const int version = m_player ? m_player->movie().header().version : m_vm.swfVersion();
    bool handles = (clipEventFlags(sprite.clipActions(), version) & kButtonEvents) != 0;
    if (!handles && m_vm.swfVersion() >= 6) {
        for (std::string_view method : kButtonMethods) {
            if (m_vm.hasClipMethod(timeline, method)) {
                handles = true;
                break;
            }
        }
    }
    if (!handles)
        return std::nullopt;
    ClipButton button;
    if (!timeline)
        return button;
    // enabled and useHandCursor are true unless a script set them otherwise.
    Object* self = m_vm.clipObject(*timeline);
    const Value enabled = plainMember(m_vm, self, "enabled");
    if (!enabled.isUndefined() && !m_vm.toBoolean(enabled))
        return std::nullopt;
    const Value hand = plainMember(m_vm, self, "useHandCursor");
    button.handCursor = hand.isUndefined() || m_vm.toBoolean(hand);
    const Value area = plainMember(m_vm, self, "hitArea");
    if (area.isObject()) {
        if (auto* clip = dynamic_cast<ClipObject*>(area.asObject())) {
            if (auto* adapter = dynamic_cast<SpriteTimeline*>(clip->timeline()); adapter && adapter->alive())
                button.hitArea = adapter->sprite();
        }
    }
    return button;
}

} // namespace velumo::engine::avm1
