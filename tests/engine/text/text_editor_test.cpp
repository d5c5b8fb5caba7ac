// Editing an input field: typing, keys, restrict, maxChars and the clipboard.
#include "engine/text/EditTextDef.h"
#include "engine/text/TextEditor.h"
#include "engine/text/TextFieldState.h"

#include <gtest/gtest.h>

using namespace velumo::engine;

namespace {

class FakeClipboard : public ClipboardHost {
public:
    QString clipboardText() const override { return text; }
    void setClipboardText(const QString& value) override { text = value; }
    QString text;
};

EditTextDef::Properties inputProperties()
{
    EditTextDef::Properties props;
    props.bounds = TwipsRect{0, 2000, 0, 400};
    props.readOnly = false;
    return props;
}

std::string textOf(const TextFieldState& field)
{
    return field.content.text().toStdString();
}

} // namespace

TEST(TextEditor, TypingReplacesTheSelectionAndKeysMoveTheCaret)
{
    const EditTextDef def(inputProperties(), nullptr);
    TextFieldState field(def);
    EXPECT_TRUE(TextEditor::type(field, QStringLiteral("hello")));
    EXPECT_EQ(field.caret, 5);
    TextEditor::key(field, EditKey::Left, false, nullptr);
    TextEditor::key(field, EditKey::Left, true, nullptr);
    TextEditor::key(field, EditKey::Left, true, nullptr);
    EXPECT_EQ(field.caret, 2);
    EXPECT_EQ(field.selectionBegin, 2);
    EXPECT_EQ(field.selectionEnd, 4);
    EXPECT_TRUE(TextEditor::type(field, QStringLiteral("XY")));
    EXPECT_EQ(textOf(field), "heXYo");
    EXPECT_TRUE(TextEditor::key(field, EditKey::Backspace, false, nullptr));
    EXPECT_EQ(textOf(field), "heXo");
    TextEditor::key(field, EditKey::Home, false, nullptr);
    EXPECT_TRUE(TextEditor::key(field, EditKey::Delete, false, nullptr));
    EXPECT_EQ(textOf(field), "eXo");
    // A single-line field takes no line breaks.
    EXPECT_FALSE(TextEditor::key(field, EditKey::Enter, false, nullptr));
    EXPECT_EQ(textOf(field), "eXo");
}

TEST(TextEditor, RestrictAndMaxCharsLimitWhatIsTyped)
{
    struct Case {
        const char* restrict;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"0-9", "a1b2", "12"},
        {"^0-9", "a1b2", "ab"},
        {"A-Z^Q", "AQZ", "AZ"},
        {"a\\-z", "a-bz", "a-z"},
        {"", "any", "any"},
    };
    for (const Case& c : cases) {
        const EditTextDef def(inputProperties(), nullptr);
        TextFieldState field(def);
        field.restrict = QString::fromUtf8(c.restrict);
        TextEditor::type(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(textOf(field), c.kept) << c.restrict;
    }
    EditTextDef::Properties props = inputProperties();
    props.maxLength = 3;
    const EditTextDef def(props, nullptr);
    TextFieldState field(def);
    TextEditor::type(field, QStringLiteral("abcdef"));
    EXPECT_EQ(textOf(field), "abc");
    EXPECT_FALSE(TextEditor::type(field, QStringLiteral("d")));
}

TEST(TextEditor, ClipboardCopiesCutsAndPastesButNotFromPasswords)
{
    const EditTextDef def(inputProperties(), nullptr);
    TextFieldState field(def);
    FakeClipboard clipboard;
    TextEditor::type(field, QStringLiteral("copy me"));
    TextEditor::key(field, EditKey::SelectAll, false, &clipboard);
    EXPECT_TRUE(TextEditor::key(field, EditKey::Cut, false, &clipboard));
    EXPECT_EQ(clipboard.text.toStdString(), "copy me");
    EXPECT_EQ(textOf(field), "");
    EXPECT_TRUE(TextEditor::key(field, EditKey::Paste, false, &clipboard));
    EXPECT_EQ(textOf(field), "copy me");

    field.props.password = true;
    clipboard.text.clear();
    TextEditor::key(field, EditKey::SelectAll, false, &clipboard);
    EXPECT_FALSE(TextEditor::key(field, EditKey::Copy, false, &clipboard));
    EXPECT_TRUE(clipboard.text.isEmpty());
}

TEST(TextEditor, ADynamicFieldIsSelectedButNotChanged)
{
    EditTextDef::Properties props = inputProperties();
    props.readOnly = true;
    props.initialText = QStringLiteral("fixed");
    const EditTextDef def(props, nullptr);
    TextFieldState field(def);
    FakeClipboard clipboard;
    EXPECT_FALSE(TextEditor::type(field, QStringLiteral("x")));
    TextEditor::key(field, EditKey::SelectAll, false, &clipboard);
    EXPECT_FALSE(TextEditor::key(field, EditKey::Copy, false, &clipboard));
    EXPECT_EQ(clipboard.text.toStdString(), "fixed");
    EXPECT_FALSE(TextEditor::key(field, EditKey::Backspace, false, &clipboard));
    EXPECT_EQ(textOf(field), "fixed");
}
