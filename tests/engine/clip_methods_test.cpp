// MovieClip's display-list methods, default names, event methods and geometry, through the real
// player and the interpreter.
#include "tests/engine/EngineFixture.h"
#include "tests/engine/ScriptedPlayerFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velumo::test;
using sw::Op;

namespace {

using Lines = std::vector<std::string>;

// Sprite `id` of one frame whose script traces its own _name.
void defineNamingSprite(sw::SwfWriter& writer, std::uint16_t id)
{
    sw::SpriteWriter sprite;
    sw::ActionAssembler script;
    script.traceVariable("_name");
    sprite.doAction(script.bytes());
    sprite.showFrame();
    writer.defineSprite(id, sprite);
}

void placeSprite(sw::TimelineWriter& timeline, std::uint16_t id, std::uint16_t depth,
    std::optional<std::string> name = std::nullopt, sw::Matrix matrix = {})
{
    sw::PlaceObject place;
    place.characterId = id;
    place.depth = depth;
    place.name = std::move(name);
    place.matrix = matrix;
    timeline.placeObject2(place);
}

// CLIPACTIONS (SWF 6 and later) with one record per (event flag, trace text) pair.
sw::ByteVector clipActions(const std::vector<std::pair<std::uint32_t, std::string>>& handlers)
{
    sw::ByteWriter out;
    out.u16(0);
    std::uint32_t all = 0;
    for (const auto& [flag, text] : handlers)
        all |= flag;
    out.u32(all);
    for (const auto& [flag, text] : handlers) {
        sw::ActionAssembler body;
        body.trace(text);
        sw::ByteVector bytes = body.bytes();
        bytes.push_back(0); // ActionEnd
        out.u32(flag);
        out.u32(std::uint32_t(bytes.size()));
        out.bytes(bytes);
    }
    out.u32(0);
    return out.data();
}

} // namespace

TEST(ClipMethods, AttachMovieByLinkageNameWithinTheScriptDepths)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    defineNamingSprite(writer, 1);
    writer.exportAssets({{1, "Clip"}});
    sw::ActionAssembler a;
    // Linkage names ignore case; unknown names and depths past the last are refused.
    callMethod(a, "this", "attachMovie", {"cLiP", "a", 5.0});
    a.op(Op::Trace);
    callMethod(a, "this", "attachMovie", {"Bogus", "b", 6.0});
    a.op(Op::Trace);
    callMethod(a, "this", "attachMovie", {"Clip", "c", 2130690045.0});
    a.op(Op::Trace);
    callMethod(a, "a", "getDepth", {});
    a.op(Op::Trace);
    callMethod(a, "this", "getNextHighestDepth", {});
    a.op(Op::Trace);
    callMethod(a, "this", "getInstanceAtDepth", {5.0});
    a.op(Op::Trace);
    // An initObject's properties are on the clip before its first frame runs.
    a.push({"v", "init", 1.0}).op(Op::InitObject);
    a.push({7.0, "d", "Clip", 4.0, "this"}).op(Op::GetVariable).push({"attachMovie"}).op(Op::CallMethod).op(Op::Pop);
    a.traceVariable("d.v");
    writer.doAction(a.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    // The attached clips run their first frame after the script that attached them.
    EXPECT_EQ(movie.take(), (Lines{"_level0.a", "undefined", "undefined", "5", "6", "_level0.a", "init", "a", "d"}));
}

TEST(ClipMethods, RemoveMovieClipTakesScriptedClipsOnlyAndRunsTheirUnload)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    defineNamingSprite(writer, 1);
    writer.exportAssets({{1, "Clip"}});
    placeSprite(writer, 1, 1, "fixed");
    sw::ActionAssembler onUnload;
    onUnload.push({"unload "}).push({"this"}).op(Op::GetVariable).push({"_name"}).op(Op::GetMember);
    onUnload.op(Op::Add2).op(Op::Trace);
    sw::ActionAssembler a;
    callMethodAndPop(a, "this", "attachMovie", {"Clip", "a", 1.0});
    a.push({"a"}).op(Op::GetVariable).push({"onUnload"}).defineFunction("", {}, onUnload).op(Op::SetMember);
    callMethodAndPop(a, "this", "attachMovie", {"Clip", "b", 2.0});
    callMethodAndPop(a, "a", "removeMovieClip", {});
    callMethodAndPop(a, "b", "removeMovieClip", {});
    // "a" has an unload handler: it waits at depth -32769 - 1 until the handler ran. "b" has
    // none and goes at once.
    a.traceVariable("a");
    callMethod(a, "a", "getDepth", {});
    a.op(Op::Trace);
    a.traceVariable("b");
    // A clip the timeline placed (a negative depth) stays.
    callMethodAndPop(a, "fixed", "removeMovieClip", {});
    a.traceVariable("fixed");
    writer.doAction(a.bytes());
    writer.showFrame();
    sw::ActionAssembler next;
    next.traceVariable("a");
    writer.doAction(next.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    // "fixed" is placed before the script's tag, so its first frame runs first. The removed
    // clips' first frames never run; the unload handler runs after the script and still reads
    // the clip, which is gone once the frame is over.
    EXPECT_EQ(movie.take(), (Lines{"fixed", "_level0.a", "-32770", "undefined", "_level0.fixed", "unload a"}));
    movie.run(1);
    EXPECT_EQ(movie.take(), (Lines{"undefined"}));
}

TEST(ClipMethods, UnnamedPlacementsTakeNumberedDefaultNames)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    defineNamingSprite(writer, 1);
    placeSprite(writer, 1, 1);
    placeSprite(writer, 1, 2, "named");
    placeSprite(writer, 1, 3);
    writer.showFrame();

    ScriptedPlayer movie(writer);
    // A named placement takes no number.
    EXPECT_EQ(movie.take(), (Lines{"instance1", "named", "instance2"}));
}

TEST(ClipMethods, TheTimelineKeepsWhatScriptsMadeWhenItLoops)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    defineNamingSprite(writer, 1);
    writer.exportAssets({{1, "Clip"}});
    sw::ActionAssembler first;
    // if (!done) { done = true; attachMovie("Clip", "a", 1) }
    first.push({"done"}).op(Op::GetVariable).ifTrue("skip");
    first.setVariable("done", true);
    callMethodAndPop(first, "this", "attachMovie", {"Clip", "a", 1.0});
    first.label("skip");
    writer.doAction(first.bytes());
    writer.showFrame();
    sw::ActionAssembler second;
    second.traceVariable("a");
    writer.doAction(second.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    movie.run(3);
    // Made once, it is still there after the root went back to its first frame.
    EXPECT_EQ(movie.take(), (Lines{"a", "_level0.a", "_level0.a"}));
}

TEST(ClipMethods, GeometryOfAScaledClip)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(200, 200), 12);
    defineBox(writer, 2, {255, 0, 0, 255}, 0, 0, 10, 20);
    sw::SpriteWriter sprite;
    placeSprite(sprite, 2, 1);
    sprite.showFrame();
    writer.defineSprite(3, sprite);
    // s: the 10 x 20 box scaled by 2 horizontally, at (100, 50).
    placeSprite(writer, 3, 1, "s", sw::Matrix::scale(2, 1, 100 * 20, 50 * 20));
    sw::ActionAssembler a;
    a.traceVariable("s._width").traceVariable("s._height");
    callMethod(a, "s", "getBounds", {"_root"});
    a.storeRegister(1).push({"xMin"}).op(Op::GetMember).op(Op::Trace);
    a.push({sw::Reg{1}, "yMax"}).op(Op::GetMember).op(Op::Trace);
    // p = {x: 1, y: 1}; s.localToGlobal(p)
    a.push({"p", "x", 1.0, "y", 1.0, 2.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({"p"}).op(Op::GetVariable).push({1.0, "s"}).op(Op::GetVariable).push({"localToGlobal"});
    a.op(Op::CallMethod).op(Op::Pop);
    a.traceVariable("p.x").traceVariable("p.y");
    callMethod(a, "s", "hitTest", {105.0, 55.0, true});
    a.op(Op::Trace);
    callMethod(a, "s", "hitTest", {130.0, 55.0, true});
    a.op(Op::Trace);
    a.setVariable("s._width", 40.0).traceVariable("s._xscale");
    writer.doAction(a.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"20", "20", "100", "70", "102", "51", "true", "false", "400"}));
}

TEST(ClipMethods, ScalesAndRotationReadAsScriptsSetThem)
{
    // Each row: the assignments made in order, then the property read and what it shows.
    struct Case {
        std::vector<std::pair<std::string, double>> sets;
        std::string read;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{"_xscale", -50}}, "_xscale", "-50"},
        {{{"_yscale", -120}, {"_x", 30}}, "_yscale", "-120"},
        {{{"_rotation", 190}}, "_rotation", "-170"},
        {{{"_rotation", -180}}, "_rotation", "-180"},
        {{{"_rotation", 540}}, "_rotation", "180"},
        {{{"_rotation", -190}}, "_rotation", "170"},
        {{{"_xscale", -50}, {"_rotation", 90}}, "_xscale", "-50"},
        // 10 cos 30 + 20 sin 30 = 18.66 pixels, read in whole twips.
        {{{"_rotation", 30}}, "_width", "18.65"},
        // A size sets both scales over the box turned by 90 (20 x 10): the one asked for, and
        // the other from the size the clip has then on the other axis.
        {{{"_rotation", 90}, {"_width", 10}}, "_xscale", "50"},
        {{{"_rotation", 90}, {"_width", 10}}, "_yscale", "100"},
        {{{"_rotation", 90}, {"_width", 10}}, "_height", "5"},
        {{{"_rotation", 90}, {"_width", 10}, {"_width", 10}}, "_yscale", "50"},
        {{{"_rotation", 90}, {"_width", 10}, {"_width", 10}}, "_width", "10"},
        {{{"_height", 10}}, "_yscale", "50"},
        {{{"_height", 10}}, "_xscale", "100"},
        // What a matrix the timeline placed gives: the lengths of its axes.
        {{}, "_yscale", "100"},
        {{}, "_rotation", "180"},
    };
    for (const Case& c : cases) {
        sw::SwfWriter writer(8, sw::Rect::pixels(200, 200), 12);
        defineBox(writer, 2, {255, 0, 0, 255}, 0, 0, 10, 20);
        sw::SpriteWriter sprite;
        placeSprite(sprite, 2, 1);
        sprite.showFrame();
        writer.defineSprite(3, sprite);
        // s: the box flipped horizontally.
        placeSprite(writer, 3, 1, "s", sw::Matrix::scale(-1, 1, 100 * 20, 50 * 20));
        sw::ActionAssembler a;
        for (const auto& [name, value] : c.sets)
            a.setVariable("s." + name, value);
        a.traceVariable("s." + c.read);
        writer.doAction(a.bytes());
        writer.showFrame();

        ScriptedPlayer movie(writer);
        EXPECT_EQ(movie.take(), (Lines{c.expected})) << c.read << " after " << c.sets.size() << " sets";
    }
}

TEST(ClipMethods, VisibleTakesANumberAndIgnoresWhatIsNone)
{
    // Each value is set on a clip that was hidden by the one before it in the row.
    struct Case {
        sw::PushItem value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"false", "false"}, // no number: stays hidden
        {"1", "true"},
        {"0000", "false"},
        {true, "true"},
        {2.0, "true"},
        {0.0, "false"},
    };
    for (const Case& c : cases) {
        sw::SwfWriter writer(6, sw::Rect::pixels(100, 100), 12);
        sw::SpriteWriter sprite;
        sprite.showFrame();
        writer.defineSprite(3, sprite);
        placeSprite(writer, 3, 1, "s");
        sw::ActionAssembler a;
        a.setVariable("s._visible", false).setVariable("s._visible", c.value).traceVariable("s._visible");
        writer.doAction(a.bytes());
        writer.showFrame();

        ScriptedPlayer movie(writer);
        EXPECT_EQ(movie.take(), (Lines{c.expected}));
    }
}

TEST(ClipMethods, UndefinedAndNullLeaveAPropertyAsItIs)
{
    // SWF 6 turns undefined and null into 0 elsewhere; a display property ignores them.
    const std::vector<sw::PushItem> values = {sw::Undefined{}, sw::Null{}, "x"};
    for (const std::string property : {"_x", "_alpha", "_visible"}) {
        for (const sw::PushItem& value : values) {
            sw::SwfWriter writer(6, sw::Rect::pixels(100, 100), 12);
            sw::SpriteWriter sprite;
            sprite.showFrame();
            writer.defineSprite(3, sprite);
            placeSprite(writer, 3, 1, "s");
            sw::ActionAssembler a;
            a.setVariable("s." + property, 50.0).setVariable("s." + property, value).traceVariable("s." + property);
            writer.doAction(a.bytes());
            writer.showFrame();

            ScriptedPlayer movie(writer);
            EXPECT_EQ(movie.take(), (Lines{property == "_visible" ? "true" : "50"})) << property;
        }
    }
}

TEST(ClipMethods, BlendModeTakesANameOrANumber)
{
    // Each value is stored over "multiply"; the mode's name is read back.
    struct Case {
        sw::PushItem value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"layer", "layer"},
        {"LAYER", "multiply"},
        {10.0, "invert"},
        {266.7, "invert"},
        {-1.0, "multiply"},
        {0.0, "multiply"},
        {1e300, "multiply"},
        {true, "multiply"},
        {sw::Null{}, "normal"},
        {sw::Undefined{}, "normal"},
    };
    for (const Case& c : cases) {
        sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
        sw::SpriteWriter sprite;
        sprite.showFrame();
        writer.defineSprite(3, sprite);
        placeSprite(writer, 3, 1, "s");
        sw::ActionAssembler a;
        a.setVariable("s.blendMode", "multiply").setVariable("s.blendMode", c.value).traceVariable("s.blendMode");
        writer.doAction(a.bytes());
        writer.showFrame();

        ScriptedPlayer movie(writer);
        EXPECT_EQ(movie.take(), (Lines{c.expected}));
    }
}

TEST(ClipMethods, OnEnterFrameRunsEveryFrameOnceSet)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    sw::ActionAssembler handler;
    // n++; trace("enter " + n)
    handler.push({"n", "n"}).op(Op::GetVariable).op(Op::Increment).op(Op::SetVariable);
    handler.push({"enter "}).push({"n"}).op(Op::GetVariable).op(Op::Add2).op(Op::Trace);
    sw::ActionAssembler a;
    a.setVariable("n", 0.0);
    a.push({"this"}).op(Op::GetVariable).push({"onEnterFrame"}).defineFunction("", {}, handler).op(Op::SetMember);
    writer.doAction(a.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_TRUE(movie.take().empty());
    movie.run(2);
    EXPECT_EQ(movie.take(), (Lines{"enter 1", "enter 2"}));
}

namespace {

// Sprite `id` of `frames` frames whose scripts trace "<_name> <_currentframe>".
void defineFrameTracingSprite(sw::SwfWriter& writer, std::uint16_t id, int frames)
{
    sw::SpriteWriter sprite;
    for (int f = 0; f < frames; ++f) {
        sw::ActionAssembler script;
        script.push({"_name"}).op(Op::GetVariable).push({" "}).op(Op::Add2);
        script.push({"_currentframe"}).op(Op::GetVariable).op(Op::Add2).op(Op::Trace);
        sprite.doAction(script.bytes());
        sprite.showFrame();
    }
    writer.defineSprite(id, sprite);
}

} // namespace

TEST(ExecutionOrder, TimelinesRunNewestFirstAndTheRootLast)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    defineFrameTracingSprite(writer, 1, 3);
    placeSprite(writer, 1, 1, "first");
    placeSprite(writer, 1, 4, "second");
    writer.showFrame();
    sw::ActionAssembler root;
    root.trace("root 2");
    writer.doAction(root.bytes());
    writer.showFrame();
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"first 1", "second 1"}));
    movie.run(1);
    // The clip made last moves first, whatever its depth; the root, made first, comes last.
    EXPECT_EQ(movie.take(), (Lines{"second 2", "first 2", "root 2"}));
}

TEST(TimelineJumps, GotoFramePastTheEndOnlyStops)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    sw::ActionAssembler first;
    first.gotoFrame(5).traceVariable("_currentframe");
    writer.doAction(first.bytes());
    writer.showFrame();
    sw::ActionAssembler second;
    second.trace("frame 2");
    writer.doAction(second.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    movie.run(2);
    EXPECT_EQ(movie.take(), (Lines{"1"}));
}

TEST(TimelineJumps, GotoMethodTakesAPathBeforeTheFrame)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    defineFrameTracingSprite(writer, 1, 1);
    placeSprite(writer, 1, 1, "c");
    sw::ActionAssembler first;
    callMethodAndPop(first, "c", "gotoAndStop", {"/:3"});
    first.traceVariable("_currentframe");
    writer.doAction(first.bytes());
    writer.showFrame();
    writer.showFrame();
    sw::ActionAssembler third;
    third.trace("frame 3");
    writer.doAction(third.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    // c, placed before the script's tag, runs first; the target frame's actions join the end.
    EXPECT_EQ(movie.take(), (Lines{"c 1", "3", "frame 3"}));
}

TEST(TimelineJumps, ATellTargetThatNamesNothingSendsActionsToTheRootUpToSwf6)
{
    sw::SwfWriter writer(6, sw::Rect::pixels(100, 100), 12);
    sw::SpriteWriter clip;
    sw::ActionAssembler script;
    // tellTarget("nothing") { gotoAndStop(2) }
    script.setTarget("nothing").gotoFrame(1).setTarget("");
    clip.doAction(script.bytes());
    clip.showFrame();
    writer.defineSprite(1, clip);
    placeSprite(writer, 1, 1, "c");
    sw::ActionAssembler first;
    first.op(Op::Stop);
    writer.doAction(first.bytes());
    writer.showFrame();
    sw::ActionAssembler second;
    second.trace("root 2");
    writer.doAction(second.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"root 2"}));
}

TEST(ExecutionOrder, ClipEventsAroundTheFrameThatPlacesAndRemovesAClip)
{
    using namespace velumo::engine;
    sw::SwfWriter writer(7, sw::Rect::pixels(100, 100), 12);
    sw::SpriteWriter clip;
    sw::ActionAssembler own;
    own.trace("clip frame 1");
    clip.doAction(own.bytes());
    clip.showFrame();
    writer.defineSprite(1, clip);
    sw::ActionAssembler first;
    first.trace("root 1");
    writer.doAction(first.bytes());
    sw::PlaceObject place;
    place.characterId = 1;
    place.depth = 1;
    place.name = "c";
    place.clipActions = clipActions({{ClipEventLoad, "load"}, {ClipEventInitialize, "initialize"},
        {ClipEventConstruct, "construct"}, {ClipEventUnload, "unload"}});
    writer.placeObject2(place);
    writer.showFrame();
    sw::ActionAssembler second;
    second.trace("root 2");
    writer.doAction(second.bytes());
    writer.removeObject2(1);
    sw::ActionAssembler afterRemoval;
    callMethod(afterRemoval, "c", "getDepth", {});
    afterRemoval.op(Op::Trace);
    writer.doAction(afterRemoval.bytes());
    writer.showFrame();
    sw::ActionAssembler third;
    third.traceVariable("c");
    writer.doAction(third.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    // Initialize and construct come before the frame's actions, load before the clip's first
    // frame; the unload of a clip the frame removes joins the frame's actions where its
    // removal stands among the tags, and the clip waits at depth -32769 - its depth until the
    // frame is over.
    EXPECT_EQ(movie.take(), (Lines{"initialize", "construct", "root 1", "load", "clip frame 1"}));
    movie.run(1);
    EXPECT_EQ(movie.take(), (Lines{"root 2", "unload", "-16386"}));
    movie.run(1);
    EXPECT_EQ(movie.take(), (Lines{"undefined"}));
}

TEST(ClipClasses, ARegisteredClassGivesNewClipsItsPrototypeAndConstructor)
{
    sw::SwfWriter writer(7, sw::Rect::pixels(100, 100), 12);
    defineNamingSprite(writer, 1);
    writer.exportAssets({{1, "Thing"}});
    sw::ActionAssembler body;
    // trace("ctor " + this._name + " " + this.fromProto)
    body.push({"ctor "}).push({"this"}).op(Op::GetVariable).push({"_name"}).op(Op::GetMember).op(Op::Add2);
    body.push({" "}).op(Op::Add2).push({"this"}).op(Op::GetVariable).push({"fromProto"}).op(Op::GetMember);
    body.op(Op::Add2).op(Op::Trace);
    sw::ActionAssembler a;
    a.defineFunction("Ctor", {}, body);
    a.push({"Ctor"}).op(Op::GetVariable).push({"prototype"}).op(Op::GetMember).push({"fromProto", "p"});
    a.op(Op::SetMember);
    // Object.registerClass("thing", Ctor) and, refused, Object.registerClass("other", 5)
    a.push({"Ctor"}).op(Op::GetVariable).push({"thing", 2.0, "Object"}).op(Op::GetVariable);
    a.push({"registerClass"}).op(Op::CallMethod).op(Op::Trace);
    a.push({5.0, "other", 2.0, "Object"}).op(Op::GetVariable).push({"registerClass"}).op(Op::CallMethod);
    a.op(Op::Trace);
    callMethodAndPop(a, "this", "attachMovie", {"Thing", "t", 1.0});
    a.trace("attached");
    writer.doAction(a.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    // The linkage name ignores case; the constructor runs once the attaching script is done,
    // before the clip's first frame.
    EXPECT_EQ(movie.take(), (Lines{"true", "false", "attached", "ctor t p", "t"}));
}

TEST(ExecutionOrder, AJumpRunsClipsPlacedOnTheWayBeforeTheTargetAndThoseItPlacesAfter)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    defineNamingSprite(writer, 1);
    sw::ActionAssembler first;
    first.gotoFrame(2).op(Op::Play);
    writer.doAction(first.bytes());
    writer.showFrame();
    placeSprite(writer, 1, 1, "onTheWay");
    writer.showFrame();
    placeSprite(writer, 1, 2, "atTarget");
    sw::ActionAssembler third;
    third.trace("root 3").op(Op::Stop);
    writer.doAction(third.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"onTheWay", "root 3", "atTarget"}));
}

TEST(DrawingApi, AFilledOutlineIsDrawnMeasuredAndHitLikeAShape)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(40, 40), 12);
    sw::ActionAssembler a;
    callMethodAndPop(a, "this", "createEmptyMovieClip", {"d", 1.0});
    // A red 20 x 20 square from (10, 10), left open: the fill closes it.
    callMethodAndPop(a, "d", "beginFill", {16711680.0, 100.0});
    callMethodAndPop(a, "d", "moveTo", {10.0, 10.0});
    callMethodAndPop(a, "d", "lineTo", {30.0, 10.0});
    callMethodAndPop(a, "d", "lineTo", {30.0, 30.0});
    callMethodAndPop(a, "d", "lineTo", {10.0, 30.0});
    a.traceVariable("d._width");
    callMethod(a, "d", "hitTest", {20.0, 20.0, true});
    a.op(Op::Trace);
    callMethod(a, "d", "hitTest", {35.0, 20.0, true});
    a.op(Op::Trace);
    writer.doAction(a.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"20", "true", "false"}));
    EXPECT_EQ(pixel(movie.player(), 20, 20), 0xff0000u);
    EXPECT_EQ(pixel(movie.player(), 35, 20), 0xffffffu);
}

TEST(DrawingApi, ClearRemovesWhatWasDrawn)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(40, 40), 12);
    sw::ActionAssembler a;
    callMethodAndPop(a, "this", "createEmptyMovieClip", {"d", 1.0});
    callMethodAndPop(a, "d", "lineStyle", {4.0, 255.0});
    callMethodAndPop(a, "d", "moveTo", {0.0, 20.0});
    callMethodAndPop(a, "d", "lineTo", {40.0, 20.0});
    a.traceVariable("d._height");
    callMethodAndPop(a, "d", "clear", {});
    a.traceVariable("d._height");
    writer.doAction(a.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    // The line's width counts in the bounds.
    EXPECT_EQ(movie.take(), (Lines{"4", "0"}));
    EXPECT_EQ(pixel(movie.player(), 20, 20), 0xffffffu);
}

TEST(ExecutionOrder, AFramesActionsAndTheClipsItPlacesRunInTheOrderOfTheirTags)
{
    sw::SwfWriter writer(6, sw::Rect::pixels(100, 100), 12);
    defineNamingSprite(writer, 1);
    placeSprite(writer, 1, 1, "before");
    sw::ActionAssembler script;
    script.trace("root");
    writer.doAction(script.bytes());
    placeSprite(writer, 1, 2, "after");
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"before", "root", "after"}));
}

TEST(ExecutionOrder, TheRootsOnLoadRunsOnceAfterItsFirstFrame)
{
    sw::SwfWriter writer(6, sw::Rect::pixels(100, 100), 12);
    defineNamingSprite(writer, 1);
    placeSprite(writer, 1, 1, "child");
    sw::ActionAssembler onLoad;
    onLoad.trace("loaded");
    sw::ActionAssembler script;
    script.defineFunction("onLoad", {}, onLoad).trace("root");
    writer.doAction(script.bytes());
    writer.showFrame();
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"child", "root", "loaded"}));
    movie.run(2);
    EXPECT_EQ(movie.take(), (Lines{"root"}));
}

TEST(ClipMethods, PathsFromAClipThatLeftTheStageStartAtTheRoot)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    defineNamingSprite(writer, 1);
    sw::SpriteWriter leaving;
    sw::ActionAssembler own;
    // removeMovieClip("/gone") (an action, not a call: the script goes on);
    // trace(getProperty("marker", _name))
    own.push({"/gone"}).op(Op::RemoveSprite);
    own.push({"marker", 13.0}).op(Op::GetProperty).op(Op::Trace);
    leaving.doAction(own.bytes());
    leaving.showFrame();
    writer.defineSprite(2, leaving);
    writer.exportAssets({{2, "Leaving"}});
    placeSprite(writer, 1, 1, "marker");
    sw::ActionAssembler root;
    callMethodAndPop(root, "this", "attachMovie", {"Leaving", "gone", 1.0});
    writer.doAction(root.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"marker", "marker"}));
}

TEST(ExecutionOrder, ScriptsAfterTheLastShowFrameRunAfterTheLastFrame)
{
    sw::SwfWriter writer(6, sw::Rect::pixels(100, 100), 12);
    defineNamingSprite(writer, 1);
    sw::ActionAssembler first;
    first.trace("frame");
    writer.doAction(first.bytes());
    writer.showFrame();
    sw::ActionAssembler trailing;
    trailing.trace("after");
    writer.doAction(trailing.bytes());
    sw::ActionAssembler init;
    init.trace("init");
    writer.doInitAction(1, init.bytes());

    ScriptedPlayer movie(writer);
    // The init action of the part that has no ShowFrame comes before its DoAction.
    EXPECT_EQ(movie.take(), (Lines{"frame", "init", "after"}));
}

TEST(TimelineJumps, AJumpBackKeepsWhatMatchesTheTargetFramesDepthsAndRatios)
{
    // Frame 0 places sprite 1 as "a" at depth 1 and sprite 2 as "b" at depth 2; frame 1 changes
    // the stage as the case says; frame 2 jumps back to frame 0 and traces a, b and s. Each
    // sprite traces its name when an instance of it is made.
    struct Case {
        const char* what;
        std::function<void(sw::SwfWriter&)> secondFrame;
        Lines expected;
    };
    const auto replaceA = [](std::optional<std::uint16_t> ratio, std::uint16_t id = 1) {
        return [ratio, id](sw::SwfWriter& writer) {
            writer.removeObject2(1);
            sw::PlaceObject place;
            place.characterId = id;
            place.depth = 1;
            place.name = "c";
            place.ratio = ratio;
            writer.placeObject2(place);
        };
    };
    const std::vector<Case> cases = {
        {"same character and no ratio", replaceA(std::nullopt), {"a", "b", "c", "undefined", "_level0.b", "undefined"}},
        {"same character and ratio", replaceA(0), {"a", "b", "c", "undefined", "_level0.b", "undefined"}},
        {"another sprite, same ratio", replaceA(0, 2), {"a", "b", "c", "undefined", "_level0.b", "undefined"}},
        {"another ratio", replaceA(200), {"a", "b", "c", "_level0.a", "_level0.b", "undefined", "a"}},
        {"swapped, so known by depth and ratio",
            [](sw::SwfWriter& writer) {
                sw::ActionAssembler swap;
                callMethodAndPop(swap, "a", "swapDepths", {-16382.0});
                writer.doAction(swap.bytes());
            },
            {"a", "b", "_level0.a", "_level0.b", "undefined"}},
        {"made by a script at a depth the target frame places",
            [](sw::SwfWriter& writer) {
                writer.removeObject2(1);
                sw::ActionAssembler attach;
                callMethodAndPop(attach, "this", "attachMovie", {"Clip", "s", -16383.0});
                writer.doAction(attach.bytes());
            },
            {"a", "b", "s", "_level0.a", "_level0.b", "undefined", "a"}},
        // The timeline's own instances at the depths scripts use stay where the target frame
        // places nothing; at the timeline's depths they go.
        {"placed by the timeline at a script depth", [](sw::SwfWriter& writer) { placeSprite(writer, 1, 16385, "s"); },
            {"a", "b", "s", "_level0.a", "_level0.b", "_level0.s"}},
        {"placed by the timeline at a timeline depth", [](sw::SwfWriter& writer) { placeSprite(writer, 1, 3, "s"); },
            {"a", "b", "s", "_level0.a", "_level0.b", "undefined"}},
    };
    for (const Case& c : cases) {
        sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
        defineNamingSprite(writer, 1);
        defineNamingSprite(writer, 2);
        writer.exportAssets({{1, "Clip"}});
        placeSprite(writer, 1, 1, "a");
        placeSprite(writer, 2, 2, "b");
        writer.showFrame();
        c.secondFrame(writer);
        writer.showFrame();
        sw::ActionAssembler back;
        back.gotoFrame(0).op(Op::Stop);
        back.traceVariable("a").traceVariable("b").traceVariable("s");
        writer.doAction(back.bytes());
        writer.showFrame();

        ScriptedPlayer movie(writer);
        movie.run(4);
        EXPECT_EQ(movie.take(), c.expected) << c.what;
    }
}

TEST(ClipMethods, APlacementAtAnOccupiedDepthIsRefusedWithAWarningInTheLog)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    defineNamingSprite(writer, 1);
    placeSprite(writer, 1, 1, "first");
    placeSprite(writer, 1, 1, "second");
    sw::ActionAssembler script;
    script.trace("frame 1");
    writer.doAction(script.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    // The warning comes when the placement is read, before the frame's scripts; the clip that
    // was there stays.
    EXPECT_EQ(movie.take(), (Lines{"Warning: Failed to place object at depth 1.", "first", "frame 1"}));
}

TEST(TimelineJumps, AJumpMakesAndUnloadsTheClipsItPassesOver)
{
    using namespace velumo::engine;
    // Frame 1 places "p" at depth 5, frame 2 removes it, frame 3 places "q" there; frame 4 is
    // the target of a jump from frame 0, frame 5 jumps back to frame 3.
    sw::SwfWriter writer(7, sw::Rect::pixels(100, 100), 12);
    sw::SpriteWriter empty;
    empty.showFrame();
    writer.defineSprite(1, empty);
    const auto placeWithHandlers = [&](const std::string& name) {
        sw::PlaceObject place;
        place.characterId = 1;
        place.depth = 5;
        place.name = name;
        place.clipActions = clipActions({{ClipEventInitialize, "init " + name}, {ClipEventUnload, "unload " + name}});
        writer.placeObject2(place);
    };
    sw::ActionAssembler forward;
    forward.gotoFrame(4).op(Op::Play);
    forward.traceVariable("p");
    callMethod(forward, "p", "getDepth", {});
    forward.op(Op::Trace);
    writer.doAction(forward.bytes());
    writer.showFrame();
    placeWithHandlers("p");
    writer.showFrame();
    writer.removeObject2(5);
    writer.showFrame();
    placeWithHandlers("q");
    writer.showFrame();
    sw::ActionAssembler target;
    target.trace("target");
    writer.doAction(target.bytes());
    writer.showFrame();
    sw::ActionAssembler back;
    back.gotoFrame(3).op(Op::Stop);
    back.traceVariable("q");
    writer.doAction(back.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    // The clip passed over is made (its initialize runs) and unloaded; it waits at depth
    // -32769 - (5 - 16384) for its handler, after the jumping script, before the target's
    // actions.
    EXPECT_EQ(movie.take(), (Lines{"_level0.p", "-16390", "init p", "init q", "unload p", "target"}));
    // Back to frame 3: "p" is made and unloaded again on the way; "q" stays.
    movie.run(1);
    EXPECT_EQ(movie.take(), (Lines{"_level0.q", "init p", "unload p"}));
    movie.run(1);
    EXPECT_EQ(movie.take(), Lines{});
}

TEST(TimelineJumps, WhatTheTargetFrameTakesAwayIsNotMadeOnTheWay)
{
    using namespace velumo::engine;
    // Frame 1 places "p" at depth 5 and frame 2 takes it away; frame 2 places "r" at depth 6
    // and frame 3, the target of a jump from frame 0, takes it away.
    sw::SwfWriter writer(7, sw::Rect::pixels(100, 100), 12);
    sw::SpriteWriter empty;
    empty.showFrame();
    writer.defineSprite(1, empty);
    const auto place = [&](const std::string& name, std::uint16_t depth) {
        sw::PlaceObject placement;
        placement.characterId = 1;
        placement.depth = depth;
        placement.name = name;
        placement.clipActions = clipActions({{ClipEventInitialize, "init " + name}, {ClipEventLoad, "load " + name},
            {ClipEventUnload, "unload " + name}});
        writer.placeObject2(placement);
    };
    sw::ActionAssembler jump;
    jump.gotoFrame(3).op(Op::Stop);
    jump.traceVariable("p").traceVariable("r");
    writer.doAction(jump.bytes());
    writer.showFrame();
    place("p", 5);
    writer.showFrame();
    writer.removeObject2(5);
    place("r", 6);
    writer.showFrame();
    writer.removeObject2(6);
    writer.showFrame();

    ScriptedPlayer movie(writer);
    // "p" gets its initialize and load events though its frames never run.
    EXPECT_EQ(movie.take(), (Lines{"_level0.p", "undefined", "init p", "load p", "unload p"}));
}

TEST(ClipMethods, ATimelineRemovalTakesWhatAScriptPutAtItsDepthWhereItsMovesDoNot)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    sw::SpriteWriter empty;
    empty.showFrame();
    writer.defineSprite(1, empty);
    placeSprite(writer, 1, 2, "mc1");
    // A copy of mc1 at depth 1 for scripts, then swapped into mc1's timeline depth.
    sw::ActionAssembler a;
    callMethodAndPop(a, "mc1", "duplicateMovieClip", {"dup", 1.0});
    a.push({"dup"}).op(Op::GetVariable).push({1.0, "mc1"}).op(Op::GetVariable).push({"swapDepths"});
    a.op(Op::CallMethod).op(Op::Pop);
    writer.doAction(a.bytes());
    writer.showFrame();
    sw::PlaceObject move;
    move.depth = 2;
    move.move = true;
    move.matrix = sw::Matrix::translate(2000, 2000);
    writer.placeObject2(move);
    sw::ActionAssembler moved;
    moved.traceVariable("dup._x");
    writer.doAction(moved.bytes());
    writer.showFrame();
    writer.removeObject2(2);
    sw::ActionAssembler removed;
    removed.traceVariable("dup").traceVariable("mc1");
    writer.doAction(removed.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    movie.take();
    movie.run(2);
    EXPECT_EQ(movie.take(), (Lines{"0", "undefined", "_level0.mc1"}));
}

TEST(ClipMethods, GetInstanceAtDepthGivesEditTextsFromSwf6AndTheClipForOtherShapes)
{
    // Depth 1 holds an unnamed edit text, depth 2 one named "label"; the clip itself answers
    // for an edit text up to SWF 5, and nothing is at depth 3.
    for (const int version : {5, 6}) {
        sw::SwfWriter writer(std::uint8_t(version), sw::Rect::pixels(100, 100), 12);
        sw::EditText field;
        field.bounds = sw::Rect{0, 100 * 20, 0, 20 * 20};
        field.initialText = std::string("");
        writer.defineEditText(1, field);
        writer.placeObject2({.depth = 1, .characterId = 1});
        writer.placeObject2({.depth = 2, .characterId = 1, .name = std::string("label")});
        sw::ActionAssembler a;
        for (const double depth : {-16383.0, -16382.0, -16381.0}) {
            callMethod(a, "this", "getInstanceAtDepth", {depth});
            a.op(Op::Trace);
        }
        writer.doAction(a.bytes());
        writer.showFrame();

        ScriptedPlayer movie(writer);
        const Lines expected = version >= 6 ? Lines{"_level0.instance1", "_level0.label", "undefined"}
                                            : Lines{"_level0", "_level0", "undefined"};
        EXPECT_EQ(movie.take(), expected) << "SWF " << version;
    }
}

TEST(ClipMethods, TextFieldsTradeDepthsWithClipsAndGoByRemoveMovieClip)
{
    sw::SwfWriter writer(7, sw::Rect::pixels(100, 100), 12);
    sw::SpriteWriter empty;
    empty.showFrame();
    writer.defineSprite(1, empty);
    writer.exportAssets({{1, "Clip"}});
    sw::ActionAssembler a;
    callMethodAndPop(a, "this", "attachMovie", {"Clip", "c", 1.0});
    callMethodAndPop(a, "this", "createTextField", {"t", 5.0, 0.0, 0.0, 50.0, 20.0});
    callMethodAndPop(a, "this", "createTextField", {"u", 6.0, 0.0, 0.0, 50.0, 20.0});
    // c.swapDepths(t)
    a.push({"t"}).op(Op::GetVariable).push({1.0, "c"}).op(Op::GetVariable).push({"swapDepths"});
    a.op(Op::CallMethod).op(Op::Pop);
    callMethod(a, "c", "getDepth", {});
    a.op(Op::Trace);
    callMethod(a, "t", "getDepth", {});
    a.op(Op::Trace);
    // removeMovieClip(t), then MovieClip.prototype.removeMovieClip.apply(u)
    a.push({"t"}).op(Op::GetVariable).op(Op::RemoveSprite);
    a.traceVariable("t");
    a.push({"u"}).op(Op::GetVariable).push({1.0, "MovieClip"}).op(Op::GetVariable).push({"prototype"});
    a.op(Op::GetMember).push({"removeMovieClip"}).op(Op::GetMember).push({"apply"}).op(Op::CallMethod).op(Op::Pop);
    a.traceVariable("u");
    writer.doAction(a.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"5", "1", "undefined", "undefined"}));
}

TEST(ClipMethods, PointConversionsKeepMatricesInFixedPointAndWholeTwips)
{
    // "c" is scaled and skewed (16.16 values) at (200, 200) px on a root moved and rotated by
    // script. The conversions keep every matrix, and each product of two, with whole-twip
    // translations: exact arithmetic would give 220.1, 291.8 and 76.7.
    sw::SwfWriter writer(8, sw::Rect::pixels(400, 400), 12);
    sw::SpriteWriter empty;
    empty.showFrame();
    writer.defineSprite(1, empty);
    const double scale = 14849.0 / 65536.0;
    const double skew = 6924.0 / 65536.0;
    placeSprite(writer, 1, 1, "c", sw::Matrix{scale, skew, -skew, scale, 4000, 4000});
    sw::ActionAssembler a;
    a.push({"_root"}).op(Op::GetVariable).push({"_x", -10.0}).op(Op::SetMember);
    a.push({"_root"}).op(Op::GetVariable).push({"_rotation", 5.0}).op(Op::SetMember);
    a.push({"o", "x", 10.0, "y", 10.0, 2.0}).op(Op::InitObject).op(Op::DefineLocal);
    a.push({"o"}).op(Op::GetVariable).push({1.0, "c"}).op(Op::GetVariable).push({"localToGlobal"});
    a.op(Op::CallMethod).op(Op::Pop);
    a.traceVariable("o.x").traceVariable("o.y");
    a.push({"p", "x", 225.4, "y", 269.75, 2.0}).op(Op::InitObject).op(Op::DefineLocal);
    a.push({"p"}).op(Op::GetVariable).push({1.0, "c"}).op(Op::GetVariable).push({"globalToLocal"});
    a.op(Op::CallMethod).op(Op::Pop);
    a.traceVariable("p.x").traceVariable("p.y");
    writer.doAction(a.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"172.7", "220.05", "291.9", "76.75"}));
}

TEST(ClipMethods, HitTestOfAPointCountsTheBoxEdgesAsInside)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    sw::ActionAssembler a;
    callMethodAndPop(a, "this", "createEmptyMovieClip", {"s", 1.0});
    a.push({"s"}).op(Op::GetVariable).push({"_x", 50.0}).op(Op::SetMember);
    a.push({"s"}).op(Op::GetVariable).push({"_y", 50.0}).op(Op::SetMember);
    callMethodAndPop(a, "s", "beginFill", {255.0});
    callMethodAndPop(a, "s", "moveTo", {0.0, 0.0});
    callMethodAndPop(a, "s", "lineTo", {10.0, 0.0});
    callMethodAndPop(a, "s", "lineTo", {10.0, 10.0});
    callMethodAndPop(a, "s", "lineTo", {0.0, 10.0});
    callMethodAndPop(a, "s", "endFill", {});
    const auto hit = [&](double x, double y) {
        callMethod(a, "s", "hitTest", {x, y, false});
        a.op(Op::Trace);
    };
    hit(55, 55);
    hit(60, 60);
    hit(60.05, 60);
    // Scaled to nothing, the box is the clip's origin alone.
    a.push({"s"}).op(Op::GetVariable).push({"_xscale", 0.0}).op(Op::SetMember);
    a.push({"s"}).op(Op::GetVariable).push({"_yscale", 0.0}).op(Op::SetMember);
    hit(50, 50);
    hit(51, 50);
    writer.doAction(a.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"true", "true", "false", "true", "false"}));
}

TEST(ClipMethods, ANamedShapeReadsAsTheClipThatHoldsIt)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
    defineBox(writer, 1, sw::Rgba{255, 0, 0}, 0, 0, 10, 10);
    placeSprite(writer, 1, 1, "box");
    sw::ActionAssembler a;
    a.push({"_root"}).op(Op::GetVariable).push({"foo", "on root"}).op(Op::SetMember);
    a.traceVariable("box").traceVariable("box.foo").traceVariable("nothere");
    a.push({"_root"}).op(Op::GetVariable).push({"box"}).op(Op::GetMember).op(Op::Trace);
    writer.doAction(a.bytes());
    writer.showFrame();

    ScriptedPlayer movie(writer);
    EXPECT_EQ(movie.take(), (Lines{"_level0", "on root", "undefined", "_level0"}));
}
