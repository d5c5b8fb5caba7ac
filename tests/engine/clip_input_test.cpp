// The mouse and the keys as movie clips hear them: input clip events and methods, clips that
// take the mouse as buttons, the pointer in a clip's coordinates and dragging.
#include "tests/engine/EngineFixture.h"
#include "tests/engine/ScriptedPlayerFixture.h"

#include "engine/avm1/PlayerInput.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;
namespace engine = velumo::engine;
using engine::Player;

namespace {

using Lines = std::vector<std::string>;

constexpr double kPx = 20.0; // twips

// CLIPACTIONS (SWF 6 and later) with one record per (event flag, body) pair.
sw::ByteVector clipActions(const std::vector<std::pair<std::uint32_t, sw::ActionAssembler>>& handlers)
{
    sw::ByteWriter out;
    out.u16(0);
    std::uint32_t all = 0;
    for (const auto& [flag, body] : handlers)
        all |= flag;
    out.u32(all);
    for (const auto& [flag, body] : handlers) {
        sw::ByteVector bytes = body.bytes();
        bytes.push_back(0); // ActionEnd
        out.u32(flag);
        out.u32(std::uint32_t(bytes.size()));
        out.bytes(bytes);
    }
    out.u32(0);
    return out.data();
}

sw::ActionAssembler tracing(const std::string& text)
{
    sw::ActionAssembler body;
    body.trace(text);
    return body;
}

// Sprite 2: a 20 by 20 pixel box at its origin.
void defineBoxSprite(sw::SwfWriter& writer)
{
    defineBox(writer, 1, {0, 0, 255}, 0, 0, 20, 20);
    sw::SpriteWriter sprite;
    sprite.placeObject2({.depth = 1, .characterId = 1});
    sprite.showFrame();
    writer.defineSprite(2, sprite);
}

void placeClip(
    sw::SwfWriter& writer, std::uint16_t depth, const std::string& name, sw::Matrix matrix, sw::ByteVector actions = {})
{
    sw::PlaceObject place;
    place.characterId = 2;
    place.depth = depth;
    place.name = name;
    place.matrix = matrix;
    place.clipActions = std::move(actions);
    writer.placeObject2(place);
}

// `target.method = function () { trace(text) }`
void traceMethod(sw::ActionAssembler& a, const std::string& target, const std::string& method, const std::string& text)
{
    a.push({target}).op(Op::GetVariable).push({method}).defineFunction("", {}, tracing(text)).op(Op::SetMember);
}

void setMember(sw::ActionAssembler& a, const std::string& target, const std::string& member, sw::PushItem value)
{
    a.push({target}).op(Op::GetVariable).push({member, value}).op(Op::SetMember);
}

TEST(ClipInput, MouseAndKeyEventsReachEveryClipNewestFirst)
{
    sw::SwfWriter writer(6, sw::Rect::pixels(100, 100), 12);
    defineBoxSprite(writer);
    const auto handlers = [](const std::string& name) {
        return clipActions({{engine::ClipEventMouseDown, tracing("mouseDown " + name)},
            {engine::ClipEventMouseUp, tracing("mouseUp " + name)},
            {engine::ClipEventMouseMove, tracing("mouseMove " + name)},
            {engine::ClipEventKeyDown, tracing("keyDown " + name)},
            {engine::ClipEventKeyUp, tracing("keyUp " + name)}});
    };
    // "a" lies under the pointer, "b" far from it: both hear every event.
    placeClip(writer, 1, "a", sw::Matrix::translate(0, 0), handlers("a"));
    placeClip(writer, 2, "b", sw::Matrix::translate(60 * 20, 60 * 20), handlers("b"));
    // "c" has no clip actions, only methods; the key handler reads the key that went down.
    placeClip(writer, 3, "c", sw::Matrix::translate(30 * 20, 0));
    sw::ActionAssembler script;
    for (const char* method : {"onMouseDown", "onMouseUp", "onMouseMove", "onKeyUp"})
        traceMethod(script, "c", method, std::string(method) + " c");
    sw::ActionAssembler keyDown;
    keyDown.push({"key c"}).op(Op::Trace);
    callMethod(keyDown, "Key", "getCode", {});
    keyDown.op(Op::Trace);
    script.push({"c"}).op(Op::GetVariable).push({"onKeyDown"}).defineFunction("", {}, keyDown).op(Op::SetMember);
    writer.doAction(script.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    movie.take();
    Player& player = movie.player();
    struct Step {
        const char* name;
        std::function<void()> act;
        Lines lines;
    };
    const std::vector<Step> steps{
        {"move", [&] { player.mouseMove(QPointF(5 * kPx, 5 * kPx)); }, {"onMouseMove c", "mouseMove b", "mouseMove a"}},
        {"move to the same point", [&] { player.mouseMove(QPointF(5 * kPx, 5 * kPx)); }, {}},
        {"down", [&] { player.mouseDown(); }, {"onMouseDown c", "mouseDown b", "mouseDown a"}},
        {"up", [&] { player.mouseUp(); }, {"onMouseUp c", "mouseUp b", "mouseUp a"}},
        {"key down",
            [&] {
                engine::avm1::keyPressed(movie.host().interpreter(), 37, 0);
                player.keyDown(37, 0);
            },
            {"key c", "37", "keyDown b", "keyDown a"}},
        {"key up",
            [&] {
                engine::avm1::keyReleased(movie.host().interpreter(), 37, 0);
                player.keyUp();
            },
            {"onKeyUp c", "keyUp b", "keyUp a"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(movie.take(), step.lines);
    }
}

// A clip with button methods: "btn" covers (0, 0)-(20, 20) pixels.
struct ButtonClipMovie {
    explicit ButtonClipMovie(const std::function<void(sw::ActionAssembler&)>& extra = {})
        : writer(6, sw::Rect::pixels(100, 100), 12)
    {
        defineBoxSprite(writer);
        placeClip(writer, 1, "btn", sw::Matrix::translate(0, 0));
        placeClip(writer, 2, "zone", sw::Matrix::translate(60 * 20, 0));
        sw::ActionAssembler script;
        for (const char* method :
            {"onPress", "onRelease", "onReleaseOutside", "onRollOver", "onRollOut", "onDragOver", "onDragOut"})
            traceMethod(script, "btn", method, method);
        if (extra)
            extra(script);
        writer.doAction(script.bytes());
        writer.showFrame();
    }
    sw::SwfWriter writer;
};

const QPointF kInside(10 * kPx, 10 * kPx);
const QPointF kOutside(40 * kPx, 40 * kPx);
const QPointF kZone(70 * kPx, 10 * kPx);

struct MouseStep {
    const char* name;
    std::function<void(Player&)> act;
    Lines lines;
};

std::function<void(Player&)> moveTo(QPointF point)
{
    return [point](Player& player) { player.mouseMove(point); };
}

void runSteps(ScriptedPlayer& movie, const std::vector<MouseStep>& steps)
{
    movie.take();
    for (const MouseStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(movie.player());
        EXPECT_EQ(movie.take(), step.lines);
    }
}

TEST(ClipInput, ClipWithButtonMethodsTakesTheMouse)
{
    ButtonClipMovie source;
    ScriptedPlayer movie(source.writer);
    const auto down = [](Player& player) { player.mouseDown(); };
    const auto up = [](Player& player) { player.mouseUp(); };
    runSteps(movie,
        {
            {"roll over", moveTo(kInside), {"onRollOver"}},
            {"press", down, {"onPress"}},
            {"drag out", moveTo(kOutside), {"onDragOut"}},
            {"drag over", moveTo(kInside), {"onDragOver"}},
            {"release inside", up, {"onRelease"}},
            {"roll out", moveTo(kOutside), {"onRollOut"}},
            {"roll over again", moveTo(kInside), {"onRollOver"}},
            {"press again", down, {"onPress"}},
            {"drag out again", moveTo(kOutside), {"onDragOut"}},
            {"release outside", up, {"onReleaseOutside"}},
            {"leave", [](Player& player) { player.mouseLeave(); }, {}},
        });
}

TEST(ClipInput, AClipTakesTheMouseByWhatAScriptDrewIntoIt)
{
    // _root.createEmptyMovieClip("box", 1); box: a 20 px square drawn by script; box.onPress.
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    sw::ActionAssembler a;
    callMethodAndPop(a, "_root", "createEmptyMovieClip", {"box", 1.0});
    callMethodAndPop(a, "box", "beginFill", {255.0});
    callMethodAndPop(a, "box", "moveTo", {0.0, 0.0});
    for (const auto& [x, y] : {std::pair{20.0, 0.0}, {20.0, 20.0}, {0.0, 20.0}, {0.0, 0.0}})
        callMethodAndPop(a, "box", "lineTo", {x, y});
    callMethodAndPop(a, "box", "endFill", {});
    traceMethod(a, "box", "onPress", "pressed");
    writer.doAction(a.bytes());
    writer.showFrame();
    ScriptedPlayer movie(writer);
    movie.take();
    for (const auto& [point, lines] : {std::pair{kOutside, Lines{}}, {kInside, Lines{"pressed"}}}) {
        movie.player().mouseMove(point);
        movie.player().mouseDown();
        movie.player().mouseUp();
        EXPECT_EQ(movie.take(), lines);
    }
}

TEST(ClipInput, HandCursorEnabledAndHitArea)
{
    struct Case {
        const char* name;
        std::function<void(sw::ActionAssembler&)> script;
        QPointF point;
        Lines lines;
        bool hand;
    };
    const std::vector<Case> cases{
        {"plain", {}, kInside, {"onRollOver"}, true},
        {"no hand cursor", [](sw::ActionAssembler& a) { setMember(a, "btn", "useHandCursor", false); }, kInside,
            {"onRollOver"}, false},
        {"disabled", [](sw::ActionAssembler& a) { setMember(a, "btn", "enabled", false); }, kInside, {}, false},
        {"own shape with a hit area",
            [](sw::ActionAssembler& a) {
                a.push({"btn"}).op(Op::GetVariable).push({"hitArea", "zone"}).op(Op::GetVariable).op(Op::SetMember);
            },
            kInside, {}, false},
        {"the hit area's shape",
            [](sw::ActionAssembler& a) {
                a.push({"btn"}).op(Op::GetVariable).push({"hitArea", "zone"}).op(Op::GetVariable).op(Op::SetMember);
            },
            kZone, {"onRollOver"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonClipMovie source(c.script);
        ScriptedPlayer movie(source.writer);
        movie.take();
        movie.player().mouseMove(c.point);
        EXPECT_EQ(movie.take(), c.lines);
        EXPECT_EQ(movie.player().overButton(), c.hand);
    }
}

TEST(ClipInput, MousePositionInEachClipsCoordinates)
{
    sw::SwfWriter writer(6, sw::Rect::pixels(100, 100), 12);
    defineBoxSprite(writer);
    // "c" at (20, 10) pixels, twice as large.
    placeClip(writer, 1, "c", sw::Matrix::scale(2, 2, 20 * 20, 10 * 20));
    sw::ActionAssembler onMove;
    onMove.traceVariable("_root._xmouse").traceVariable("_root._ymouse");
    onMove.traceVariable("c._xmouse").traceVariable("c._ymouse");
    sw::ActionAssembler script;
    script.push({"_root"}).op(Op::GetVariable).push({"onMouseMove"}).defineFunction("", {}, onMove).op(Op::SetMember);
    writer.doAction(script.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    movie.take();
    movie.player().mouseMove(QPointF(30 * kPx, 25 * kPx));
    EXPECT_EQ(movie.take(), (Lines{"30", "25", "5", "7.5"}));
}

TEST(ClipInput, StartDragFollowsThePointerInsideItsBounds)
{
    sw::SwfWriter writer(6, sw::Rect::pixels(100, 100), 12);
    defineBoxSprite(writer);
    placeClip(writer, 1, "c", sw::Matrix::translate(10 * 20, 10 * 20));
    sw::ActionAssembler press;
    callMethodAndPop(press, "c", "startDrag", {false, 0.0, 0.0, 50.0, 50.0});
    sw::ActionAssembler release;
    callMethodAndPop(release, "c", "stopDrag", {});
    sw::ActionAssembler moved;
    moved.traceVariable("c._x").traceVariable("c._y");
    sw::ActionAssembler script;
    script.push({"_root"}).op(Op::GetVariable).push({"onMouseDown"}).defineFunction("", {}, press).op(Op::SetMember);
    script.push({"_root"}).op(Op::GetVariable).push({"onMouseUp"}).defineFunction("", {}, release).op(Op::SetMember);
    script.push({"_root"}).op(Op::GetVariable).push({"onMouseMove"}).defineFunction("", {}, moved).op(Op::SetMember);
    // Every frame a script moves the clip away; the drag brings it back to the pointer.
    sw::ActionAssembler everyFrame;
    everyFrame.push({"c"}).op(Op::GetVariable).push({"_x", 0.0}).op(Op::SetMember);
    script.push({"_root"})
        .op(Op::GetVariable)
        .push({"onEnterFrame"})
        .defineFunction("", {}, everyFrame)
        .op(Op::SetMember);
    writer.doAction(script.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    const auto down = [](Player& player) { player.mouseDown(); };
    const auto up = [](Player& player) { player.mouseUp(); };
    const auto frameThenX = [&movie](Player& player) {
        movie.run(1);
        ASSERT_NE(player.dragged(), nullptr);
        EXPECT_EQ(player.dragged()->properties().matrix.tx, 50 * kPx);
    };
    runSteps(movie,
        {
            {"to the clip", moveTo(QPointF(15 * kPx, 15 * kPx)), {"10", "10"}},
            {"grab", down, {}},
            // The clip keeps its offset from the pointer.
            {"drag", moveTo(QPointF(30 * kPx, 40 * kPx)), {"25", "35"}},
            {"past the bounds", moveTo(QPointF(90 * kPx, 2 * kPx)), {"50", "0"}},
            {"a frame", frameThenX, {}},
            {"let go", up, {}},
            {"after stopDrag", moveTo(QPointF(20 * kPx, 20 * kPx)), {"50", "0"}},
        });
    EXPECT_EQ(movie.player().dragged(), nullptr);
}

TEST(ClipInput, StartDragActionLocksTheCentre)
{
    sw::SwfWriter writer(6, sw::Rect::pixels(100, 100), 12);
    defineBoxSprite(writer);
    placeClip(writer, 1, "d", sw::Matrix::translate(60 * 20, 60 * 20));
    placeClip(writer, 2, "c", sw::Matrix::translate(10 * 20, 10 * 20));
    sw::ActionAssembler press;
    // startDrag("c", true) without bounds.
    press.push({false, true, "c"}).op(Op::StartDrag);
    // The clip under the dragged one, then the drag ends (EndDrag).
    sw::ActionAssembler release;
    release.traceVariable("c._droptarget").op(Op::EndDrag).traceVariable("c._droptarget");
    sw::ActionAssembler moved;
    moved.traceVariable("c._x").traceVariable("c._y");
    sw::ActionAssembler script;
    script.push({"_root"}).op(Op::GetVariable).push({"onMouseDown"}).defineFunction("", {}, press).op(Op::SetMember);
    script.push({"_root"}).op(Op::GetVariable).push({"onMouseUp"}).defineFunction("", {}, release).op(Op::SetMember);
    script.push({"_root"}).op(Op::GetVariable).push({"onMouseMove"}).defineFunction("", {}, moved).op(Op::SetMember);
    writer.doAction(script.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    const auto down = [](Player& player) { player.mouseDown(); };
    runSteps(movie,
        {
            {"to the clip", moveTo(QPointF(15 * kPx, 15 * kPx)), {"10", "10"}},
            {"grab", down, {}},
            {"drag onto d", moveTo(QPointF(70 * kPx, 75 * kPx)), {"70", "75"}},
            {"drop", [](Player& player) { player.mouseUp(); }, {"/d", ""}},
            {"after the drop", moveTo(QPointF(20 * kPx, 20 * kPx)), {"70", "75"}},
        });
}

} // namespace

namespace {

TEST(ClipInput, KeyPressActionsOfButtonsRunForTheirKey)
{
    sw::SwfWriter writer(6, sw::Rect::pixels(100, 100), 12);
    defineBox(writer, 1, {0, 0, 255}, 0, 0, 20, 20);
    // Button 3 on the root takes Left and "a"; button 4, inside a sprite, takes Enter.
    const auto keyed = [](std::uint8_t key, const std::string& text) {
        return sw::ButtonCondAction{.conditions = sw::condKeyPress(key), .actions = tracing(text).bytes()};
    };
    writer.defineButton2(3, {{.characterId = 1, .depth = 1}}, {keyed(1, "left"), keyed('a', "a")});
    writer.defineButton2(4, {{.characterId = 1, .depth = 1}}, {keyed(13, "enter")});
    sw::SpriteWriter holder;
    holder.placeObject2({.depth = 1, .characterId = 4});
    holder.showFrame();
    writer.defineSprite(5, holder);
    writer.placeObject2({.depth = 1, .characterId = 3});
    writer.placeObject2({.depth = 2, .characterId = 5});
    writer.showFrame();

    ScriptedPlayer movie(writer);
    movie.take();
    struct Case {
        const char* name;
        int keyCode;
        int ascii;
        Lines lines;
    };
    const std::vector<Case> cases{
        {"left", 37, 0, {"left"}},
        {"a", 65, 'a', {"a"}},
        {"shifted A is another key", 65, 'A', {}},
        {"enter, in a sprite", 13, 13, {"enter"}},
        {"right", 39, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        movie.player().keyDown(c.keyCode, c.ascii);
        EXPECT_EQ(movie.take(), c.lines);
    }
}

} // namespace
