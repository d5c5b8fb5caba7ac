// What a script sets of a clip's matrix and colour transform stays its own, and
// flash.geom.Transform's views of a clip in the stage's coordinates.
#include "tests/engine/EngineFixture.h"
#include "tests/engine/ScriptedPlayerFixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

namespace {

using Lines = std::vector<std::string>;

void defineEmptySprite(sw::SwfWriter& writer, std::uint16_t id)
{
    sw::SpriteWriter sprite;
    sprite.showFrame();
    writer.defineSprite(id, sprite);
}

} // namespace

TEST(ScriptTransform, TheTimelineNoLongerMovesWhatAScriptTransformed)
{
    // Two clips at x = 10; a script sets one property of the first, then the timeline moves
    // both to x = 30 with a new alpha. The second follows the timeline; the first keeps its
    // matrix and colour transform whichever property the script set.
    struct Case {
        const char* property;
        double value;
        Lines expected; // first._x, first._alpha, second._x, second._alpha
    };
    const std::vector<Case> cases = {
        {"_x", 50.0, {"50", "100", "30", "50"}},
        {"_alpha", 25.0, {"10", "25", "30", "50"}},
        {"_rotation", 0.0, {"10", "100", "30", "50"}},
        {"_visible", 1.0, {"30", "50", "30", "50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        sw::SwfWriter writer(8, sw::Rect::pixels(100, 100), 12);
        defineEmptySprite(writer, 1);
        for (std::uint16_t depth : {1, 2}) {
            sw::PlaceObject place;
            place.characterId = 1;
            place.depth = depth;
            place.name = depth == 1 ? "first" : "second";
            place.matrix = sw::Matrix::translate(200, 0);
            writer.placeObject2(place);
        }
        sw::ActionAssembler a;
        a.setVariable(std::string("first.") + c.property, c.value);
        writer.doAction(a.bytes());
        writer.showFrame();
        for (std::uint16_t depth : {1, 2}) {
            sw::PlaceObject move;
            move.depth = depth;
            move.move = true;
            move.matrix = sw::Matrix::translate(600, 0);
            sw::ColorTransform half;
            half.multA = 128;
            move.colorTransform = half;
            writer.placeObject2(move);
        }
        sw::ActionAssembler b;
        for (const char* name : {"first._x", "first._alpha", "second._x", "second._alpha"})
            b.traceVariable(name);
        b.op(Op::Stop);
        writer.doAction(b.bytes());
        writer.showFrame();
        ScriptedPlayer movie(writer);
        movie.take();
        movie.run(1);
        EXPECT_EQ(movie.take(), c.expected);
    }
}

TEST(ScriptTransform, PixelBoundsAndConcatenatedOffsetsOfANestedClip)
{
    // outer at (100, 50) scaled 2 holds inner at (10, 20) holding a 30 x 40 box at (5, 5);
    // outer's blue channel is multiplied by 127.5 and inner's is offset by -523.
    sw::SwfWriter writer(8, sw::Rect::pixels(400, 400), 12);
    defineBox(writer, 1, sw::Rgba{0, 0, 255, 255}, 5, 5, 30, 40);
    sw::SpriteWriter inner;
    sw::PlaceObject box;
    box.characterId = 1;
    inner.placeObject2(box);
    inner.showFrame();
    writer.defineSprite(2, inner);
    sw::SpriteWriter outer;
    sw::PlaceObject innerPlace;
    innerPlace.characterId = 2;
    innerPlace.name = "inner";
    innerPlace.matrix = sw::Matrix::translate(200, 400);
    sw::ColorTransform offset;
    offset.addB = -255;
    innerPlace.colorTransform = offset;
    outer.placeObject2(innerPlace);
    outer.showFrame();
    writer.defineSprite(3, outer);
    sw::PlaceObject outerPlace;
    outerPlace.characterId = 3;
    outerPlace.name = "outer";
    outerPlace.matrix = sw::Matrix::scale(2, 2, 2000, 1000);
    writer.placeObject2(outerPlace);

    sw::ActionAssembler a;
    // outer.transform.colorTransform = new flash.geom.ColorTransform(1, 1, 127.5, 1, 0, 0, 0, 0)
    a.push({"outer"}).op(Op::GetVariable).push({"transform"}).op(Op::GetMember).push({"colorTransform"});
    a.push({0.0, 0.0, 0.0, 0.0, 1.0, 127.5, 1.0, 1.0, 8.0, "flash.geom"}).op(Op::GetVariable);
    a.push({"ColorTransform"}).op(Op::NewMethod).op(Op::SetMember);
    // inner.transform.colorTransform = new flash.geom.ColorTransform(1, 1, 1, 1, 0, 0, -523, 0)
    a.push({"outer.inner"}).op(Op::GetVariable).push({"transform"}).op(Op::GetMember).push({"colorTransform"});
    a.push({0.0, -523.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 8.0, "flash.geom"}).op(Op::GetVariable);
    a.push({"ColorTransform"}).op(Op::NewMethod).op(Op::SetMember);
    a.push({"outer.inner"}).op(Op::GetVariable).push({"transform"}).op(Op::GetMember);
    a.push({"t"}).op(Op::StackSwap).op(Op::SetVariable);
    for (const char* name : {"pixelBounds", "concatenatedColorTransform"}) {
        a.push({"t"}).op(Op::GetVariable).push({name}).op(Op::GetMember).op(Op::Trace);
    }
    writer.doAction(a.bytes());
    writer.showFrame();
    ScriptedPlayer movie(writer);
    // -523 * 127.5 = -66682.5: floored, then wrapped to 16 bits.
    EXPECT_EQ(movie.take(),
        (Lines{"(x=130, y=100, w=60, h=80)",
            "(redMultiplier=1, greenMultiplier=1, blueMultiplier=127.5, alphaMultiplier=1, redOffset=0, "
            "greenOffset=0, blueOffset=-1147, alphaOffset=0)"}));
}
