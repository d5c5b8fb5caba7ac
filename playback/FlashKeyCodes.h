#pragma once

#include <QString>
#include <Qt>

namespace velumo {

// The movie's view of a key: the reference's key code (Key.LEFT is 37, "A" is 65) and the code
// of the character it types (0 for keys that type none).
struct FlashKey {
    int code = 0;
    int ascii = 0;
};

// The key code of a Qt key; keys of the keypad have codes of their own. 0 when the movie knows
// no such key.
int flashKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
// The character code of a key press: what it typed, or the control code of the keys that stand
// for one (Enter 13, Backspace 8, Tab 9, Escape 27, Delete 127).
int flashAscii(int qtKey, const QString& text);

} // namespace velumo
