#pragma once

#include "engine/core/DisplayObject.h"

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <optional>

namespace velumo::engine {

struct PlayContext;
class SpriteInstance;

// The mouse and the keys as movie clips hear them: the input clip events (mouseDown, keyUp, ...)
// sent to every clip, the clips that take the mouse as buttons do (press, release, roll over,
// drag over and their methods), and the clip that follows the pointer (startDrag).
class ClipInput {
public:
    // Queues `event` for every timeline on stage that may handle it, not only the one under the
    // pointer: those whose clip actions hold the event or whose scripts gave them its method
    // (onMouseDown, ...). They come in the order of the frame's execution list: the newest first, the
    // root last.
    static void queueToAll(PlayContext& play, SpriteInstance& root, std::uint32_t event, int maxDepth);

    // A key went down (the reference's key code, Key.LEFT is 37, and the character's code):
    // the keyPress actions of every button on stage for that key are queued.
    static void queueKeyPress(PlayContext& play, SpriteInstance& root, int keyCode, int ascii, int maxDepth);
    // The key number a keyPress condition holds for the key: 1 to 19 for the named keys
    // (left 1, right 2, home 3, end 4, insert 5, delete 6, backspace 8, enter 13, up 14,
    // down 15, page up 16, page down 17, tab 18, escape 19), else the character from 32 to
    // 126; 0 for a key no condition names.
    static int keyPressCode(int keyCode, int ascii);

    // The clip under the pointer that takes the mouse (null: none). Without a press it rolls
    // out of the last one and over the new one; while a clip is pressed only that clip hears
    // the pointer leave it (dragOut) and come back (dragOver).
    void hover(PlayContext& play, SpriteInstance* target);
    // The button goes down over `target` (may be null), which is pressed.
    void press(PlayContext& play, SpriteInstance* target);
    // The button goes up over `target`: the pressed clip is released inside it or outside.
    void release(PlayContext& play, SpriteInstance* target);
    // The clip pressed now, or null.
    SpriteInstance* pressed() const;
    // The clip the pointer is over (with no press), or null.
    SpriteInstance* hovered() const;

    // `clip` follows the pointer from now on, its registration point on the pointer when
    // `lockCenter`, else keeping its offset from the pointer at `mouse` (stage twips). Its
    // position stays inside `bounds` (its parent's coordinates, twips). One clip at a time.
    void startDrag(SpriteInstance& clip, bool lockCenter, std::optional<QRectF> bounds, std::optional<QPointF> mouse);
    void stopDrag() { m_dragged = {}; }
    SpriteInstance* dragged() const;
    // Moves the dragged clip after the pointer at `mouse` (stage twips); whether it moved.
    bool drag(QPointF mouse);

private:
    static void queue(PlayContext& play, DisplayObject* clip, std::uint32_t event);

    InstanceRef m_hover;
    InstanceRef m_pressed;
    bool m_pressedOver = false; // the pointer is over the pressed clip
    InstanceRef m_dragged;
    bool m_lockCenter = false;
    QPointF m_grab; // the clip's position less the pointer's, in its parent's coordinates
    std::optional<QRectF> m_bounds;
};

} // namespace velumo::engine
