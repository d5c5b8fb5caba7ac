// flash.geom: Rectangle's edges and questions, ColorTransform's arithmetic, Matrix's algebra.
#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

namespace {

// new flash.geom.<cls>(args) left on the stack.
sw::ActionAssembler& make(sw::ActionAssembler& a, const char* cls, std::initializer_list<sw::PushItem> args)
{
    std::vector<sw::PushItem> reversed(args);
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        a.push({*it});
    a.push({double(args.size())});
    path(a, "flash", {"geom"}).push({cls}).op(Op::NewMethod);
    return a;
}

// name.method(<value on the stack>) with the result left on the stack; `argument` pushes it.
template <typename F>
sw::ActionAssembler& callWith(sw::ActionAssembler& a, const char* name, const char* method, F argument)
{
    argument(a);
    a.push({1.0});
    path(a, name, {}).push({method}).op(Op::CallMethod);
    return a;
}

sw::ActionAssembler& call(
    sw::ActionAssembler& a, const char* name, const char* method, std::initializer_list<sw::PushItem> args)
{
    std::vector<sw::PushItem> reversed(args);
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        a.push({*it});
    a.push({double(args.size())});
    path(a, name, {}).push({method}).op(Op::CallMethod);
    return a;
}

} // namespace

TEST(Geom, RectangleEdgesMoveOnlyTheirSide)
{
    sw::ActionAssembler a;
    a.push({"r"});
    make(a, "Rectangle", {1.0, 3.0, 5.0, 7.0}).op(Op::SetVariable);
    path(a, "r", {}).push({"right", 10.0}).op(Op::SetMember);
    path(a, "r", {}).push({"top", 0.0}).op(Op::SetMember);
    path(a, "r", {}).op(Op::Trace);
    path(a, "r", {"bottomRight"}).op(Op::Trace);
    callWith(a, "r", "containsPoint", [](sw::ActionAssembler& s) { make(s, "Point", {1.0, sw::Undefined{}}); });
    a.op(Op::Trace);
    callWith(a, "r", "containsPoint", [](sw::ActionAssembler& s) { make(s, "Point", {1.0, 0.0}); }).op(Op::Trace);
    callWith(a, "r", "intersection", [](sw::ActionAssembler& s) { make(s, "Rectangle", {30.0, 50.0, 1.0, 1.0}); });
    a.op(Op::Trace);
    callWith(a, "r", "union", [](sw::ActionAssembler& s) { make(s, "Rectangle", {-1.0, -3.0, 5.0, 7.0}); });
    a.op(Op::Trace);
    call(a, "r", "isEmpty", {}).op(Op::Trace);
    path(a, "r", {}).push({"width", "x"}).op(Op::SetMember); // any value is kept as it is
    path(a, "r", {"width"}).op(Op::Trace);
    path(a, "r", {"right"}).op(Op::Trace);
    EXPECT_EQ(traces(a),
        (std::vector<std::string>{"(x=1, y=0, w=9, h=10)", "(x=10, y=10)", "undefined", "true", "(x=0, y=0, w=0, h=0)",
            "(x=-1, y=-3, w=11, h=13)", "false", "x", "NaN"}));
}

TEST(Geom, ColorTransformConcatAndRgb)
{
    sw::ActionAssembler a;
    a.push({"ct"});
    make(a, "ColorTransform", {0.5, 0.5, 0.5, 0.5, 10.0, 20.0, 30.0, 40.0}).op(Op::SetVariable);
    callWith(a, "ct", "concat", [](sw::ActionAssembler& s) {
        make(s, "ColorTransform", {0.5, 0.5, 0.5, 0.5, 50.0, 60.0, 70.0, 80.0});
    }).op(Op::Pop);
    path(a, "ct", {}).op(Op::Trace);
    path(a, "ct", {}).push({"rgb", 0x203040 + 0.25}).op(Op::SetMember);
    path(a, "ct", {"rgb"}).op(Op::Trace);
    path(a, "ct", {"redMultiplier"}).op(Op::Trace);
    path(a, "ct", {}).push({"redMultiplier", "text"}).op(Op::SetMember);
    path(a, "ct", {"redMultiplier"}).op(Op::Trace);
    make(a, "ColorTransform", {2.0, 2.0, 2.0, 2.0}).op(Op::Trace); // fewer than eight: the identity
    EXPECT_EQ(traces(a),
        (std::vector<std::string>{"(redMultiplier=0.25, greenMultiplier=0.25, blueMultiplier=0.25, "
                                  "alphaMultiplier=0.25, redOffset=35, greenOffset=50, blueOffset=65, alphaOffset=80)",
            "2109504", "0", "NaN",
            "(redMultiplier=1, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=1, redOffset=0, greenOffset=0, "
            "blueOffset=0, alphaOffset=0)"}));
}

TEST(Geom, MatrixInvertsWhatItApplies)
{
    sw::ActionAssembler a;
    a.push({"m"});
    make(a, "Matrix", {}).op(Op::SetVariable);
    call(a, "m", "scale", {2.0, 3.0}).op(Op::Pop);
    call(a, "m", "translate", {5.0, 7.0}).op(Op::Pop);
    path(a, "m", {}).op(Op::Trace);
    callWith(a, "m", "transformPoint", [](sw::ActionAssembler& s) { make(s, "Point", {2.0, 1.0}); }).op(Op::Trace);
    call(a, "m", "invert", {}).op(Op::Pop);
    callWith(a, "m", "transformPoint", [](sw::ActionAssembler& s) { make(s, "Point", {9.0, 10.0}); }).op(Op::Trace);
    a.push({"g"});
    make(a, "Matrix", {}).op(Op::SetVariable);
    call(a, "g", "createGradientBox", {1638.4, 819.2, 0.0, 10.0, 20.0}).op(Op::Pop);
    path(a, "g", {}).op(Op::Trace);
    EXPECT_EQ(traces(a),
        (std::vector<std::string>{"(a=2, b=0, c=0, d=3, tx=5, ty=7)", "(x=9, y=10)", "(x=2, y=1)",
            "(a=1, b=0, c=0, d=0.5, tx=829.2, ty=429.6)"}));
}

TEST(Geom, ColorAndTransformReadAndWriteTheClip)
{
    // c = new Color(_root); c.setRGB(0x336699); trace(c.getRGB()); c.setTransform({aa: 50});
    // trace(c.getTransform().aa + "," + c.getTransform().rb); t = _root.transform;
    // t.matrix = new Matrix(2, 0, 0, 2, 10, 20); trace(t.matrix); t.matrix = {}; trace(t.matrix.tx);
    // trace(t.colorTransform.alphaMultiplier); trace(new Transform())
    ScriptMovie movie;
    sw::ActionAssembler a;
    a.push({"c"}).push({"_root"}).op(Op::GetVariable).push({1.0, "Color"}).op(Op::NewObject).op(Op::SetVariable);
    call(a, "c", "setRGB", {double(0x336699)}).op(Op::Pop);
    call(a, "c", "getRGB", {}).op(Op::Trace);
    a.push({"aa", 50.0, 1.0}).op(Op::InitObject).push({1.0, "c"}).op(Op::GetVariable);
    a.push({"setTransform"}).op(Op::CallMethod).op(Op::Pop);
    call(a, "c", "getTransform", {}).push({"aa"}).op(Op::GetMember).push({","}).op(Op::Add2);
    call(a, "c", "getTransform", {}).push({"rb"}).op(Op::GetMember).op(Op::Add2).op(Op::Trace);
    a.push({"t"});
    path(a, "_root", {"transform"}).op(Op::SetVariable);
    path(a, "t", {}).push({"matrix"});
    make(a, "Matrix", {2.0, 0.0, 0.0, 2.0, 10.0, 20.0}).op(Op::SetMember);
    path(a, "t", {"matrix"}).op(Op::Trace);
    path(a, "t", {}).push({"matrix", 0.0}).op(Op::InitObject).op(Op::SetMember);
    path(a, "t", {"matrix", "tx"}).op(Op::Trace);
    path(a, "t", {"colorTransform", "alphaMultiplier"}).op(Op::Trace);
    make(a, "Transform", {}).op(Op::Trace);
    EXPECT_EQ(movie.run(a),
        (std::vector<std::string>{"3368601", "50,51", "(a=2, b=0, c=0, d=2, tx=10, ty=20)", "10", "0.5", "undefined"}));
    EXPECT_EQ(movie.host.root.transform.multiplier[0], 0);
    EXPECT_EQ(movie.host.root.transform.offset[2], 0x99);
}
