#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velumo::test;
using sw::Op;

namespace {

// Pushes `name` and gets it: the assembler's spelling of a variable read.
sw::ActionAssembler& get(sw::ActionAssembler& a, const char* name)
{
    return a.push({name}).op(Op::GetVariable);
}

// obj.method(args...) with the result left on the stack.
sw::ActionAssembler& callMethod(
    sw::ActionAssembler& a, const char* object, const char* method, std::initializer_list<sw::PushItem> args)
{
    std::vector<sw::PushItem> reversed(args);
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        a.push({*it});
    a.push({double(args.size())});
    get(a, object);
    return a.push({method}).op(Op::CallMethod);
}

sw::ActionAssembler function(std::initializer_list<sw::PushItem> returned)
{
    sw::ActionAssembler body;
    body.push(returned).op(Op::Return);
    return body;
}

} // namespace

TEST(Objects, PrototypeChainsAndConstructors)
{
    // function C() {}; C.prototype.x = "inherited"; o = new C(); trace(o.x); o.x = "own";
    // trace(o.x); trace(C.prototype.x); trace(o.__proto__ == C.prototype); trace(o instanceof C)
    sw::ActionAssembler a;
    a.defineFunction("C", {}, sw::ActionAssembler());
    get(a, "C").push({"prototype"}).op(Op::GetMember).push({"x", "inherited"}).op(Op::SetMember);
    a.push({"o", 0.0, "C"}).op(Op::NewObject).op(Op::SetVariable);
    get(a, "o").push({"x"}).op(Op::GetMember).op(Op::Trace);
    get(a, "o").push({"x", "own"}).op(Op::SetMember);
    get(a, "o").push({"x"}).op(Op::GetMember).op(Op::Trace);
    get(a, "C").push({"prototype"}).op(Op::GetMember).push({"x"}).op(Op::GetMember).op(Op::Trace);
    get(a, "o").push({"__proto__"}).op(Op::GetMember);
    get(a, "C").push({"prototype"}).op(Op::GetMember).op(Op::Equals2).op(Op::Trace);
    get(a, "o");
    get(a, "C").op(Op::InstanceOf).op(Op::Trace);
    get(a, "C").push({"prototype"}).op(Op::GetMember).push({"constructor"}).op(Op::GetMember);
    get(a, "C").op(Op::StrictEquals).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"inherited", "own", "inherited", "true", "true", "true"}));
}

TEST(Objects, ExtendsLinksPrototypesAndInstanceOfFollowsThem)
{
    // function A() {}; function B() {}; B extends A; b = new B(); trace(b instanceof A)
    sw::ActionAssembler a;
    a.defineFunction("A", {}, sw::ActionAssembler()).defineFunction("B", {}, sw::ActionAssembler());
    get(a, "B");
    get(a, "A").op(Op::Extends);
    a.push({"b", 0.0, "B"}).op(Op::NewObject).op(Op::SetVariable);
    get(a, "b");
    get(a, "A").op(Op::InstanceOf).op(Op::Trace);
    get(a, "b");
    get(a, "B").op(Op::InstanceOf).op(Op::Trace);
    get(a, "A");
    get(a, "b").op(Op::CastOp).op(Op::TypeOf).op(Op::Trace); // cast of b to A: the object
    EXPECT_EQ(traces(a), (std::vector<std::string>{"true", "true", "object"}));
}

TEST(Objects, AddPropertyGetterAndSetter)
{
    // o = {}; o.addProperty("p", function() { return "got" }, function(v) { _root.seen = v });
    // trace(o.p); o.p = 7; trace(seen); trace(o.addProperty("", f, null))
    sw::ActionAssembler setter;
    setter.push({"_root"}).op(Op::GetVariable).push({"seen", "v"}).op(Op::GetVariable).op(Op::SetMember);
    sw::ActionAssembler a;
    a.push({"o", 0.0}).op(Op::InitObject).op(Op::SetVariable);
    a.defineFunction("", {"v"}, setter).defineFunction("", {}, function({"got"}));
    a.push({"p", 3.0});
    get(a, "o").push({"addProperty"}).op(Op::CallMethod).op(Op::Trace);
    get(a, "o").push({"p"}).op(Op::GetMember).op(Op::Trace);
    get(a, "o").push({"p", 7.0}).op(Op::SetMember);
    a.traceVariable("seen");
    a.push({sw::Null{}}).defineFunction("", {}, function({1.0})).push({"", 3.0});
    get(a, "o").push({"addProperty"}).op(Op::CallMethod).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"true", "got", "7", "false"}));
}

TEST(Objects, WatchSeesOldAndNewValueAndDecidesWhatIsStored)
{
    // o = {x: 1}; o.watch("x", function(name, old, now) { trace(name + old + now); return now * 10 });
    // o.x = 2; trace(o.x); o.unwatch("x"); o.x = 3; trace(o.x)
    sw::ActionAssembler watcher;
    watcher.push({"name"}).op(Op::GetVariable).push({"old"}).op(Op::GetVariable).op(Op::Add2);
    watcher.push({"now"}).op(Op::GetVariable).op(Op::Add2).op(Op::Trace);
    watcher.push({"now"}).op(Op::GetVariable).push({10.0}).op(Op::Multiply).op(Op::Return);
    sw::ActionAssembler a;
    a.push({"o", "x", 1.0, 1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.defineFunction("", {"name", "old", "now"}, watcher).push({"x", 2.0});
    get(a, "o").push({"watch"}).op(Op::CallMethod).op(Op::Pop);
    get(a, "o").push({"x", 2.0}).op(Op::SetMember);
    get(a, "o").push({"x"}).op(Op::GetMember).op(Op::Trace);
    callMethod(a, "o", "unwatch", {"x"}).op(Op::Pop);
    get(a, "o").push({"x", 3.0}).op(Op::SetMember);
    get(a, "o").push({"x"}).op(Op::GetMember).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"x12", "20", "3"}));
}

TEST(Objects, UpToSwf6AGetterPropertyIsAPlainValueWhileItsWatcherRuns)
{
    // o.addProperty("p", function() { trace("get"); return "e" }, function(v) { trace("set " + v) });
    // o.watch("p", function() { trace("in " + o.p); o.p = "c"; trace("in " + o.p); return "d" });
    // o.p = "x"; trace(o.p)
    sw::ActionAssembler getter;
    getter.trace("get").push({"e"}).op(Op::Return);
    sw::ActionAssembler setter;
    setter.push({"set ", "v"}).op(Op::GetVariable).op(Op::Add2).op(Op::Trace);
    sw::ActionAssembler watcher;
    watcher.push({"in "});
    get(watcher, "o").push({"p"}).op(Op::GetMember).op(Op::Add2).op(Op::Trace);
    get(watcher, "o").push({"p", "c"}).op(Op::SetMember);
    watcher.push({"in "});
    get(watcher, "o").push({"p"}).op(Op::GetMember).op(Op::Add2).op(Op::Trace);
    watcher.push({"d"}).op(Op::Return);
    sw::ActionAssembler a;
    a.push({"o", 0.0}).op(Op::InitObject).op(Op::SetVariable);
    a.defineFunction("", {"v"}, setter).defineFunction("", {}, getter).push({"p", 3.0});
    get(a, "o").push({"addProperty"}).op(Op::CallMethod).op(Op::Pop);
    a.defineFunction("", {}, watcher).push({"p", 2.0});
    get(a, "o").push({"watch"}).op(Op::CallMethod).op(Op::Pop);
    get(a, "o").push({"p", "x"}).op(Op::SetMember);
    get(a, "o").push({"p"}).op(Op::GetMember).op(Op::Trace);
    EXPECT_EQ(traces(a, 6), (std::vector<std::string>{"in ", "in c", "set d", "get", "e"}));
}

TEST(Objects, ResolveAnswersMissingMembers)
{
    // o = {}; o.__resolve = function(n) { return "?" + n }; trace(o.abc); o.abc = 1; trace(o.abc)
    sw::ActionAssembler resolver;
    resolver.push({"?", "n"}).op(Op::GetVariable).op(Op::Add2).op(Op::Return);
    sw::ActionAssembler a;
    a.push({"o", 0.0}).op(Op::InitObject).op(Op::SetVariable);
    get(a, "o").push({"__resolve"}).defineFunction("", {"n"}, resolver).op(Op::SetMember);
    get(a, "o").push({"abc"}).op(Op::GetMember).op(Op::Trace);
    get(a, "o").push({"abc", 1.0}).op(Op::SetMember);
    get(a, "o").push({"abc"}).op(Op::GetMember).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"?abc", "1"}));
}

TEST(Objects, EnumerationSkipsHiddenAndShadowedNamesAndDeleteObeysFlags)
{
    // p = {a: 1, b: 2}; o = {__proto__: p}; o.b = 3; o.c = 4; ASSetPropFlags(o, "c", 1);
    // for (k in o) trace(k); ASSetPropFlags(o, null, 2); trace(delete o.b); trace(o.b)
    sw::ActionAssembler a;
    a.push({"p", "a", 1.0, "b", 2.0, 2.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({"o", "__proto__"});
    get(a, "p").push({1.0}).op(Op::InitObject).op(Op::SetVariable);
    get(a, "o").push({"b", 3.0}).op(Op::SetMember);
    get(a, "o").push({"c", 4.0}).op(Op::SetMember);
    a.push({1.0, "c"});
    get(a, "o").push({3.0, "ASSetPropFlags"}).op(Op::CallFunction).op(Op::Pop);
    get(a, "o").op(Op::Enumerate2);
    a.label("next").storeRegister(0).push({sw::Null{}}).op(Op::Equals2).ifTrue("done");
    a.push({sw::Reg{0}}).op(Op::Trace).jump("next");
    a.label("done");
    a.push({2.0, sw::Null{}});
    get(a, "o").push({3.0, "ASSetPropFlags"}).op(Op::CallFunction).op(Op::Pop);
    get(a, "o").push({"b"}).op(Op::Delete).op(Op::Trace);
    get(a, "o").push({"b"}).op(Op::GetMember).op(Op::Trace);
    // The loop pops the names: the last own name first, the prototype's after.
    EXPECT_EQ(traces(a), (std::vector<std::string>{"a", "b", "false", "3"}));
}

TEST(Objects, NamesIgnoreCaseUpToSwf6)
{
    // Abc = 1; trace(aBC); o = {Key: 2}; trace(o.key)
    sw::ActionAssembler a;
    a.setVariable("Abc", 1.0).traceVariable("aBC");
    a.push({"o", "Key", 2.0, 1.0}).op(Op::InitObject).op(Op::SetVariable);
    get(a, "o").push({"key"}).op(Op::GetMember).op(Op::Trace);
    EXPECT_EQ(traces(a, 6), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(traces(a, 7), (std::vector<std::string>{"undefined", "undefined"}));
}

TEST(Objects, ArraysAndStrings)
{
    // a = [1, 2, 3]; a.push(4); trace(a); trace(a.length); a.length = 2; trace(a.join("-"));
    // trace("a,b,c".split(",").reverse()); trace("Hello".substr(1, 3).toUpperCase())
    sw::ActionAssembler a;
    a.push({"a", 3.0, 2.0, 1.0, 3.0}).op(Op::InitArray).op(Op::SetVariable);
    callMethod(a, "a", "push", {4.0}).op(Op::Pop);
    a.traceVariable("a");
    get(a, "a").push({"length"}).op(Op::GetMember).op(Op::Trace);
    get(a, "a").push({"length", 2.0}).op(Op::SetMember);
    callMethod(a, "a", "join", {"-"}).op(Op::Trace);
    a.setVariable("s", "a,b,c");
    callMethod(a, "s", "split", {","}).push({0.0}).op(Op::StackSwap).push({"reverse"}).op(Op::CallMethod);
    a.op(Op::Trace);
    a.setVariable("h", "Hello");
    callMethod(a, "h", "substr", {1.0, 3.0}).push({0.0}).op(Op::StackSwap).push({"toUpperCase"});
    a.op(Op::CallMethod).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"1,2,3,4", "4", "1-2", "c,b,a", "ELL"}));
}

namespace {

// trace([elements].sort(args...)) as the reference prints it.
struct SortCase {
    const char* name;
    std::vector<sw::PushItem> elements;
    std::vector<sw::PushItem> args;
    const char* expected;
};

class ArraySort : public ::testing::TestWithParam<SortCase> { };

TEST_P(ArraySort, FlagsAndArguments)
{
    const auto& c = GetParam();
    sw::ActionAssembler a;
    for (auto it = c.elements.rbegin(); it != c.elements.rend(); ++it)
        a.push({*it});
    a.push({double(c.elements.size())}).op(Op::InitArray).push({"list"}).op(Op::StackSwap).op(Op::SetVariable);
    for (auto it = c.args.rbegin(); it != c.args.rend(); ++it)
        a.push({*it});
    a.push({double(c.args.size())});
    get(a, "list").push({"sort"}).op(Op::CallMethod).op(Op::Trace);
    EXPECT_EQ(traces(a), std::vector<std::string>{c.expected});
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Table, ArraySort,
    ::testing::Values(SortCase{"text", {"d", "c", "a", "b"}, {}, "a,b,c,d"},
        SortCase{"numbersAsText", {4.0, 1.0, 22.0, 3.0}, {}, "1,22,3,4"},
        SortCase{"numeric", {4.0, 1.0, 22.0, 3.0}, {16.0}, "1,3,4,22"},
        SortCase{"numericNaNLast", {kInf, std::nan(""), 4.0, -kInf}, {16.0}, "-Infinity,4,Infinity,NaN"},
        SortCase{"numericDescending", {4.0, 1.0, 22.0}, {18.0}, "22,4,1"},
        SortCase{"caseInsensitiveLatin1", {"\u00e9b", "\u00c9a"}, {1.0}, "\u00c9a,\u00e9b"},
        SortCase{"indexed", {"d", "c", "a"}, {8.0}, "2,1,0"}, SortCase{"uniqueFindsEqual", {1.0, 2.0, 1.0}, {4.0}, "0"},
        SortCase{"undefinedSortsNothing", {2.0, 1.0}, {sw::Undefined{}}, "undefined"},
        SortCase{"secondArgumentIsTheFlags", {2.0, 3.0, 1.0}, {2.0, 16.0}, "1,2,3"}),
    [](const auto& info) { return info.param.name; });

} // namespace

TEST(Objects, SortOnComparesTheNamedField)
{
    // [{n: 3}, {n: 1}, {n: 2}].sortOn("n") then the n's joined
    sw::ActionAssembler a;
    for (double n : {2.0, 1.0, 3.0})
        a.push({"n", n, 1.0}).op(Op::InitObject);
    a.push({3.0}).op(Op::InitArray).push({"list"}).op(Op::StackSwap).op(Op::SetVariable);
    a.push({"n", 1.0});
    get(a, "list").push({"sortOn"}).op(Op::CallMethod).op(Op::Pop);
    a.push({"out", ""}).op(Op::SetVariable);
    for (double i : {0.0, 1.0, 2.0}) {
        a.push({"out", "out"}).op(Op::GetVariable);
        get(a, "list").push({i}).op(Op::GetMember).push({"n"}).op(Op::GetMember).op(Op::Add2).op(Op::SetVariable);
    }
    a.traceVariable("out");
    EXPECT_EQ(traces(a), std::vector<std::string>{"123"});
}

TEST(Objects, AWatcherSettingItsOwnPropertyRecursesFromSwf7AsDeepAsAccessorsGo)
{
    // o = {}; calls = 0; o.watch("p", function(n, old, now) { calls++; o.p = now; return now });
    // o.p = 1; trace(calls); trace(o.p)
    sw::ActionAssembler watcher;
    watcher.push({"calls", "calls"}).op(Op::GetVariable).op(Op::Increment).op(Op::SetVariable);
    watcher.push({"o"}).op(Op::GetVariable).push({"p", "now"}).op(Op::GetVariable).op(Op::SetMember);
    watcher.push({"now"}).op(Op::GetVariable).op(Op::Return);
    sw::ActionAssembler a;
    a.push({"o", 0.0}).op(Op::InitObject).op(Op::SetVariable).setVariable("calls", 0.0);
    a.defineFunction("", {"n", "old", "now"}, watcher).push({"p", 2.0});
    get(a, "o").push({"watch"}).op(Op::CallMethod).op(Op::Pop);
    get(a, "o").push({"p", 1.0}).op(Op::SetMember);
    a.traceVariable("calls");
    get(a, "o").push({"p"}).op(Op::GetMember).op(Op::Trace);
    EXPECT_EQ(traces(a, 6), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(traces(a, 7), (std::vector<std::string>{"65", "1"}));
}

namespace {

// ASSetPropFlags(o, "p", flag); trace(o.p) in a movie of `version`.
struct VersionFlagCase {
    const char* name;
    double flag;
    int version;
    bool visible;
};

class VersionFlags : public ::testing::TestWithParam<VersionFlagCase> { };

TEST_P(VersionFlags, HideAPropertyFromSomeVersions)
{
    const auto& c = GetParam();
    sw::ActionAssembler a;
    a.push({"o", "p", "here", 1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({c.flag, "p"});
    get(a, "o").push({3.0, "ASSetPropFlags"}).op(Op::CallFunction).op(Op::Pop);
    get(a, "o").push({"p"}).op(Op::GetMember).op(Op::Trace);
    EXPECT_EQ(traces(a, c.version), std::vector<std::string>{c.visible ? "here" : "undefined"});
}

INSTANTIATE_TEST_SUITE_P(Table, VersionFlags,
    ::testing::Values(VersionFlagCase{"swf6UpIn5", 128, 5, false}, VersionFlagCase{"swf6UpIn6", 128, 6, true},
        VersionFlagCase{"notIn6In6", 256, 6, false}, VersionFlagCase{"notIn6In5", 256, 5, true},
        VersionFlagCase{"swf7UpIn6", 1024, 6, false}, VersionFlagCase{"swf7UpIn7", 1024, 7, true},
        VersionFlagCase{"swf8UpIn7", 4096, 7, false}, VersionFlagCase{"swf9UpIn8", 8192, 8, false},
        VersionFlagCase{"swf9UpIn9", 8192, 9, true}, VersionFlagCase{"swf10UpIn9", 16384, 9, false},
        VersionFlagCase{"swf10UpIn10", 16384, 10, true}),
    [](const auto& info) { return info.param.name; });

} // namespace

TEST(Objects, APropertyHiddenFromTheVersionIsListedAndHidesTheOneAbove)
{
    // p = {q: "up"}; o = {__proto__: p, q: "own"}; ASSetPropFlags(o, "q", 128); trace(o.q);
    // for (k in o) trace(k); function C() {}; C.prototype.m = "m"; ASSetPropFlags(C, "prototype",
    // 128); trace(C.prototype); trace(new C().m)
    sw::ActionAssembler a;
    a.push({"p", "q", "up", 1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({"o", "__proto__"});
    get(a, "p").push({"q", "own", 2.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({128.0, "q"});
    get(a, "o").push({3.0, "ASSetPropFlags"}).op(Op::CallFunction).op(Op::Pop);
    get(a, "o").push({"q"}).op(Op::GetMember).op(Op::Trace);
    get(a, "o").op(Op::Enumerate2);
    a.label("next").storeRegister(0).push({sw::Null{}}).op(Op::Equals2).ifTrue("done");
    a.push({sw::Reg{0}}).op(Op::Trace).jump("next");
    a.label("done");
    a.defineFunction("C", {}, sw::ActionAssembler());
    get(a, "C").push({"prototype"}).op(Op::GetMember).push({"m", "m"}).op(Op::SetMember);
    a.push({128.0, "prototype"});
    get(a, "C").push({3.0, "ASSetPropFlags"}).op(Op::CallFunction).op(Op::Pop);
    get(a, "C").push({"prototype"}).op(Op::GetMember).op(Op::TypeOf).op(Op::Trace);
    a.push({0.0, "C"}).op(Op::NewObject).push({"m"}).op(Op::GetMember).op(Op::Trace);
    // A SWF 5 movie reads undefined in place of "up" and of C.prototype, yet lists q once and
    // makes instances from the prototype it does not see.
    EXPECT_EQ(traces(a, 5), (std::vector<std::string>{"undefined", "q", "undefined", "m"}));
    EXPECT_EQ(traces(a, 6), (std::vector<std::string>{"own", "q", "object", "m"}));
}

TEST(Objects, AWatcherOnAGettersPropertySeesWhatItStoresNotTheGetter)
{
    // o = {x: 3}; o.addProperty("x", get, set); c = {__proto__: o};
    // c.watch("x", function(p, old, v) { trace("old " + old); return v }); c.x = 4
    sw::ActionAssembler getter;
    getter.push({"get"}).op(Op::Trace).push({1.0}).op(Op::Return);
    sw::ActionAssembler setter;
    setter.push({"set ", "v"}).op(Op::GetVariable).op(Op::Add2).op(Op::Trace);
    sw::ActionAssembler watcher;
    watcher.push({"old ", "old"}).op(Op::GetVariable).op(Op::Add2).op(Op::Trace);
    watcher.push({"v"}).op(Op::GetVariable).op(Op::Return);
    sw::ActionAssembler a;
    a.push({"o", "x", 3.0, 1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.defineFunction("", {"v"}, setter).defineFunction("", {}, getter).push({"x", 3.0});
    get(a, "o").push({"addProperty"}).op(Op::CallMethod).op(Op::Pop);
    a.push({"c", "__proto__", "o"}).op(Op::GetVariable).push({1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.defineFunction("", {"p", "old", "v"}, watcher).push({"x", 2.0});
    get(a, "c").push({"watch"}).op(Op::CallMethod).op(Op::Pop);
    get(a, "c").push({"x", 4.0}).op(Op::SetMember);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"old 3", "set 4"}));
}

TEST(Objects, Delete2FollowsDotAndColonPaths)
{
    // o = {a: 1, c: {f: 2}}; trace(delete "o.a"); trace(o.a); trace(delete "o:c.f"); trace(o.c.f)
    sw::ActionAssembler a;
    a.push({"o", "a", 1.0, "c", "f", 2.0, 1.0}).op(Op::InitObject).push({2.0}).op(Op::InitObject);
    a.op(Op::SetVariable);
    a.push({"o.a"}).op(Op::Delete2).op(Op::Trace);
    a.traceVariable("o.a");
    a.push({"o:c.f"}).op(Op::Delete2).op(Op::Trace);
    a.traceVariable("o.c.f");
    EXPECT_EQ(traces(a), (std::vector<std::string>{"true", "undefined", "true", "undefined"}));
}

TEST(Objects, ProtoHoldsAnyValueAndItsWatcherRuns)
{
    // o = {}; o.__proto__ = 123; trace(o.__proto__); trace(typeof o.__proto__); w = {};
    // w.watch("__proto__", function(p, old, v) { trace("watcher"); return v }); w.__proto__ = "x";
    // trace(w.__proto__); trace(Object.prototype.hasOwnProperty("__proto__"))
    sw::ActionAssembler watcher;
    watcher.push({"watcher"}).op(Op::Trace).push({"v"}).op(Op::GetVariable).op(Op::Return);
    sw::ActionAssembler a;
    a.push({"o", 0.0}).op(Op::InitObject).op(Op::SetVariable);
    get(a, "o").push({"__proto__", 123.0}).op(Op::SetMember);
    a.traceVariable("o.__proto__");
    get(a, "o").push({"__proto__"}).op(Op::GetMember).op(Op::TypeOf).op(Op::Trace);
    a.push({"w", 0.0}).op(Op::InitObject).op(Op::SetVariable);
    a.defineFunction("", {"p", "old", "v"}, watcher).push({"__proto__", 2.0});
    get(a, "w").push({"watch"}).op(Op::CallMethod).op(Op::Pop);
    get(a, "w").push({"__proto__", "x"}).op(Op::SetMember);
    a.traceVariable("w.__proto__");
    a.push({"__proto__", 1.0, "Object"}).op(Op::GetVariable).push({"prototype"}).op(Op::GetMember);
    a.push({"hasOwnProperty"}).op(Op::CallMethod).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"123", "number", "watcher", "x", "false"}));
}

TEST(Objects, ArraySlotsNeverSetAreNotProperties)
{
    // a = new Array(3); a[1] = undefined; trace(a.hasOwnProperty(0)); trace(a.hasOwnProperty(1));
    // Array.prototype[0] = "from proto"; trace(a[0]); trace(a.length)
    sw::ActionAssembler a;
    a.push({"a", 3.0, 1.0, "Array"}).op(Op::NewObject).op(Op::SetVariable);
    get(a, "a").push({1.0, sw::Undefined{}}).op(Op::SetMember);
    callMethod(a, "a", "hasOwnProperty", {0.0}).op(Op::Trace);
    callMethod(a, "a", "hasOwnProperty", {1.0}).op(Op::Trace);
    get(a, "Array").push({"prototype"}).op(Op::GetMember).push({0.0, "from proto"}).op(Op::SetMember);
    get(a, "a").push({0.0}).op(Op::GetMember).op(Op::Trace);
    get(a, "a").push({"length"}).op(Op::GetMember).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"false", "true", "from proto", "3"}));
}
