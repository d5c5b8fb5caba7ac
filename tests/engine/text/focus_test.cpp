// The keyboard focus through Selection: what may take it, the events of a change, and the focus
// going when its object is removed or hidden; named buttons as script objects.
#include "engine/core/ButtonInstance.h"
#include "engine/core/SpriteInstance.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/ScriptedPlayerFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velumo;
using namespace velumo::test;
using sw::Op;

namespace {

using Lines = std::vector<std::string>;

// A movie with a sprite exported as "Clip" holding a button named "button", a button "b" on
// the root and an input field "field" on the root; `body` runs in the first frame after a
// Selection listener that traces "old -> new" for every change.
void writeFocusMovie(sw::SwfWriter& writer, const std::function<void(sw::ActionAssembler&)>& body)
{
    defineBox(writer, 1, {255, 0, 0}, 0, 0, 20, 20);
    writer.defineButton2(2, {{.characterId = 1, .depth = 1}}, {});
    sw::SpriteWriter sprite;
    sw::PlaceObject inner;
    inner.characterId = 2;
    inner.depth = 1;
    inner.name = "button";
    sprite.placeObject2(inner);
    sprite.showFrame();
    writer.defineSprite(3, sprite);
    writer.exportAssets({{3, "Clip"}});
    sw::PlaceObject onRoot;
    onRoot.characterId = 2;
    onRoot.depth = 1;
    onRoot.name = "b";
    onRoot.matrix = sw::Matrix::translate(400, 0);
    writer.placeObject2(onRoot);

    sw::ActionAssembler a;
    callMethodAndPop(a, "this", "createTextField", {"field", 10.0, 0.0, 40.0, 100.0, 20.0});
    a.push({"field"}).op(Op::GetVariable).push({"type", "input"}).op(Op::SetMember);
    sw::ActionAssembler changed;
    changed.push({sw::Reg{1}}).push({" -> "}).op(Op::Add2).push({sw::Reg{2}}).op(Op::Add2).op(Op::Trace);
    a.push({"listener", 0.0, "Object"}).op(Op::NewObject).op(Op::DefineLocal);
    a.push({"listener"}).op(Op::GetVariable).push({"onSetFocus"});
    a.defineFunction2("", 3, 0, {{1, "oldFocus"}, {2, "newFocus"}}, changed).op(Op::SetMember);
    a.push({"listener"}).op(Op::GetVariable).push({1.0, "Selection"}).op(Op::GetVariable);
    a.push({"addListener"}).op(Op::CallMethod).op(Op::Pop);
    body(a);
    writer.doAction(a.bytes());
    writer.showFrame();
}

// Selection.setFocus(target) with the result traced, then getFocus() traced.
void setFocus(sw::ActionAssembler& a, const std::string& target)
{
    a.push({target}).op(Op::GetVariable).push({1.0, "Selection"}).op(Op::GetVariable);
    a.push({"setFocus"}).op(Op::CallMethod).op(Op::Trace);
    callMethod(a, "Selection", "getFocus", {});
    a.op(Op::Trace);
}

} // namespace

TEST(Focus, ButtonsAreScriptObjectsWithTheirDisplayProperties)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    defineBox(writer, 1, {255, 0, 0}, 0, 0, 20, 30);
    writer.defineButton2(2, {{.characterId = 1, .depth = 1}}, {});
    sw::PlaceObject place;
    place.characterId = 2;
    place.depth = 1;
    place.name = "b";
    place.matrix = sw::Matrix::translate(200, 0);
    writer.placeObject2(place);
    sw::ActionAssembler a;
    for (const char* path : {"b", "b._name", "b._target", "b._x", "b._width", "b._height", "b._visible", "b._parent",
             "b.enabled", "b.useHandCursor"})
        a.traceVariable(path);
    a.push({"b"}).op(Op::GetVariable).push({"_x", 25.0}).op(Op::SetMember);
    a.push({"b"}).op(Op::GetVariable).push({"tabIndex", 3.0}).op(Op::SetMember);
    a.traceVariable("b._x");
    a.traceVariable("b.tabIndex");
    callMethod(a, "b", "getDepth", {});
    a.op(Op::Trace);
    a.push({"b"}).op(Op::GetVariable).op(Op::TypeOf).op(Op::Trace);
    writer.doAction(a.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(),
        (Lines{"_level0.b", "b", "/b", "10", "20", "30", "true", "_level0", "true", "true", "25", "3", "-16383",
            "object"}));
}

TEST(Focus, ScriptsGiveTheFocusToClipsFieldsAndButtons)
{
    sw::SwfWriter movie(8, sw::Rect::pixels(100, 100), 12);
    writeFocusMovie(movie, [](sw::ActionAssembler& a) {
        callMethodAndPop(a, "this", "createEmptyMovieClip", {"plain", 20.0});
        callMethodAndPop(a, "this", "createEmptyMovieClip", {"asks", 21.0});
        a.push({"asks"}).op(Op::GetVariable).push({"focusEnabled", true}).op(Op::SetMember);
        // A plain clip is refused; a clip that asks for it, a field and a button take it.
        for (const char* target : {"plain", "asks", "field", "b"})
            setFocus(a, target);
        // The focused field given the focus again has all its text selected again.
        a.push({"field"}).op(Op::GetVariable).push({"text", "abcd"}).op(Op::SetMember);
        setFocus(a, "field");
        callMethodAndPop(a, "Selection", "setSelection", {1.0, 2.0});
        setFocus(a, "field");
        callMethod(a, "Selection", "getBeginIndex", {});
        a.op(Op::Trace);
        callMethod(a, "Selection", "getEndIndex", {});
        a.op(Op::Trace);
    });
    ScriptedPlayer player(movie);
    EXPECT_EQ(player.take(),
        (Lines{"false", "null", "null -> _level0.asks", "true", "_level0.asks", "_level0.asks -> _level0.field", "true",
            "_level0.field", "_level0.field -> _level0.b", "true", "_level0.b", "_level0.b -> _level0.field", "true",
            "_level0.field", "true", "_level0.field", "0", "4"}));
}

TEST(Focus, AFieldTakingTheFocusHasNoSelectionUntilItsEventsWereHeard)
{
    sw::SwfWriter movie(8, sw::Rect::pixels(100, 100), 12);
    writeFocusMovie(movie, [](sw::ActionAssembler& a) {
        sw::ActionAssembler heard;
        heard.push({0.0, "Selection"}).op(Op::GetVariable).push({"getEndIndex"}).op(Op::CallMethod).op(Op::Trace);
        a.push({"second", 0.0, "Object"}).op(Op::NewObject).op(Op::DefineLocal);
        a.push({"second"}).op(Op::GetVariable).push({"onSetFocus"}).defineFunction("", {}, heard).op(Op::SetMember);
        a.push({"second"}).op(Op::GetVariable).push({1.0, "Selection"}).op(Op::GetVariable);
        a.push({"addListener"}).op(Op::CallMethod).op(Op::Pop);
        // A field that cannot be selected takes the focus too, and shows no selection.
        a.push({"field"}).op(Op::GetVariable).push({"text", "abc"}).op(Op::SetMember);
        a.push({"field"}).op(Op::GetVariable).push({"selectable", false}).op(Op::SetMember);
        setFocus(a, "field");
        callMethod(a, "Selection", "getEndIndex", {});
        a.op(Op::Trace);
        a.push({"field"}).op(Op::GetVariable).push({"selectable", true}).op(Op::SetMember);
        callMethod(a, "Selection", "getEndIndex", {});
        a.op(Op::Trace);
        // Losing the focus, the field loses its selection.
        setFocus(a, "b");
        a.push({"field"}).op(Op::GetVariable).push({"selectable", true}).op(Op::SetMember);
        callMethod(a, "field", "replaceSel", {"X"});
        a.op(Op::Pop);
        a.traceVariable("field.text");
    });
    ScriptedPlayer player(movie);
    EXPECT_EQ(player.take(),
        (Lines{"null -> _level0.field", "-1", "true", "_level0.field", "-1", "3", "_level0.field -> _level0.b", "-1",
            "true", "_level0.b", "Xabc"}));
}

TEST(Focus, TheFocusGoesWithItsRemovedOrHiddenObject)
{
    struct Case {
        const char* name;
        std::function<void(sw::ActionAssembler&)> lose;
        Lines lines;
    } cases[] = {
        {"removed clip holding the focused button",
            [](sw::ActionAssembler& a) {
                callMethodAndPop(a, "this", "attachMovie", {"Clip", "holder", 30.0});
                setFocus(a, "holder.button");
                callMethodAndPop(a, "holder", "removeMovieClip", {});
            },
            {"null -> _level0.holder.button", "true", "_level0.holder.button", "_level0.holder.button -> null"}},
        {"removed field",
            [](sw::ActionAssembler& a) {
                setFocus(a, "field");
                callMethodAndPop(a, "field", "removeTextField", {});
            },
            {"null -> _level0.field", "true", "_level0.field", "_level0.field -> null"}},
        {"hidden button",
            [](sw::ActionAssembler& a) {
                setFocus(a, "b");
                a.push({"b"}).op(Op::GetVariable).push({"_visible", false}).op(Op::SetMember);
                // Shown again it does not take the focus back.
                a.push({"b"}).op(Op::GetVariable).push({"_visible", true}).op(Op::SetMember);
            },
            {"null -> _level0.b", "true", "_level0.b", "_level0.b -> null"}},
        {"hidden clip",
            [](sw::ActionAssembler& a) {
                callMethodAndPop(a, "this", "createEmptyMovieClip", {"asks", 21.0});
                a.push({"asks"}).op(Op::GetVariable).push({"focusEnabled", true}).op(Op::SetMember);
                setFocus(a, "asks");
                a.push({"asks"}).op(Op::GetVariable).push({"_visible", 0.0}).op(Op::SetMember);
            },
            {"null -> _level0.asks", "true", "_level0.asks", "_level0.asks -> null"}},
        {"a clip that cannot be removed keeps it",
            [](sw::ActionAssembler& a) {
                setFocus(a, "field");
                callMethodAndPop(a, "_root", "removeMovieClip", {});
            },
            {"null -> _level0.field", "true", "_level0.field"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sw::SwfWriter movie(8, sw::Rect::pixels(100, 100), 12);
        writeFocusMovie(movie, [&](sw::ActionAssembler& a) {
            c.lose(a);
            callMethod(a, "Selection", "getFocus", {});
            a.op(Op::Trace);
        });
        ScriptedPlayer player(movie);
        Lines expected = c.lines;
        expected.push_back(c.lines.size() == 3 ? "_level0.field" : "null");
        EXPECT_EQ(player.take(), expected);
    }
}

TEST(Focus, ADisabledButtonLetsThePointerThrough)
{
    // Button "b" covers the stage; a script sets b.enabled to the case's value, and the pointer
    // moves over it.
    struct Case {
        bool enabled;
        engine::ButtonInstance::State state;
    } cases[] = {{true, engine::ButtonInstance::State::Over}, {false, engine::ButtonInstance::State::Up}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabled);
        sw::SwfWriter writer(8, sw::Rect::pixels(40, 40), 12);
        defineBox(writer, 1, {255, 0, 0}, 0, 0, 40, 40);
        writer.defineButton2(2, {{.characterId = 1, .depth = 1}}, {});
        writer.placeObject2({.depth = 1, .characterId = 2, .name = std::string("b")});
        sw::ActionAssembler a;
        a.push({"b"}).op(Op::GetVariable).push({"enabled", c.enabled}).op(Op::SetMember);
        a.traceVariable("b.enabled");
        writer.doAction(a.bytes());
        writer.showFrame();
        ScriptedPlayer movie(writer);
        EXPECT_EQ(movie.take(), (Lines{c.enabled ? "true" : "false"}));
        movie.player().mouseMove(QPointF(400, 400));
        const auto* button = dynamic_cast<const engine::ButtonInstance*>(movie.player().root().children().at(1));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->state(), c.state);
    }
}
