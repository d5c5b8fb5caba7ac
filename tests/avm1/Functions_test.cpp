#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

namespace {

sw::ActionAssembler& get(sw::ActionAssembler& a, const char* name)
{
    return a.push({name}).op(Op::GetVariable);
}

// name(args...) with the result left on the stack.
sw::ActionAssembler& callFunction(sw::ActionAssembler& a, const char* name, std::initializer_list<sw::PushItem> args)
{
    std::vector<sw::PushItem> reversed(args);
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        a.push({*it});
    return a.push({double(args.size()), name}).op(Op::CallFunction);
}

} // namespace

TEST(Functions, ClosuresKeepTheScopeTheyWereMadeIn)
{
    // function make(start) { var n = start; return function() { n = n + 1; return n; } }
    // c = make(10); trace(c()); trace(c()); d = make(0); trace(d()); trace(c())
    sw::ActionAssembler inner;
    inner.push({"n"}).op(Op::GetVariable).push({1.0}).op(Op::Add2).push({"n"}).op(Op::StackSwap);
    inner.op(Op::SetVariable).push({"n"}).op(Op::GetVariable).op(Op::Return);
    sw::ActionAssembler make;
    make.push({"n", "start"}).op(Op::GetVariable).op(Op::DefineLocal);
    make.defineFunction("", {}, inner).op(Op::Return);
    sw::ActionAssembler a;
    a.defineFunction("make", {"start"}, make);
    a.push({"c"});
    callFunction(a, "make", {10.0}).op(Op::SetVariable);
    callFunction(a, "c", {}).op(Op::Trace);
    callFunction(a, "c", {}).op(Op::Trace);
    a.push({"d"});
    callFunction(a, "make", {0.0}).op(Op::SetVariable);
    callFunction(a, "d", {}).op(Op::Trace);
    callFunction(a, "c", {}).op(Op::Trace);
    a.traceVariable("n"); // locals do not leak onto the timeline
    EXPECT_EQ(traces(a), (std::vector<std::string>{"11", "12", "1", "13", "undefined"}));
}

TEST(Functions, DefineFunction2PreloadsRegistersAndArguments)
{
    // function f(a /*r3*/, b) with this in r1 and arguments in r2:
    // trace(r1 == _root); trace(r2.length); trace(r3 + b)
    sw::ActionAssembler body;
    body.push({sw::Reg{1}, "_root"}).op(Op::GetVariable).op(Op::Equals2).op(Op::Trace);
    body.push({sw::Reg{2}, "length"}).op(Op::GetMember).op(Op::Trace);
    body.push({sw::Reg{3}, "b"}).op(Op::GetVariable).op(Op::Add2).op(Op::Trace);
    sw::ActionAssembler a;
    a.defineFunction2("f", 4, 0x0001 | 0x0004, {{3, "a"}, {0, "b"}}, body);
    callFunction(a, "f", {"x", "y", "z"}).op(Op::Pop);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"true", "3", "xy"}));
}

TEST(Functions, ASuppressedPreloadKeepsItsRegisterEmpty)
{
    // this is preloaded and suppressed: r1 stays empty, arguments still go to r2.
    sw::ActionAssembler body;
    body.push({sw::Reg{1}}).op(Op::TypeOf).op(Op::Trace);
    body.push({sw::Reg{2}, "length"}).op(Op::GetMember).op(Op::Trace);
    sw::ActionAssembler a;
    a.defineFunction2("f", 3, 0x0001 | 0x0002 | 0x0004, {}, body);
    callFunction(a, "f", {1.0, 2.0}).op(Op::Pop);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"undefined", "2"}));
}

TEST(Functions, RegistersPastAFunctionsOwnAreTheTimelines)
{
    // r3 = "outer"; function f() /* one register */ { trace(r3); r3 = "inner" }; f(); trace(r3)
    sw::ActionAssembler body;
    body.push({sw::Reg{3}}).op(Op::Trace).push({"inner"}).storeRegister(3).op(Op::Pop);
    sw::ActionAssembler a;
    a.push({"outer"}).storeRegister(3).op(Op::Pop);
    a.defineFunction2("f", 1, 0, {}, body);
    callFunction(a, "f", {}).op(Op::Pop);
    a.push({sw::Reg{3}}).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"outer", "inner"}));
}

TEST(Functions, CallAndApplySetThis)
{
    // function f(x) { return this.v + x }; o = {v: "o"}; trace(f.call(o, 1)); trace(f.apply(o, [2]))
    sw::ActionAssembler body;
    body.push({"this"}).op(Op::GetVariable).push({"v"}).op(Op::GetMember).push({"x"}).op(Op::GetVariable);
    body.op(Op::Add2).op(Op::Return);
    sw::ActionAssembler a;
    a.defineFunction("f", {"x"}, body);
    a.push({"o", "v", "o", 1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({1.0});
    get(a, "o").push({2.0});
    get(a, "f").push({"call"}).op(Op::CallMethod).op(Op::Trace);
    a.push({2.0, 1.0}).op(Op::InitArray);
    get(a, "o").push({2.0});
    get(a, "f").push({"apply"}).op(Op::CallMethod).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"o1", "o2"}));
}

TEST(Functions, TryCatchFinallyAcrossCalls)
{
    // function thrower() { throw "boom" }
    // try { thrower(); trace("not here") } catch (e) { trace("caught " + e) } finally { trace("finally") }
    // try { trace("body") } finally { trace("cleanup") }
    // trace("after")
    sw::ActionAssembler thrower;
    thrower.push({"boom"}).op(Op::Throw);
    sw::ActionAssembler body;
    callFunction(body, "thrower", {}).op(Op::Pop);
    body.trace("not here");
    sw::ActionAssembler handler;
    handler.push({"caught ", "e"}).op(Op::GetVariable).op(Op::Add2).op(Op::Trace);
    sw::ActionAssembler cleanup;
    cleanup.trace("finally");
    sw::ActionAssembler quiet;
    quiet.trace("body");
    sw::ActionAssembler cleanup2;
    cleanup2.trace("cleanup");
    sw::ActionAssembler a;
    a.defineFunction("thrower", {}, thrower);
    a.tryCatch(body, "e", &handler, &cleanup);
    a.tryCatch(quiet, "", nullptr, &cleanup2);
    a.trace("after");
    EXPECT_EQ(traces(a), (std::vector<std::string>{"caught boom", "finally", "body", "cleanup", "after"}));
}

TEST(Functions, AnUncaughtThrowEndsOnlyItsActionList)
{
    sw::ActionAssembler a;
    a.trace("before").push({"oops"}).op(Op::Throw).trace("skipped");
    ScriptMovie movie;
    EXPECT_EQ(movie.run(a), std::vector<std::string>{"before"});
    sw::ActionAssembler next;
    next.trace("next frame");
    EXPECT_EQ(movie.runMore(next), std::vector<std::string>{"next frame"});
}

TEST(Functions, ActionListsOfAStepShareTheStack)
{
    ScriptMovie movie;
    sw::ActionAssembler leave;
    leave.push({"left over"});
    movie.run(leave);
    sw::ActionAssembler take;
    take.op(Op::Trace);
    EXPECT_EQ(movie.runMore(take), std::vector<std::string>{"left over"});
    movie.run(leave);
    movie.vm().endStep();
    EXPECT_EQ(movie.runMore(take), std::vector<std::string>{"undefined"});
}

TEST(Functions, ReturnInsideTryRunsFinallyFirst)
{
    // function f() { try { return "r" } finally { trace("f") } }; trace(f())
    sw::ActionAssembler body;
    body.push({"r"}).op(Op::Return);
    sw::ActionAssembler cleanup;
    cleanup.trace("f");
    sw::ActionAssembler function;
    function.tryCatch(body, "", nullptr, &cleanup);
    sw::ActionAssembler a;
    a.defineFunction("f", {}, function);
    callFunction(a, "f", {}).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"f", "r"}));
}

TEST(Functions, WithPutsAnObjectFirstInTheScope)
{
    // o = {x: "ox"}; x = "root"; with (o) { trace(x); x = "set" }; trace(o.x); trace(x)
    sw::ActionAssembler body;
    body.traceVariable("x").setVariable("x", "set");
    sw::ActionAssembler a;
    a.push({"o", "x", "ox", 1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.setVariable("x", "root");
    get(a, "o").with(body);
    get(a, "o").push({"x"}).op(Op::GetMember).op(Op::Trace);
    a.traceVariable("x");
    EXPECT_EQ(traces(a), (std::vector<std::string>{"ox", "set", "root"}));
}

TEST(Functions, WithUndefinedSkipsItsBody)
{
    sw::ActionAssembler body;
    body.trace("unreachable");
    sw::ActionAssembler a;
    a.push({sw::Undefined{}}).with(body).push({sw::Null{}}).with(body).trace("after");
    EXPECT_EQ(traces(a), std::vector<std::string>{"after"});
}

TEST(Functions, ACatchDropsWhatTheTryBodyPushed)
{
    // push "before"; try { push "inside"; throw "e" } catch (e) {}; trace(pop); trace(pop)
    sw::ActionAssembler body;
    body.push({"inside", "e"}).op(Op::Throw);
    sw::ActionAssembler handler;
    sw::ActionAssembler a;
    a.push({"before"}).tryCatch(body, "e", &handler, nullptr).op(Op::Trace).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"before", "undefined"}));
}

TEST(Functions, RecursionPastTheLimitEndsTheActionListAndTheMovieGoesOn)
{
    // function r(n) { depth = n; r(n + 1) }; r(1); trace(depth); trace("end"): nothing after the
    // overflowing call runs; the next action list reads how deep it went.
    sw::ActionAssembler body;
    body.push({"depth", "n"}).op(Op::GetVariable).op(Op::SetVariable);
    body.push({"n"}).op(Op::GetVariable).push({1.0}).op(Op::Add2).push({1.0, "r"}).op(Op::CallFunction).op(Op::Pop);
    sw::ActionAssembler a;
    a.defineFunction("r", {"n"}, body);
    callFunction(a, "r", {1.0}).op(Op::Pop);
    a.traceVariable("depth").trace("end");
    avm::ScriptLimits limits;
    limits.maxRecursion = 50;
    ScriptMovie movie(8, limits);
    EXPECT_EQ(movie.run(a), std::vector<std::string>{});
    EXPECT_TRUE(movie.vm().aborted());
    sw::ActionAssembler next;
    next.traceVariable("depth").trace("end");
    EXPECT_EQ(movie.runMore(next), (std::vector<std::string>{"50", "end"}));
}

TEST(Functions, ALoopPastTheTimeLimitIsStoppedAndTheMovieGoesOn)
{
    sw::ActionAssembler a;
    a.trace("start").label("spin").jump("spin");
    avm::ScriptLimits limits;
    limits.timeoutMs = 50;
    ScriptMovie movie(8, limits);
    EXPECT_EQ(movie.run(a), std::vector<std::string>{"start"});
    EXPECT_TRUE(movie.vm().aborted());
    sw::ActionAssembler next;
    next.trace("later");
    EXPECT_EQ(movie.runMore(next), std::vector<std::string>{"later"});
}

TEST(Functions, ScriptsThatGrowWithoutEndAreStoppedAndTheMovieGoesOn)
{
    // A string doubled in a loop, and ever more strings kept in an array: each would take all
    // the machine's memory within a few actions of the time limit's checks.
    sw::ActionAssembler doubling;
    doubling.push({"s", "x"}).op(Op::SetVariable).trace("start").label("again");
    doubling.push({"s", "s"}).op(Op::GetVariable).push({"s"}).op(Op::GetVariable).op(Op::Add2).op(Op::SetVariable);
    doubling.jump("again");
    sw::ActionAssembler hoarding;
    hoarding.push({"big", "x"}).op(Op::SetVariable).trace("start").label("grow");
    hoarding.push({"big", "big"}).op(Op::GetVariable).push({"big"}).op(Op::GetVariable).op(Op::Add2);
    hoarding.op(Op::SetVariable).push({"big"}).op(Op::GetVariable).push({"length"}).op(Op::GetMember);
    hoarding.push({4096.0}).op(Op::Less2).ifTrue("grow");
    hoarding.push({"list", 0.0}).op(Op::InitArray).op(Op::SetVariable).label("keep");
    hoarding.push({"big"}).op(Op::GetVariable).push({"x"}).op(Op::Add2).push({1.0, "list"}).op(Op::GetVariable);
    hoarding.push({"push"}).op(Op::CallMethod).op(Op::Pop).jump("keep");
    // The doubled string was refused, so the movie's scripts go on; the hoard stays in the
    // movie's variables, so later scripts stop as well while it is held.
    const struct {
        const sw::ActionAssembler* script;
        std::vector<std::string> later;
    } cases[] = {{&doubling, {"later"}}, {&hoarding, {}}};
    for (const auto& c : cases) {
        avm::ScriptLimits limits;
        limits.maxElements = 1 << 16;
        ScriptMovie movie(8, limits);
        // The built-in objects are live from the start; the script may add 8 MB to them.
        const std::size_t start = movie.vm().heap().liveBytes();
        movie.vm().limits().maxHeapBytes = start + (8 << 20);
        EXPECT_EQ(movie.run(*c.script), std::vector<std::string>{"start"});
        EXPECT_TRUE(movie.vm().aborted());
        EXPECT_LT(movie.vm().heap().liveBytes(), start + (16 << 20));
        sw::ActionAssembler next;
        next.trace("later");
        EXPECT_EQ(movie.runMore(next), c.later);
    }
}

TEST(Functions, Swf5MethodsOfAClipRunInThatClipWithoutClosures)
{
    // function f() { var foo = "f"; return function() { trace(foo); trace(this); trace(typeof this) } }
    // foo = "root"; clip.foo = "clip foo"; clip.g = f(); clip.g(); o = {g: clip.g}; o.g()
    ScriptMovie movie(5);
    movie.host.root.addChild("clip");
    sw::ActionAssembler g;
    g.push({"foo"}).op(Op::GetVariable).op(Op::Trace);
    g.push({"this"}).op(Op::GetVariable).op(Op::Trace);
    sw::ActionAssembler f;
    f.push({"foo", "f"}).op(Op::DefineLocal).defineFunction("", {}, g).op(Op::Return);
    sw::ActionAssembler a;
    a.defineFunction("f", {}, f);
    a.setVariable("foo", "root");
    a.push({"clip"}).op(Op::GetVariable).push({"foo", "clip foo"}).op(Op::SetMember);
    a.push({"clip"}).op(Op::GetVariable).push({"g"});
    callFunction(a, "f", {}).op(Op::SetMember);
    a.push({0.0, "clip"}).op(Op::GetVariable).push({"g"}).op(Op::CallMethod).op(Op::Pop);
    a.push({"o", "g", "clip"}).op(Op::GetVariable).push({"g"}).op(Op::GetMember).push({1.0});
    a.op(Op::InitObject).op(Op::SetVariable);
    a.push({0.0, "o"}).op(Op::GetVariable).push({"g"}).op(Op::CallMethod).op(Op::Pop);
    EXPECT_EQ(movie.run(a), (std::vector<std::string>{"clip foo", "_level0.clip", "root", "[object Object]"}));
}

TEST(Functions, ThisOutsideTheLocalsIsUndefinedInSwf5AndTheTimelineLater)
{
    // A DefineFunction2 that keeps this in a register: trace(typeof eval("this")) inside it.
    sw::ActionAssembler body;
    body.push({"this"}).op(Op::GetVariable).op(Op::TypeOf).op(Op::Trace);
    sw::ActionAssembler a;
    a.defineFunction2("f", 2, 0x29, {}, body);
    callFunction(a, "f", {}).op(Op::Pop);
    EXPECT_EQ(traces(a, 5), std::vector<std::string>{"undefined"});
    EXPECT_EQ(traces(a, 6), std::vector<std::string>{"movieclip"});
}

TEST(Functions, GlobalsWithoutArguments)
{
    // trace(isNaN()); trace(isFinite()); trace(Boolean()); trace(Object.registerClass("s"));
    // trace(Object.registerClass("s", 12)); trace(Object.registerClass("s", null))
    sw::ActionAssembler a;
    callFunction(a, "isNaN", {}).op(Op::Trace);
    callFunction(a, "isFinite", {}).op(Op::Trace);
    callFunction(a, "Boolean", {}).op(Op::Trace);
    a.push({"s", 1.0, "Object"}).op(Op::GetVariable).push({"registerClass"}).op(Op::CallMethod).op(Op::Trace);
    a.push({12.0, "s", 2.0, "Object"}).op(Op::GetVariable).push({"registerClass"}).op(Op::CallMethod).op(Op::Trace);
    a.push({sw::Null{}, "s", 2.0, "Object"}).op(Op::GetVariable).push({"registerClass"}).op(Op::CallMethod);
    a.op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"true", "false", "undefined", "false", "false", "true"}));
}

TEST(Functions, RegisterClassKeepsTheConstructorOfASymbol)
{
    ScriptMovie movie;
    sw::ActionAssembler empty;
    sw::ActionAssembler a;
    a.defineFunction("Ball", {}, empty);
    a.push({"Ball"}).op(Op::GetVariable).push({"ball", 2.0, "Object"}).op(Op::GetVariable);
    a.push({"registerClass"}).op(Op::CallMethod).op(Op::Trace);
    EXPECT_EQ(movie.run(a), std::vector<std::string>{"true"});
    ASSERT_NE(movie.vm().clipClass("ball"), nullptr);
    EXPECT_EQ(movie.vm().clipClass("ball")->kind(), velumo::engine::avm1::ObjectKind::Function);
    EXPECT_EQ(movie.vm().clipClass("BALL"), movie.vm().clipClass("ball")); // linkage names in any case
    EXPECT_EQ(movie.vm().clipClass("other"), nullptr);
}

TEST(Functions, MathConvertsTwoArgumentsInOrder)
{
    // v(n) = {valueOf: function() { trace(n); return n }}: Math.abs(v(2), v(1)); Math.pow(v(3), v(2));
    // Math.max(v(3), v(2), v(1))
    sw::ActionAssembler valueOf;
    valueOf.push({"n"}).op(Op::GetVariable).op(Op::Trace).push({"n"}).op(Op::GetVariable).op(Op::Return);
    sw::ActionAssembler make;
    make.push({"valueOf"}).defineFunction("", {}, valueOf).push({1.0}).op(Op::InitObject).op(Op::Return);
    sw::ActionAssembler a;
    a.defineFunction("v", {"n"}, make);
    auto math = [&](const char* method, std::initializer_list<double> values) {
        std::vector<double> list(values);
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            callFunction(a, "v", {*it});
        a.push({double(list.size()), "Math"}).op(Op::GetVariable).push({method}).op(Op::CallMethod).op(Op::Trace);
    };
    math("abs", {2.0, 1.0});
    math("pow", {3.0, 2.0});
    math("max", {3.0, 2.0, 1.0});
    EXPECT_EQ(traces(a), (std::vector<std::string>{"2", "1", "2", "3", "2", "9", "3", "2", "3"}));
}

TEST(Functions, AsNativeGivesMathFunctionsAndAsNew)
{
    // trace(ASnative(200, 0)(-3)); trace(ASnative(200, 17)(2, 10)); trace(ASnative(200, 50)(1));
    // isNew = ASnative(2, 0); function F() { trace(isNew()) }; F(); new F()
    sw::ActionAssembler body;
    callFunction(body, "isNew", {}).op(Op::Trace);
    sw::ActionAssembler a;
    auto native = [&](double group, double index) { a.push({index, group, 2.0, "ASnative"}).op(Op::CallFunction); };
    a.push({-3.0, 1.0});
    native(200, 0);
    a.push({sw::Undefined{}}).op(Op::CallMethod).op(Op::Trace);
    a.push({10.0, 2.0, 2.0});
    native(200, 17);
    a.push({sw::Undefined{}}).op(Op::CallMethod).op(Op::Trace);
    a.push({1.0, 1.0});
    native(200, 50);
    a.push({sw::Undefined{}}).op(Op::CallMethod).op(Op::Trace);
    a.push({"isNew"});
    native(2, 0);
    a.op(Op::SetVariable);
    a.defineFunction("F", {}, body);
    callFunction(a, "F", {}).op(Op::Pop);
    a.push({0.0, "F"}).op(Op::NewObject).op(Op::Pop);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"3", "1024", "NaN", "false", "true"}));
}
