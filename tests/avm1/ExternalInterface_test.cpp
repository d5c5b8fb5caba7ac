#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

namespace {

// flash.external.ExternalInterface.addCallback(name, null, function(a, b) { body })
sw::ActionAssembler addCallback(const char* name, const sw::ActionAssembler& body)
{
    sw::ActionAssembler a;
    a.defineFunction("", {"a", "b"}, body).push({sw::Null{}, name, 3.0});
    a.push({"flash"}).op(Op::GetVariable).push({"external"}).op(Op::GetMember);
    a.push({"ExternalInterface"}).op(Op::GetMember).push({"addCallback"}).op(Op::CallMethod).op(Op::Trace);
    return a;
}

} // namespace

TEST(ExternalInterface, TheHostCallsWhatTheMovieRegisteredAndGetsTheXmlOfItsResult)
{
    // seekVideo(a) { trace("seek " + a); return [a, "x<y", true] }
    sw::ActionAssembler body;
    body.push({"seek ", "a"}).op(Op::GetVariable).op(Op::Add2).op(Op::Trace);
    body.push({true, "x<y", "a"}).op(Op::GetVariable).push({3.0}).op(Op::InitArray).op(Op::Return);
    ScriptMovie movie;
    EXPECT_EQ(movie.run(addCallback("seekVideo", body)), std::vector<std::string>{"true"});
    movie.host.traces.clear();
    std::string answer = movie.vm().externalCall(
        R"(<invoke name="seekVideo" returntype="xml"><arguments><number>-12</number></arguments></invoke>)");
    EXPECT_EQ(movie.host.traces, std::vector<std::string>{"seek -12"});
    EXPECT_EQ(answer,
        R"(<array><property id="0"><number>-12</number></property><property id="1"><string>x&lt;y</string>)"
        R"(</property><property id="2"><true/></property></array>)");
}

TEST(ExternalInterface, ArgumentsOfEveryTypeArrive)
{
    // show(a, b) { trace(typeof a + " " + a.k + " " + a.list[1]); trace(b) }
    sw::ActionAssembler body;
    body.push({"a"}).op(Op::GetVariable).op(Op::TypeOf).push({" "}).op(Op::Add2);
    body.push({"a"}).op(Op::GetVariable).push({"k"}).op(Op::GetMember).op(Op::Add2).push({" "}).op(Op::Add2);
    body.push({"a"}).op(Op::GetVariable).push({"list"}).op(Op::GetMember).push({1.0}).op(Op::GetMember);
    body.op(Op::Add2).op(Op::Trace);
    body.push({"b"}).op(Op::GetVariable).op(Op::Trace);
    ScriptMovie movie;
    movie.run(addCallback("show", body));
    movie.host.traces.clear();
    std::string answer = movie.vm().externalCall(
        R"(<invoke name="show" returntype="xml"><arguments><object><property id="k"><string>a &amp; b</string>)"
        R"(</property><property id="list"><array><property id="0"><null/></property><property id="1"><false/>)"
        R"(</property></array></property></object><undefined/></arguments></invoke>)");
    EXPECT_EQ(movie.host.traces, (std::vector<std::string>{"object a & b false", "undefined"}));
    EXPECT_EQ(answer, "<undefined/>");
}

TEST(ExternalInterface, UnknownNamesAndBrokenRequestsAnswerNothing)
{
    sw::ActionAssembler body;
    body.push({"called"}).op(Op::Trace);
    ScriptMovie movie;
    movie.run(addCallback("pauseVideo", body));
    movie.host.traces.clear();
    const char* requests[] = {
        R"(<invoke name="other" returntype="xml"><arguments></arguments></invoke>)",
        R"(<invoke name="pauseVideo" returntype="xml"><arguments><number>1</number>)",
        R"(<invoke name="pauseVideo"><arguments><bogus/></arguments></invoke>)",
        "",
    };
    for (const char* request : requests)
        EXPECT_EQ(movie.vm().externalCall(request), "") << request;
    EXPECT_TRUE(movie.host.traces.empty());
    EXPECT_EQ(movie.vm().externalCall(R"(<invoke name="pauseVideo" returntype="xml"><arguments></arguments></invoke>)"),
        "<undefined/>");
    EXPECT_EQ(movie.vm().externalCall(R"(<invoke name="pauseVideo"/>)"), "<undefined/>");
    EXPECT_EQ(movie.host.traces, (std::vector<std::string>{"called", "called"}));
}

TEST(ExternalInterface, DeepNestingIsRefused)
{
    sw::ActionAssembler body;
    body.push({"called"}).op(Op::Trace);
    ScriptMovie movie;
    movie.run(addCallback("f", body));
    movie.host.traces.clear();
    std::string deep = R"(<invoke name="f" returntype="xml"><arguments>)";
    for (int i = 0; i < 200; ++i)
        deep += R"(<array><property id="0">)";
    deep += "<null/>";
    for (int i = 0; i < 200; ++i)
        deep += "</property></array>";
    deep += "</arguments></invoke>";
    EXPECT_EQ(movie.vm().externalCall(deep), "");
    EXPECT_TRUE(movie.host.traces.empty());
}
