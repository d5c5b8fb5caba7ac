#pragma once

namespace velumo::engine::avm1 {

class Interpreter;

// The host's keyboard and mouse as the Key and Mouse objects hear them. The host calls these
// between frames with the reference's key codes (Key.LEFT is 37) and the character's code; the
// listeners added with Key.addListener and Mouse.addListener are told at once.
void keyPressed(Interpreter& vm, int keyCode, int ascii);
void keyReleased(Interpreter& vm, int keyCode, int ascii);
enum class MouseInput { Down, Up, Move };
void mouseInput(Interpreter& vm, MouseInput input);
// Wheel steps (positive away from the user).
void mouseWheel(Interpreter& vm, int delta);
// Mouse.hide() was called more recently than Mouse.show().
bool mouseHidden(Interpreter& vm);

} // namespace velumo::engine::avm1
