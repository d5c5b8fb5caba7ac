// BitmapData: premultiplied storage, the size limits, and the answers of its methods.
#include "engine/avm1/BitmapDataObject.h"
#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

namespace {

sw::ActionAssembler& make(
    sw::ActionAssembler& a, const char* package, const char* cls, std::initializer_list<sw::PushItem> args)
{
    std::vector<sw::PushItem> reversed(args);
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        a.push({*it});
    a.push({double(args.size())});
    path(a, "flash", {package}).push({cls}).op(Op::NewMethod);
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

TEST(BitmapData, PremultipliedPixelsReadBackAsTheReferenceDoes)
{
    struct Case {
        std::uint32_t written;
        std::uint32_t read;
    };
    const Case cases[] = {
        {0xAABBCCDD, 0xAABBCCDC},
        {0x98765432, 0x98755432},
        {0xAA345678, 0xAA345578},
        {0xFF123456, 0xFF123456},
        {0x00FFFFFF, 0x00000000},
        {0x01FFFFFF, 0x01FFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(avm::BitmapDataObject::unpremultiply(avm::BitmapDataObject::premultiply(c.written)), c.read)
            << std::hex << c.written;
    }
}

TEST(BitmapData, ConstructorLimitsAndMethodAnswers)
{
    // Too large or empty: new gives undefined. Then the answers of a 3x3 transparent bitmap.
    sw::ActionAssembler a;
    make(a, "display", "BitmapData", {2881.0, 1.0}).op(Op::TypeOf).op(Op::Trace);
    make(a, "display", "BitmapData", {0.0, 1.0}).op(Op::TypeOf).op(Op::Trace);
    a.push({"b"});
    make(a, "display", "BitmapData", {3.0, 3.0, true, 0.0}).op(Op::SetVariable);
    call(a, "b", "setPixel32", {1.0, 1.0, double(0xFF102030)}).op(Op::Trace);
    call(a, "b", "setPixel32", {1.0, 1.0}).op(Op::Trace); // too few arguments
    call(a, "b", "getPixel", {1.0, 1.0}).op(Op::Trace);
    call(a, "b", "getPixel32", {9.0, 9.0}).op(Op::Trace);
    call(a, "b", "floodFill", {0.0, 0.0, double(0xFF0000FF)}).op(Op::Trace);
    call(a, "b", "floodFill", {0.0, 0.0, double(0xFF0000FF)}).op(Op::Trace); // nothing left to change
    call(a, "b", "getColorBoundsRect", {double(0xFFFFFFFF), double(0xFF102030)}).op(Op::Trace);
    a.push({0.0, 255.0, "p"});
    make(a, "geom", "Point", {1.0, 1.0}).op(Op::SetVariable);
    a.push({"p"}).op(Op::GetVariable);
    a.push({3.0});
    make(a, "geom", "Point", {0.0, 0.0});
    a.push({3.0, "b"}).op(Op::GetVariable).push({"hitTest"}).op(Op::CallMethod).op(Op::Trace);
    call(a, "b", "dispose", {}).op(Op::Trace);
    path(a, "b", {"width"}).op(Op::Trace);
    call(a, "b", "getPixel", {1.0, 1.0}).op(Op::Trace);
    EXPECT_EQ(traces(a, 8),
        (std::vector<std::string>{"undefined", "undefined", "0", "-1", "1056816", "0", "1", "0", "(x=1, y=1, w=1, h=1)",
            "true", "0", "-1", "-1"}));
}

TEST(BitmapData, NoiseFollowsTheSeedsGenerator)
{
    // Seeds 0 and 1 draw alike, -1 and 2 too; gray noise in 0..255 is the generator's low byte.
    sw::ActionAssembler a;
    for (double seed : {0.0, 1.0, -1.0, 2.0, 128.0}) {
        a.push({"b"});
        make(a, "display", "BitmapData", {1.0, 1.0, false}).op(Op::SetVariable);
        call(a, "b", "noise", {seed, 0.0, 255.0, 7.0, true}).op(Op::Pop);
        call(a, "b", "getPixel", {0.0, 0.0}).op(Op::Trace);
    }
    // 16807 * seed modulo 2^31 - 1: 0x41A7, 0x834E, 0x20D380 give the gray levels below.
    EXPECT_EQ(traces(a), (std::vector<std::string>{"10987431", "10987431", "5131854", "5131854", "8421504"}));
}
