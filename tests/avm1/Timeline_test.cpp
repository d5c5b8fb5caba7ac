#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

TEST(TimelineActions, FrameActionsDriveTheTargetTimeline)
{
    ScriptMovie movie;
    auto& clip = movie.host.root.addChild("clip", 10);
    clip.labels["end"] = 9;
    // tellTarget("clip") { gotoAndStop(3); nextFrame(); play() }; clip.gotoAndStop("end")
    sw::ActionAssembler a;
    a.setTarget("clip").gotoFrame(2).op(Op::NextFrame).op(Op::Play).setTarget("");
    a.push({"end", 1.0, "clip"}).op(Op::GetVariable).push({"gotoAndStop"}).op(Op::CallMethod).op(Op::Pop);
    a.push({"/clip:_currentframe"}).op(Op::GetVariable).op(Op::Trace);
    movie.run(a);
    EXPECT_EQ(clip.gotos, (std::vector<int>{2, 3, 9}));
    EXPECT_FALSE(clip.playing());
    EXPECT_EQ(movie.host.traces, std::vector<std::string>{"10"});
}

TEST(TimelineActions, VariablesBelongToTheirTimelineAndPathsReachThem)
{
    ScriptMovie movie;
    auto& clip = movie.host.root.addChild("clip");
    clip.addChild("inner");
    // tellTarget("clip") { v = "in clip" }; trace(v); trace(clip.v); trace(/clip:v);
    // set("/clip/inner:w", 5); trace(_root.clip.inner.w); trace(clip.inner._parent.v)
    sw::ActionAssembler a;
    a.setTarget("clip").setVariable("v", "in clip").setTarget("");
    a.traceVariable("v");
    a.push({"clip"}).op(Op::GetVariable).push({"v"}).op(Op::GetMember).op(Op::Trace);
    a.traceVariable("/clip:v");
    a.setVariable("/clip/inner:w", 5.0);
    a.traceVariable("_root.clip.inner.w");
    a.traceVariable("clip.inner._parent.v");
    a.push({"clip"}).op(Op::GetVariable).push({"inner"}).op(Op::GetMember).op(Op::TargetPath).op(Op::Trace);
    EXPECT_EQ(movie.run(a),
        (std::vector<std::string>{"undefined", "in clip", "in clip", "5", "in clip", "_level0.clip.inner"}));
}

TEST(TimelineActions, GetAndSetPropertyByIndex)
{
    ScriptMovie movie;
    auto& clip = movie.host.root.addChild("clip", 4);
    // setProperty("clip", _x, 12.5); setProperty("clip", _alpha, "50"); trace(getProperty("clip", _x));
    // trace(getProperty("clip", _name)); trace(getProperty("clip", _target)); trace(getProperty("clip", _totalframes))
    sw::ActionAssembler a;
    a.push({"clip", 0.0, 12.5}).op(Op::SetProperty);
    a.push({"clip", 6.0, "50"}).op(Op::SetProperty);
    a.push({"clip", 0.0}).op(Op::GetProperty).op(Op::Trace);
    a.push({"clip", 13.0}).op(Op::GetProperty).op(Op::Trace);
    a.push({"clip", 11.0}).op(Op::GetProperty).op(Op::Trace);
    a.push({"clip", 5.0}).op(Op::GetProperty).op(Op::Trace);
    a.push({"nothing", 0.0}).op(Op::GetProperty).op(Op::Trace);
    EXPECT_EQ(movie.run(a), (std::vector<std::string>{"12.5", "clip", "/clip", "4", "undefined"}));
    EXPECT_EQ(clip.property(avm::ClipProperty::Alpha), 50);
}

TEST(TimelineActions, WaitForFrameSkipsNothingWhenEverythingIsLoaded)
{
    sw::ActionAssembler a;
    a.waitForFrame(0, 1).trace("loaded").trace("next");
    EXPECT_EQ(traces(a), (std::vector<std::string>{"loaded", "next"}));
}

TEST(TimelineActions, FsCommandsGoToTheHost)
{
    ScriptMovie movie;
    sw::ActionAssembler a;
    a.getUrl("FSCommand:quit", "");
    a.push({"FSCommand:fullscreen", "true"}).getUrl2(0);
    movie.run(a);
    EXPECT_EQ(movie.host.commands, (std::vector<std::string>{"quit|", "fullscreen|true"}));
}

TEST(TimelineActions, AStaleClipReferenceReadsNothing)
{
    ScriptMovie movie;
    auto& clip = movie.host.root.addChild("clip");
    sw::ActionAssembler keep;
    keep.push({"saved", "clip"}).op(Op::GetVariable).op(Op::SetVariable);
    movie.run(keep);
    clip.remove();
    movie.vm().timelineRemoved(clip);
    sw::ActionAssembler read;
    read.push({"saved"}).op(Op::GetVariable).push({"_x"}).op(Op::GetMember).op(Op::Trace);
    read.traceVariable("saved");
    EXPECT_EQ(movie.runMore(read), (std::vector<std::string>{"undefined", ""}));
}

namespace {

struct GotoCase {
    const char* name;
    sw::PushItem frame;
    int expected; // 0-based frame after clip.gotoAndStop(frame), from frame 1 (0)
};

class GotoArguments : public ::testing::TestWithParam<GotoCase> { };

TEST_P(GotoArguments, NumbersWrapTo32BitsAndCountFromOne)
{
    ScriptMovie movie;
    auto& clip = movie.host.root.addChild("clip", 3);
    clip.labels["TheFrame"] = 1;
    sw::ActionAssembler a;
    a.push({GetParam().frame, 1.0, "clip"}).op(Op::GetVariable).push({"gotoAndStop"}).op(Op::CallMethod);
    movie.run(a);
    EXPECT_EQ(clip.currentFrame(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, GotoArguments,
    ::testing::Values(GotoCase{"pastTheEnd", 999.0, 2}, GotoCase{"zeroIsNone", 0.0, 0},
        GotoCase{"twoToThe31", 2147483648.0, 2}, GotoCase{"wrapsToTwo", 4294967298.0, 1},
        GotoCase{"minimumInt", -2147483648.0, 2}, GotoCase{"negativeIsNone", -99.0, 0},
        GotoCase{"unknownLabel", "BAD", 0}, GotoCase{"label", "TheFrame", 1}, GotoCase{"numericText", "3", 2}),
    [](const auto& info) { return info.param.name; });

} // namespace

TEST(TimelineActions, ADoubleSlashInAPathNamesNothing)
{
    ScriptMovie movie;
    movie.host.root.addChild("clip");
    // /clip:v = "x"; trace(/clip/:v); trace(/clip//:v)
    sw::ActionAssembler a;
    a.setVariable("/clip:v", "x");
    a.traceVariable("/clip/:v");
    a.traceVariable("/clip//:v");
    EXPECT_EQ(movie.run(a), (std::vector<std::string>{"x", "undefined"}));
}
