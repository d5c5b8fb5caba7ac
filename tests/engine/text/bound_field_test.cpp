// Fields bound to variables show what a frame's scripts left there in the picture of that frame,
// fields a button shows included (bound on the button's timeline).
#include "engine/core/ButtonInstance.h"
#include "engine/core/DrawableInstance.h"
#include "engine/core/SpriteInstance.h"
#include "engine/text/TextFieldState.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/ScriptedPlayerFixture.h"

#include <gtest/gtest.h>

using namespace velumo;
using namespace velumo::test;
using sw::Op;

namespace {

// The text an edit text shows: the script's state once it has one, else the definition's.
QString shownText(const engine::DisplayObject& object)
{
    const auto& drawable = static_cast<const engine::DrawableInstance&>(object);
    if (engine::TextFieldState* state = drawable.fieldState())
        return state->content.text();
    return drawable.text() ? *drawable.text() : QString();
}

} // namespace

TEST(BoundField, AFieldShowsTheVariableTheFramesScriptsSetInThatFrame)
{
    // Edit text 1 bound to "label" (showing "before"): once on the root and once inside button 3.
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    sw::EditText text;
    text.bounds = sw::Rect::pixels(80, 20);
    text.initialText = "before";
    text.variableName = "label";
    text.fontClass = "_sans";
    writer.defineEditText(1, text);
    defineBox(writer, 2, {255, 0, 0}, 0, 0, 20, 20);
    writer.defineButton2(3, {{.characterId = 2, .depth = 1}, {.characterId = 1, .depth = 2}}, {});
    writer.placeObject2({.depth = 1, .characterId = 1, .name = std::string("field")});
    writer.placeObject2({.depth = 2, .characterId = 3, .name = std::string("b")});
    sw::ActionAssembler a;
    a.setVariable("label", "after");
    writer.doAction(a.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    engine::SpriteInstance& root = movie.player().root();
    const engine::DisplayObject* field = root.children().at(1);
    const auto* button = dynamic_cast<const engine::ButtonInstance*>(root.children().at(2));
    ASSERT_TRUE(field && button);
    EXPECT_EQ(shownText(*field), QStringLiteral("after"));
    const engine::DisplayObject* inner = button->children().at(2);
    ASSERT_TRUE(inner);
    EXPECT_EQ(shownText(*inner), QStringLiteral("after"));
}
