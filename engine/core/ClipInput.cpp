#include "engine/core/ClipInput.h"

#include "engine/core/ActionQueue.h"
#include "engine/core/ButtonDef.h"
#include "engine/core/ButtonInstance.h"
#include "engine/core/InstanceGeometry.h"
#include "engine/core/Movie.h"
#include "engine/core/PlayContext.h"
#include "engine/core/ScriptHost.h"
#include "engine/core/SpriteInstance.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace velumo::engine {

void ClipInput::queueToAll(PlayContext& play, SpriteInstance& root, std::uint32_t event, int maxDepth)
{
    if (!play.runsScripts())
        return;
    const int version = play.movie.header().version;
    std::vector<SpriteInstance*> sprites;
    const std::function<void(const DisplayList&, int)> collect = [&](const DisplayList& list, int depthLeft) {
        if (depthLeft <= 0)
            return;
        for (const auto& [depth, child] : list) {
            if (child->unloading())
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
    sprites.push_back(&root);
    collect(root.children(), maxDepth);
    std::stable_sort(sprites.begin(), sprites.end(),
        [](const SpriteInstance* a, const SpriteInstance* b) { return a->serial() > b->serial(); });
    for (SpriteInstance* sprite : sprites) {
        if ((clipEventFlags(sprite->clipActions(), version) & event) != 0
            || play.scripts->hasInputMethod(*sprite, event))
            queue(play, sprite, event);
    }
}

int ClipInput::keyPressCode(int keyCode, int ascii)
{
    static constexpr std::pair<int, int> kNamed[] = {{37, 1}, {39, 2}, {36, 3}, {35, 4}, {45, 5}, {46, 6}, {8, 8},
        {13, 13}, {38, 14}, {40, 15}, {33, 16}, {34, 17}, {9, 18}, {27, 19}};
    for (const auto& [code, number] : kNamed) {
        if (code == keyCode)
            return number;
    }
    return ascii >= 32 && ascii <= 126 ? ascii : 0;
}

void ClipInput::queueKeyPress(PlayContext& play, SpriteInstance& root, int keyCode, int ascii, int maxDepth)
{
    const int number = keyPressCode(keyCode, ascii);
    if (number == 0 || !play.runsScripts())
        return;
    // Buttons in depth order, those inside sprites after their sprite's earlier siblings.
    const std::function<void(const DisplayList&, int)> visit = [&](const DisplayList& list, int depthLeft) {
        if (depthLeft <= 0)
            return;
        for (const auto& [depth, child] : list) {
            if (child->unloading())
                continue;
            if (child->kind() == DisplayKind::Sprite) {
                visit(static_cast<SpriteInstance&>(*child).children(), depthLeft - 1);
                continue;
            }
            if (child->kind() != DisplayKind::Button)
                continue;
            auto& button = static_cast<ButtonInstance&>(*child);
            DisplayObject* timeline = button.parent();
            if (!button.button() || !timeline || timeline->kind() != DisplayKind::Sprite)
                continue;
            // The key number sits in the condition's top seven bits.
            for (const ButtonAction& action : button.button()->actions()) {
                if ((action.conditions >> 9) == number)
                    play.queue->push(ScriptEntry{ScriptEntryKind::Button, timeline->ref(), button.ref(), action.actions,
                        -1, 0, action.conditions});
            }
        }
    };
    visit(root.children(), maxDepth);
}

void ClipInput::queue(PlayContext& play, DisplayObject* clip, std::uint32_t event)
{
    if (!clip || !play.runsScripts())
        return;
    play.queue->push(
        ScriptEntry{ScriptEntryKind::ClipEvent, clip->ref(), clip->ref(), clip->clipActions(), -1, 0, event});
}

SpriteInstance* ClipInput::pressed() const
{
    return static_cast<SpriteInstance*>(m_pressed.get());
}

SpriteInstance* ClipInput::hovered() const
{
    return static_cast<SpriteInstance*>(m_hover.get());
}

SpriteInstance* ClipInput::dragged() const
{
    return static_cast<SpriteInstance*>(m_dragged.get());
}

void ClipInput::hover(PlayContext& play, SpriteInstance* target)
{
    if (SpriteInstance* down = pressed()) {
        const bool over = target == down;
        if (over != m_pressedOver)
            queue(play, down, over ? ClipEventDragOver : ClipEventDragOut);
        m_pressedOver = over;
        return;
    }
    m_pressed = {};
    SpriteInstance* before = hovered();
    if (before == target)
        return;
    if (before)
        queue(play, before, ClipEventRollOut);
    if (target)
        queue(play, target, ClipEventRollOver);
    m_hover = target ? target->ref() : InstanceRef();
}

void ClipInput::press(PlayContext& play, SpriteInstance* target)
{
    hover(play, target);
    if (!target || pressed())
        return;
    m_pressed = target->ref();
    m_pressedOver = true;
    queue(play, target, ClipEventPress);
}

void ClipInput::release(PlayContext& play, SpriteInstance* target)
{
    SpriteInstance* down = pressed();
    if (!down) {
        hover(play, target);
        return;
    }
    // Released inside, the clip is still the one the pointer is over; released outside, it
    // already heard the pointer leave, and whatever is under the pointer now is rolled over.
    const bool inside = target == down;
    queue(play, down, inside ? ClipEventRelease : ClipEventReleaseOutside);
    m_pressed = {};
    m_hover = inside ? down->ref() : InstanceRef();
    hover(play, target);
}

void ClipInput::startDrag(
    SpriteInstance& clip, bool lockCenter, std::optional<QRectF> bounds, std::optional<QPointF> mouse)
{
    m_dragged = clip.ref();
    m_lockCenter = lockCenter;
    m_bounds = bounds ? std::optional<QRectF>(bounds->normalized()) : std::nullopt;
    m_grab = QPointF();
    if (!mouse)
        return;
    if (!lockCenter) {
        bool invertible = false;
        const QTransform toParent = clip.parent() ? stageTransform(*clip.parent()).inverted(&invertible) : QTransform();
        const QPointF pointer = clip.parent() && invertible ? toParent.map(*mouse) : *mouse;
        const Matrix& m = clip.properties().matrix;
        m_grab = QPointF(m.tx, m.ty) - pointer;
    }
    drag(*mouse);
}

bool ClipInput::drag(QPointF mouse)
{
    SpriteInstance* clip = dragged();
    if (!clip)
        return false;
    QPointF pointer = mouse;
    if (clip->parent()) {
        bool invertible = false;
        const QTransform toParent = stageTransform(*clip->parent()).inverted(&invertible);
        if (!invertible)
            return false;
        pointer = toParent.map(mouse);
    }
    QPointF at = pointer + (m_lockCenter ? QPointF() : m_grab);
    if (m_bounds) {
        at.setX(std::clamp(at.x(), m_bounds->left(), m_bounds->right()));
        at.setY(std::clamp(at.y(), m_bounds->top(), m_bounds->bottom()));
    }
    Matrix& m = clip->properties().matrix;
    if (m.tx == at.x() && m.ty == at.y())
        return false;
    m.tx = at.x();
    m.ty = at.y();
    return true;
}

} // namespace velumo::engine
