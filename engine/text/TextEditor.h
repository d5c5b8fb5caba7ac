#pragma once

#include <QString>

namespace velumo::engine {

class TextFieldState;

// The desktop's clipboard as text fields use it; the window implements it.
class ClipboardHost {
public:
    virtual ~ClipboardHost() = default;
    virtual QString clipboardText() const = 0;
    virtual void setClipboardText(const QString& text) = 0;
};

// Keys an input field handles besides typed text.
enum class EditKey { Left, Right, Home, End, Backspace, Delete, Enter, SelectAll, Copy, Cut, Paste };

// Editing of a focused field: typing replaces the selection at the caret, within the field's
// maxChars and restrict; keys move the caret (extending the selection with shift), delete,
// and go through the clipboard. A dynamic field takes no text but may still be selected.
class TextEditor {
public:
    // true when the text changed (scripts hear onChanged then).
    static bool type(TextFieldState& field, const QString& text);
    static bool key(TextFieldState& field, EditKey key, bool shift, ClipboardHost* clipboard);
    // Whether `restrict` ("A-Z", "^0-9", "a\\-z") lets `ch` in; an empty or absent rule does.
    static bool allowed(const QString& restrict, QChar ch);
};

} // namespace velumo::engine
