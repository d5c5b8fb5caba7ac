// Variable paths and target paths: how GetVariable, SetVariable and tellTarget read "a.b",
// "a/b", "a:b" and their mixtures.
#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velumo::test;
using sw::Op;

namespace {

// The root holds clip1 > clip2 > clip3 > clip4 and clip5. Variables named like a child shadow it
// for members but not for paths: _root.clip1, clip1.clip2 and clip3.clip4 hold texts.
// clip5["_root._root"] is an object, _root["this/clip1"] a text; clip2 holds a shape "shape2".
struct PathMovie {
    explicit PathMovie(int version = 8)
        : movie(version)
    {
        auto& clip1 = movie.host.root.addChild("clip1");
        auto& clip2 = clip1.addChild("clip2");
        clip2.addChild("clip3").addChild("clip4");
        clip2.plainChildren.insert("shape2");
        movie.host.root.addChild("clip5");
        sw::ActionAssembler a;
        path(a, "_root", {"clip1", "clip2", "clip3"}).push({"clip4", "clip4 var"}).op(Op::SetMember);
        path(a, "clip1", {}).push({"clip2", "clip2 var"}).op(Op::SetMember);
        a.push({"clip1", "clip1 var"}).op(Op::SetVariable);
        path(a, "_root", {}).push({"this/clip1", "fake"}).op(Op::SetMember);
        path(a, "clip5", {}).push({"_root._root", 0.0}).op(Op::InitObject).op(Op::SetMember);
        movie.run(a);
    }
    ScriptMovie movie;
};

struct GetCase {
    const char* path;
    const char* value; // trace(get(path))
};

} // namespace

TEST(Paths, GetVariableSplitsAtTheLastColonOrDot)
{
    const std::vector<GetCase> cases{
        {"clip1", "clip1 var"},
        {"clip1.clip2", "clip2 var"},
        {"clip1.clip2.clip3", "_level0.clip1.clip2.clip3"},
        {"clip1:clip2.clip3", "_level0.clip1.clip2.clip3"},
        {"clip1:clip2:clip3", "_level0.clip1.clip2.clip3"},
        {"/clip1/clip2:clip3", "_level0.clip1.clip2.clip3"},
        {"clip1/clip2.clip3", "_level0.clip1.clip2.clip3"},
        {"clip1:clip2/:clip3", "_level0.clip1.clip2.clip3"},
        {"clip1:clip2.clip3.clip4", "clip4 var"},
        // After a slash a dot is part of the name.
        {"/clip1.clip2.clip3.clip4", "undefined"},
        {"clip1/clip2.clip3:clip4", "undefined"},
        {"clip1/clip2:clip3.clip4", "clip4 var"},
        // The variable's name is what follows the last colon or dot, slashes and all.
        {"clip1.clip2.clip3/clip4", "undefined"},
        {"clip1.clip2.clip3/clip4:", "undefined"},
        {"clip1/clip2/clip3/..", "undefined"},
        {"_root/clip1/clip2:_parent", "_level0.clip1"},
        {"_root:clip1.clip2:_parent:../clip1.clip2", "clip2 var"},
        {"_root:clip1:clip2/...clip2", "clip2 var"},
        {"_root:clip1:clip2...clip2", "undefined"},
        {"::::clip1.:::clip2/:::clip3:clip4", "clip4 var"},
        {"this.clip1.clip2", "clip2 var"},
        {"this/clip1:clip2:clip3", "_level0.clip1.clip2.clip3"},
        // Only slashes: a clip, else the plain variable of that name.
        {"_root/clip1/clip2/_parent", "_level0.clip1"},
        {"clip1/clip2/../clip2/clip3", "undefined"},
        {"this/clip1", "fake"},
        // A named shape reads as the clip that holds it.
        {"clip1.clip2.shape2", "_level0.clip1.clip2"},
        {"clip1/clip2/shape2", "_level0.clip1.clip2"},
        {"clip1.clip2.shape2._parent", "_level0.clip1"},
    };
    for (const GetCase& c : cases) {
        PathMovie fixture;
        sw::ActionAssembler a;
        a.traceVariable(c.path);
        EXPECT_EQ(fixture.movie.runMore(a), std::vector<std::string>{c.value}) << c.path;
    }
}

TEST(Paths, TellTargetNamesClipsOnly)
{
    // tellTarget(path) { trace(_name) }: undefined when the path names no clip.
    const std::vector<GetCase> cases{
        {"clip1", "clip1"},
        {"clip1:clip2.clip3", "clip3"},
        {"clip1/clip2:clip3", "clip3"},
        {"clip1/clip2.clip3", "undefined"},
        {"clip1.clip2/.clip3", "undefined"},
        {"clip1.clip2.clip3/:clip4/", "clip4"},
        {"clip1.clip2.clip3/clip4:", "clip4"},
        {"clip1.clip2.clip3/clip4::", "undefined"},
        {"clip1.clip2.clip3/clip4.", "undefined"},
        {"clip1/clip2/../clip2/clip3", "clip3"},
        {"_root/clip1:clip2:..", "clip1"},
        {"_root:clip1:clip2:_parent:../clip1/clip2", "clip2"},
        {"_root:clip1:clip2:...clip2", "undefined"},
        {"::::clip1.:::clip2/:::clip3:::clip4", "clip4"},
        {"this.clip1.clip2", "undefined"},
        {"clip1.clip2.shape2", "clip2"},
    };
    for (const GetCase& c : cases) {
        PathMovie fixture;
        sw::ActionAssembler a;
        a.push({c.path}).op(Op::SetTarget2).push({"", 13.0}).op(Op::GetProperty).op(Op::Trace).setTarget("");
        EXPECT_EQ(fixture.movie.runMore(a), std::vector<std::string>{c.value}) << c.path;
    }
}

TEST(Paths, SetVariableWritesWhereThePathLeads)
{
    struct SetCase {
        const char* path;
        const char* holder; // where the value is read back: holder[name]
        const char* name;
    };
    const std::vector<SetCase> cases{
        {"clip5/foo", "_root", "clip5/foo"}, // only slashes: a plain variable
        {"clip5/:foo", "clip5", "foo"},
        {"clip5::foo", "clip5", "foo"},
        {"clip5/_parent.foo", "_root", "foo"},
        {"clip5._root.clip5.foo", "clip5", "foo"},
        {"clip5/...foo", "_root", "foo"},
        {"this/clip5:foo", "clip5", "foo"},
        {"this:bar", "_root", "bar"},
    };
    for (const SetCase& c : cases) {
        PathMovie fixture;
        sw::ActionAssembler a;
        a.setVariable(c.path, 7.0);
        a.push({c.holder}).op(Op::GetVariable).push({c.name}).op(Op::GetMember).op(Op::Trace);
        EXPECT_EQ(fixture.movie.runMore(a), std::vector<std::string>{"7"}) << c.path;
    }
    // A path through a variable holding an object sets that object's member.
    PathMovie fixture;
    sw::ActionAssembler a;
    a.setVariable("clip5/_root._root.foo", 6.0);
    path(a, "clip5", {}).push({"_root._root"}).op(Op::GetMember).push({"foo"}).op(Op::GetMember).op(Op::Trace);
    EXPECT_EQ(fixture.movie.runMore(a), std::vector<std::string>{"6"});
}

TEST(Paths, CallFunctionCallsOnTheWithObjectOrThePathsHolder)
{
    // clip1.who = function () { trace(this) }, and the same function in o.who and _root.who.
    struct Case {
        const char* name;
        std::function<void(sw::ActionAssembler&)> call;
        const char* thisText;
    };
    auto callNamed = [](const char* name) {
        return [name](sw::ActionAssembler& a) { a.push({0.0, name}).op(Op::CallFunction).op(Op::Pop); };
    };
    const std::vector<Case> cases{
        {"plain", callNamed("who"), "_level0"},
        {"dot path", callNamed("clip1.who"), "_level0.clip1"},
        {"slash path", callNamed("_root/clip1:who"), "_level0.clip1"},
        {"mixed path", callNamed("_root/clip1.who"), "_level0.clip1"},
        {"with a clip",
            [](sw::ActionAssembler& a) {
                sw::ActionAssembler body;
                body.push({0.0, "who"}).op(Op::CallFunction).op(Op::Pop);
                a.push({"clip1"}).op(Op::GetVariable).with(body);
            },
            "_level0.clip1"},
        {"with an object",
            [](sw::ActionAssembler& a) {
                sw::ActionAssembler body;
                body.push({0.0, "who"}).op(Op::CallFunction).op(Op::Pop);
                a.push({"o"}).op(Op::GetVariable).with(body);
            },
            "object"},
    };
    for (const Case& c : cases) {
        ScriptMovie movie;
        movie.host.root.addChild("clip1");
        sw::ActionAssembler body;
        // trace(typeof this == "object" ? "object" : this)
        body.push({"this"}).op(Op::GetVariable).op(Op::TypeOf).push({"object"}).op(Op::Equals2).op(Op::Not);
        body.ifTrue("clip");
        body.trace("object").jump("end");
        body.label("clip").traceVariable("this").label("end");
        sw::ActionAssembler a;
        a.defineFunction("who", {}, body);
        path(a, "clip1", {}).push({"who", "who"}).op(Op::GetVariable).op(Op::SetMember);
        a.push({"o", "who", "who"}).op(Op::GetVariable).push({1.0}).op(Op::InitObject).op(Op::SetVariable);
        c.call(a);
        EXPECT_EQ(movie.run(a), std::vector<std::string>{c.thisText}) << c.name;
    }
}

TEST(Paths, Swf4PathsAreSlashPaths)
{
    // The root (at _x 0) holds "a" (_x 2), which holds "child" (_x 1); root_var is 5.
    // trace(getProperty(path, _x)), then typeof eval(path) through tellTarget's base.
    struct Case {
        const char* path;
        const char* x; // undefined where the path names no clip
    };
    const std::vector<Case> cases{
        {"/", "0"},
        {"/a", "2"},
        {"a/", "2"},
        {"a/..", "0"},
        {"a/../a", "2"},
        {"/a/child", "1"},
        {"_level0/a", "2"},
        {"_flash0/a", "2"},
        {"_level0:anything.here", "0"}, // what follows the level's number up to a slash is ignored
        {"_level0.a/child", "undefined"},
        {"//", "undefined"},
        {"//a", "undefined"},
        {"a:child", "undefined"}, // colons and dots are parts of names
        {"a.child", "undefined"},
        {"/_level0", "undefined"},
        {"_root", "undefined"},
        {"this", "undefined"},
    };
    for (const Case& c : cases) {
        ScriptMovie movie(4);
        auto& a = movie.host.root.addChild("a");
        a.setProperty(avm::ClipProperty::X, 2);
        a.addChild("child").setProperty(avm::ClipProperty::X, 1);
        sw::ActionAssembler script;
        script.push({c.path, 0.0}).op(Op::GetProperty).op(Op::Trace);
        EXPECT_EQ(movie.run(script), std::vector<std::string>{c.x}) << c.path;
    }
    // Variables: "path:name" only; clips are no values.
    struct VariableCase {
        const char* path;
        const char* value;
    };
    const std::vector<VariableCase> variables{
        {"/:root_var", "5"},
        {"root_var", "5"},
        {"a/..:root_var", "5"},
        {"/.root_var", "undefined"},
        {"_level0.root_var", "undefined"},
        {"a", "undefined"},
        {"/a", "undefined"},
    };
    for (const VariableCase& c : variables) {
        ScriptMovie movie(4);
        movie.host.root.addChild("a");
        sw::ActionAssembler script;
        script.setVariable("root_var", 5.0);
        script.traceVariable(c.path);
        EXPECT_EQ(movie.run(script), std::vector<std::string>{c.value}) << c.path;
    }
}

TEST(Paths, ATellTargetThatNamesNothingLeavesNoTargetInSwf4)
{
    ScriptMovie movie(4);
    // tellTarget("nothing") { trace(getProperty("", _x)) }
    sw::ActionAssembler script;
    script.setTarget("nothing").push({"", 0.0}).op(Op::GetProperty).op(Op::Trace).setTarget("");
    script.push({"", 0.0}).op(Op::GetProperty).op(Op::Trace);
    EXPECT_EQ(movie.run(script), (std::vector<std::string>{"undefined", "0"}));
}
