// References to clips that leave the stage: they name the clip by its path, and a script whose
// own clip is gone stops at its next call.
#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velumo::test;
using sw::Op;

TEST(ClipReferences, ARemovedClipsReferenceReachesTheClipNowAtItsPath)
{
    ScriptMovie movie;
    auto& first = movie.host.root.addChild("clip");
    sw::ActionAssembler keep;
    keep.push({"saved", "clip"}).op(Op::GetVariable).op(Op::SetVariable);
    path(keep, "saved", {}).push({"v", "first's"}).op(Op::SetMember);
    movie.run(keep);
    first.remove();

    // Nothing at the path: no members, no methods, the empty text.
    sw::ActionAssembler gone;
    path(gone, "saved", {"v"}).op(Op::Trace);
    path(gone, "saved", {"_x"}).op(Op::Trace);
    gone.push({0.0}).push({"saved"}).op(Op::GetVariable).push({"getDepth"}).op(Op::CallMethod).op(Op::Trace);
    gone.traceVariable("saved");
    gone.push({"saved"}).op(Op::GetVariable).op(Op::TypeOf).op(Op::Trace);
    EXPECT_EQ(movie.runMore(gone), (std::vector<std::string>{"undefined", "undefined", "undefined", "", "movieclip"}));

    // A new clip at the same path: the old reference reads and writes it.
    auto& second = movie.host.root.addChild("clip");
    sw::ActionAssembler now;
    now.push({"saved"}).op(Op::GetVariable).push({"_x", 25.0}).op(Op::SetMember);
    path(now, "saved", {"v"}).op(Op::Trace);
    now.traceVariable("saved");
    EXPECT_EQ(movie.runMore(now), (std::vector<std::string>{"undefined", "_level0.clip"}));
    EXPECT_EQ(second.property(avm::ClipProperty::X), 25);
    EXPECT_EQ(first.property(avm::ClipProperty::X), 0);
}

TEST(ClipReferences, AScriptWhoseClipIsRemovedStopsAtItsNextCall)
{
    // A frame script of "clip": trace("before"); <step>; trace("after")
    struct Case {
        const char* name;
        bool removedBefore; // the clip left the stage before the script ran
        std::function<void(sw::ActionAssembler&)> step;
        bool stops;
    };
    auto callMissing = [](sw::ActionAssembler& a) { a.push({0.0, "missing"}).op(Op::CallFunction).op(Op::Pop); };
    const std::vector<Case> cases{
        {"function", true, callMissing, true},
        {"method of an object", true,
            [](sw::ActionAssembler& a) {
                a.push({0.0, 0.0}).op(Op::InitObject).push({"missing"}).op(Op::CallMethod).op(Op::Pop);
            },
            true},
        {"method of undefined", true,
            [](sw::ActionAssembler& a) {
                a.push({0.0, "nothing"}).op(Op::GetVariable).push({"f"}).op(Op::CallMethod).op(Op::Pop);
            },
            false},
        {"new", true,
            [](sw::ActionAssembler& a) {
                a.push({0.0, "Object"}).op(Op::NewObject).op(Op::Pop);
            },
            true},
        {"no call", true, [](sw::ActionAssembler& a) { a.setVariable("x", 1.0); }, false},
        {"call while on stage", false, callMissing, false},
        {"the call that removes it", false,
            [](sw::ActionAssembler& a) {
                a.push({0.0, "this"}).op(Op::GetVariable).push({"removeMovieClip"}).op(Op::CallMethod).op(Op::Pop);
            },
            true},
    };
    for (const Case& c : cases) {
        ScriptMovie movie;
        auto& clip = movie.host.root.addChild("clip");
        if (c.removedBefore)
            clip.remove();
        sw::ActionAssembler a;
        a.trace("before");
        c.step(a);
        a.trace("after");
        std::vector<std::string> expected{"before"};
        if (!c.stops)
            expected.emplace_back("after");
        EXPECT_EQ(movie.runOn(clip, a), expected) << c.name;
    }

    // The caller of a function whose clip is gone goes on.
    ScriptMovie movie;
    auto& clip = movie.host.root.addChild("clip");
    sw::ActionAssembler body;
    callMissing(body);
    body.trace("in go");
    sw::ActionAssembler define;
    define.defineFunction("go", {}, body);
    define.push({"_root"}).op(Op::GetVariable).push({"go", "go"}).op(Op::GetVariable).op(Op::SetMember);
    movie.runOn(clip, define);
    clip.remove();
    sw::ActionAssembler call;
    call.push({0.0, "go"}).op(Op::CallFunction).op(Op::Pop);
    call.trace("caller goes on");
    EXPECT_EQ(movie.runMore(call), std::vector<std::string>{"caller goes on"});
}

TEST(ClipReferences, ARenamedClipIsFoundByItsNewName)
{
    ScriptMovie movie;
    movie.host.root.addChild("green");
    // MovieClip.prototype.stealth = 12; held = green; green._name = "stealth"
    sw::ActionAssembler a;
    path(a, "MovieClip", {"prototype"}).push({"stealth", 12.0}).op(Op::SetMember);
    a.push({"held", "green"}).op(Op::GetVariable).op(Op::SetVariable);
    a.push({"green"}).op(Op::GetVariable).push({"_name", "stealth"}).op(Op::SetMember);
    // The child comes before what the prototype holds; the old name finds nothing.
    a.push({"stealth"}).op(Op::GetVariable).op(Op::TypeOf).op(Op::Trace);
    a.traceVariable("green");
    a.traceVariable("held");
    a.traceVariable("held._name");
    EXPECT_EQ(movie.run(a), (std::vector<std::string>{"movieclip", "undefined", "_level0.stealth", "stealth"}));
}
