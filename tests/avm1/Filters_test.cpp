// flash.filters: parameters converted as they are stored, defaults, and clone.
#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

TEST(Filters, ParametersAreConvertedAndClonesAreApart)
{
    // g = new flash.filters.GlowFilter(0x1234567, 3, "7"); trace(g.color); trace(g.alpha);
    // trace(g.blurX); trace(g.quality); g.quality = 99; trace(g.quality); c = g.clone();
    // c.blurX = 1; trace(g.blurX + "," + c.blurX); trace(new flash.filters.BevelFilter().type)
    sw::ActionAssembler a;
    a.push({"g", "7", 3.0, double(0x1234567), 3.0}).push({"flash"}).op(Op::GetVariable);
    a.push({"filters"}).op(Op::GetMember).push({"GlowFilter"}).op(Op::NewMethod).op(Op::SetVariable);
    for (const char* name : {"color", "alpha", "blurX", "quality"})
        path(a, "g", {name}).op(Op::Trace);
    path(a, "g", {}).push({"quality", 99.0}).op(Op::SetMember);
    path(a, "g", {"quality"}).op(Op::Trace);
    a.push({"c", 0.0, "g"}).op(Op::GetVariable).push({"clone"}).op(Op::CallMethod).op(Op::SetVariable);
    path(a, "c", {}).push({"blurX", 1.0}).op(Op::SetMember);
    path(a, "g", {"blurX"}).push({","}).op(Op::Add2);
    path(a, "c", {"blurX"}).op(Op::Add2).op(Op::Trace);
    a.push({0.0, "flash"}).op(Op::GetVariable).push({"filters"}).op(Op::GetMember).push({"BevelFilter"});
    a.op(Op::NewMethod).push({"type"}).op(Op::GetMember).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"2311527", "1", "7", "1", "15", "7,1", "inner"}));
}

TEST(Filters, AMapPointIsANewPointOfWholeCoordinates)
{
    // f.mapPoint = value; trace(f.mapPoint): a fresh Point from x and y; either missing gives
    // (0, 0), a coordinate that is not a number gives -2^31.
    struct Case {
        std::vector<std::pair<const char*, sw::PushItem>> fields; // empty with `plain`: not an object
        sw::PushItem plain;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{"x", 1.5}, {"y", -2.5}}, sw::Undefined{}, "(x=1, y=-2)"},
        {{{"x", 1.0}}, sw::Undefined{}, "(x=0, y=0)"},
        {{{"x", "abc"}, {"y", 8.0}}, sw::Undefined{}, "(x=-2147483648, y=8)"},
        {{{"x", 3e10}, {"y", "4"}}, sw::Undefined{}, "(x=-2147483648, y=4)"},
        {{}, true, "(x=0, y=0)"},
    };
    for (const Case& c : cases) {
        sw::ActionAssembler a;
        a.push({"f", 0.0, "flash"}).op(Op::GetVariable).push({"filters"}).op(Op::GetMember);
        a.push({"DisplacementMapFilter"}).op(Op::NewMethod).op(Op::SetVariable);
        path(a, "f", {}).push({"mapPoint"});
        if (c.fields.empty()) {
            a.push({c.plain});
        } else {
            for (const auto& [name, value] : c.fields)
                a.push({name, value});
            a.push({double(c.fields.size())}).op(Op::InitObject);
        }
        a.op(Op::SetMember);
        path(a, "f", {"mapPoint"}).op(Op::Trace);
        EXPECT_EQ(traces(a), (std::vector<std::string>{c.expected})) << c.expected;
    }
}
