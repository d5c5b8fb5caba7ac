// Sound objects: their owner by target path, looked up at every call; volume, pan and
// transform shared by the Sounds of one owner.
#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

namespace {

sw::ActionAssembler& get(sw::ActionAssembler& a, const char* name)
{
    return a.push({name}).op(Op::GetVariable);
}

// trace(object.method(args...))
sw::ActionAssembler& traceCall(
    sw::ActionAssembler& a, const char* object, const char* method, std::initializer_list<sw::PushItem> args = {})
{
    std::vector<sw::PushItem> reversed(args);
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        a.push({*it});
    a.push({double(args.size())});
    get(a, object);
    return a.push({method}).op(Op::CallMethod).op(Op::Trace);
}

// object.method(args...) as a statement.
sw::ActionAssembler& call(
    sw::ActionAssembler& a, const char* object, const char* method, std::initializer_list<sw::PushItem> args = {})
{
    std::vector<sw::PushItem> reversed(args);
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        a.push({*it});
    a.push({double(args.size())});
    get(a, object);
    return a.push({method}).op(Op::CallMethod).op(Op::Pop);
}

TEST(Sound, AGlobalSoundStartsAtFullVolumeAndCentred)
{
    sw::ActionAssembler a;
    a.push({"s", 0.0, "Sound"}).op(Op::NewObject).op(Op::SetVariable);
    traceCall(a, "s", "getVolume");
    traceCall(a, "s", "getPan");
    call(a, "s", "setVolume", {40.0});
    call(a, "s", "setPan", {-50.0});
    traceCall(a, "s", "getVolume");
    traceCall(a, "s", "getPan");
    a.push({"t", 0.0});
    get(a, "s");
    a.push({"getTransform"}).op(Op::CallMethod).op(Op::SetVariable);
    for (const char* level : {"ll", "lr", "rr", "rl"}) {
        get(a, "t");
        a.push({level}).op(Op::GetMember).op(Op::Trace);
    }
    // getDuration and position without a sound attached.
    traceCall(a, "s", "getDuration");
    get(a, "s");
    a.push({"position"}).op(Op::GetMember).op(Op::Trace);
    EXPECT_EQ(traces(a),
        (std::vector<std::string>{"100", "0", "40", "-50", "100", "0", "50", "0", "undefined", "undefined"}));
}

TEST(Sound, TheOwnerIsLookedUpByPathAtEveryCall)
{
    ScriptMovie movie;
    // s1 names the clip before it exists; s2 takes an object whose toString names it.
    sw::ActionAssembler first;
    first.push({"s1", "clip", 1.0, "Sound"}).op(Op::NewObject).op(Op::SetVariable);
    traceCall(first, "s1", "getVolume");
    call(first, "s1", "setVolume", {10.0});
    first.push({"o", 0.0, "Object"}).op(Op::NewObject).op(Op::SetVariable);
    sw::ActionAssembler toString;
    toString.push({"toString called"}).op(Op::Trace).push({"clip"}).op(Op::Return);
    get(first, "o");
    first.push({"toString"});
    first.defineFunction("", {}, toString);
    first.op(Op::SetMember);
    first.push({"s2"});
    get(first, "o");
    first.push({1.0, "Sound"}).op(Op::NewObject).op(Op::SetVariable);
    EXPECT_EQ(movie.run(first), (std::vector<std::string>{"undefined", "toString called"}));

    movie.host.root.addChild("clip");
    sw::ActionAssembler second;
    traceCall(second, "s1", "getVolume");
    call(second, "s2", "setVolume", {25.0});
    // One owner, one volume; a Sound of the whole movie keeps its own.
    traceCall(second, "s1", "getVolume");
    second.push({"g", 0.0, "Sound"}).op(Op::NewObject).op(Op::SetVariable);
    traceCall(second, "g", "getVolume");
    EXPECT_EQ(movie.runMore(second), (std::vector<std::string>{"100", "25", "100"}));
}

TEST(Sound, SetTransformTakesTheLevelsItIsGiven)
{
    sw::ActionAssembler a;
    a.push({"s", 0.0, "Sound"}).op(Op::NewObject).op(Op::SetVariable);
    a.push({"t", "ll", 30.0, "rl", 20.0, 2.0}).op(Op::InitObject).op(Op::SetVariable);
    get(a, "t");
    a.push({1.0});
    get(a, "s");
    a.push({"setTransform"}).op(Op::CallMethod).op(Op::Pop);
    a.push({"u", 0.0});
    get(a, "s");
    a.push({"getTransform"}).op(Op::CallMethod).op(Op::SetVariable);
    for (const char* level : {"ll", "lr", "rr", "rl"}) {
        get(a, "u");
        a.push({level}).op(Op::GetMember).op(Op::Trace);
    }
    EXPECT_EQ(traces(a), (std::vector<std::string>{"30", "0", "100", "20"}));
}

TEST(Sound, AClipCallingTheMethodsControlsItsOwnSound)
{
    // A class extending Sound registered for a clip calls them with the clip as `this`.
    ScriptMovie movie;
    movie.host.root.addChild("clip");
    sw::ActionAssembler a;
    a.push({"proto", "Sound"}).op(Op::GetVariable).push({"prototype"}).op(Op::GetMember).op(Op::SetVariable);
    const auto callWithThis = [&](const char* method, const char* self, std::initializer_list<sw::PushItem> args) {
        std::vector<sw::PushItem> reversed(args);
        for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
            a.push({*it});
        a.push({self}).op(Op::GetVariable).push({double(args.size() + 1)});
        get(a, "proto");
        a.push({method}).op(Op::GetMember).push({"call"}).op(Op::CallMethod);
    };
    callWithThis("getVolume", "clip", {});
    a.op(Op::Trace);
    callWithThis("setVolume", "clip", {10.0});
    a.op(Op::Pop);
    a.push({"s", "clip", 1.0, "Sound"}).op(Op::NewObject).op(Op::SetVariable);
    traceCall(a, "s", "getVolume");
    // A plain object has no sound.
    a.push({"o", 0.0, "Object"}).op(Op::NewObject).op(Op::SetVariable);
    callWithThis("getVolume", "o", {});
    a.op(Op::Trace);
    EXPECT_EQ(movie.run(a), (std::vector<std::string>{"100", "10", "undefined"}));
}

TEST(Sound, SoundBufferTimeIsOneSettingForEveryClip)
{
    ScriptMovie movie;
    movie.host.root.addChild("clip");
    sw::ActionAssembler a;
    a.push({"_soundbuftime"}).op(Op::GetVariable).op(Op::Trace);
    a.push({"_soundbuftime", 10.0}).op(Op::SetVariable);
    a.push({"clip"}).op(Op::GetVariable).push({"_soundbuftime"}).op(Op::GetMember).op(Op::Trace);
    // What is no number leaves it; a fraction is cut to whole seconds.
    a.push({"_soundbuftime", "soon"}).op(Op::SetVariable);
    a.push({"_soundbuftime"}).op(Op::GetVariable).op(Op::Trace);
    a.push({"clip"}).op(Op::GetVariable).push({"_soundbuftime", 2.7}).op(Op::SetMember);
    a.push({"_soundbuftime"}).op(Op::GetVariable).op(Op::Trace);
    EXPECT_EQ(movie.run(a), (std::vector<std::string>{"5", "10", "10", "2"}));
}

} // namespace
