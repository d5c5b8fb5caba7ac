#include "engine/text/TextEditor.h"

#include "engine/text/TextFieldState.h"

#include <algorithm>

namespace velumo::engine {

namespace {

// The selection as a range, with a field that has none taken as a caret at the end.
struct Range {
    int begin;
    int end;
};

Range selection(const TextFieldState& field)
{
    const int length = int(field.content.length());
    if (field.selectionBegin < 0)
        return {length, length};
    const int begin = std::clamp(field.selectionBegin, 0, length);
    return {begin, std::clamp(field.selectionEnd, begin, length)};
}

void placeCaret(TextFieldState& field, int caret)
{
    field.selectionBegin = field.selectionEnd = field.caret = caret;
}

// Moves the caret to `to`; with shift the end the caret is not at stays.
void moveCaret(TextFieldState& field, int to, bool shift)
{
    const Range range = selection(field);
    if (!shift) {
        placeCaret(field, to);
        return;
    }
    const int caret = field.caret < 0 ? range.end : field.caret;
    const int anchor = caret == range.begin ? range.end : range.begin;
    field.selectionBegin = std::min(anchor, to);
    field.selectionEnd = std::max(anchor, to);
    field.caret = to;
}

bool replaceSelection(TextFieldState& field, const QString& text)
{
    const Range range = selection(field);
    if (text.isEmpty() && range.begin == range.end)
        return false;
    field.content.replace(range.begin, range.end, text);
    placeCaret(field, range.begin + int(text.size()));
    field.contentChanged();
    return true;
}

} // namespace

bool TextEditor::allowed(const QString& restrict, QChar ch)
{
    if (restrict.isEmpty())
        return true;
    // Characters and ranges list what may be typed; after '^' they list what may not, and a
    // second '^' lists allowed ones again. A rule that starts with '^' allows the rest.
    bool excluding = false;
    bool result = restrict.front() == u'^';
    for (qsizetype i = 0; i < restrict.size(); ++i) {
        QChar first = restrict[i];
        if (first == u'^') {
            excluding = !excluding;
            continue;
        }
        if (first == u'\\' && i + 1 < restrict.size())
            first = restrict[++i];
        QChar last = first;
        if (i + 2 < restrict.size()&& restrict[i + 1] == u'-') {
            last = restrict[i + 2];
            if (last == u'\\' && i + 3 < restrict.size()) {
                last = restrict[i + 3];
                ++i;
            }
            i += 2;
        }
        if (ch >= first && ch <= last)
            result = !excluding;
    }
    return result;
}

bool TextEditor::type(TextFieldState& field, const QString& text)
{
    if (field.props.readOnly)
        return false;
    QString accepted;
    for (QChar ch : text) {
        if (ch == u'\n' || ch == u'\r') {
            if (!field.props.multiline)
                continue;
            ch = u'\r';
        } else if (!ch.isPrint() && ch != u'\t') {
            continue;
        } else if (field.restrict && !allowed(*field.restrict, ch)) {
            continue;
        }
        accepted += ch;
    }
    if (field.props.maxLength > 0) {
        const Range range = selection(field);
        const int room = int(field.props.maxLength) - (int(field.content.length()) - (range.end - range.begin));
        accepted.truncate(std::max(0, room));
    }
    if (accepted.isEmpty())
        return false;
    return replaceSelection(field, accepted);
}

bool TextEditor::key(TextFieldState& field, EditKey key, bool shift, ClipboardHost* clipboard)
{
    const int length = int(field.content.length());
    const Range range = selection(field);
    const int caret = field.caret < 0 ? range.end : std::clamp(field.caret, 0, length);
    const bool editable = !field.props.readOnly;
    switch (key) {
    case EditKey::Left:
        moveCaret(field, shift || range.begin == range.end ? std::max(0, caret - 1) : range.begin, shift);
        return false;
    case EditKey::Right:
        moveCaret(field, shift || range.begin == range.end ? std::min(length, caret + 1) : range.end, shift);
        return false;
    case EditKey::Home:
        moveCaret(field, 0, shift);
        return false;
    case EditKey::End:
        moveCaret(field, length, shift);
        return false;
    case EditKey::SelectAll:
        field.selectionBegin = 0;
        field.selectionEnd = field.caret = length;
        return false;
    case EditKey::Backspace:
        if (!editable)
            return false;
        if (range.begin == range.end && range.begin > 0)
            field.selectionBegin = range.begin - 1;
        return replaceSelection(field, QString());
    case EditKey::Delete:
        if (!editable)
            return false;
        if (range.begin == range.end && range.end < length) {
            field.selectionBegin = range.begin;
            field.selectionEnd = range.end + 1;
        }
        return replaceSelection(field, QString());
    case EditKey::Enter:
        return type(field, QStringLiteral("\r"));
    case EditKey::Copy:
    case EditKey::Cut: {
        // A password field keeps its text off the clipboard.
        if (!clipboard || field.props.password || range.begin == range.end)
            return false;
        clipboard->setClipboardText(field.content.text().mid(range.begin, range.end - range.begin));
        return key == EditKey::Cut && editable && replaceSelection(field, QString());
    }
    case EditKey::Paste:
        return clipboard && type(field, clipboard->clipboardText());
    }
    return false;
}

} // namespace velumo::engine
