// A field's text counts against the movie's memory budget: what a script makes huge is cut to
// what the budget holds, and the memory goes back with the text or the field.
#include "engine/text/EditTextDef.h"
#include "engine/text/TextFieldState.h"

#include <gtest/gtest.h>

#include <optional>

using namespace velumo::engine;

namespace {

EditTextDef::Properties fieldProperties()
{
    EditTextDef::Properties props;
    props.bounds = TwipsRect{0, 2000, 0, 400};
    props.multiline = true;
    props.wordWrap = true;
    return props;
}

constexpr std::size_t PerCharacter = TextFieldState::BytesPerCharacter;

} // namespace

TEST(TextBudget, TextPastTheBudgetIsCutAndTheMemoryGoesBack)
{
    const EditTextDef def(fieldProperties(), nullptr);
    MemoryBudget budget(1000 * PerCharacter);
    // Something else of the movie already holds 200 characters' worth.
    ASSERT_TRUE(budget.reserve(200 * PerCharacter));
    struct Case {
        qsizetype length;
        qsizetype kept;
    } cases[] = {{10, 10}, {800, 800}, {801, 800}, {1'000'000, 800}, {0, 0}};
    std::optional<TextFieldState> field;
    field.emplace(def);
    field->chargeTo(&budget);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        field->content.setText(QString(c.length, u'x'));
        field->contentChanged();
        EXPECT_EQ(field->content.length(), c.kept);
        EXPECT_EQ(budget.used(), (200 + std::size_t(c.kept)) * PerCharacter);
    }
    field->content.setText(QString(300, u'x'));
    field->contentChanged();
    // A copy (the state a script takes over) holds nothing until it is charged itself.
    {
        TextFieldState copy(*field);
        EXPECT_EQ(budget.used(), 500 * PerCharacter);
        copy.chargeTo(&budget);
        EXPECT_EQ(copy.content.length(), 300);
        EXPECT_EQ(budget.used(), 800 * PerCharacter);
    }
    EXPECT_EQ(budget.used(), 500 * PerCharacter);
    field.reset();
    EXPECT_EQ(budget.used(), 200 * PerCharacter);
}
