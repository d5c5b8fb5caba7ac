// The standalone player's objects: Key and Mouse fed by the host, Stage, PrintJob refusing,
// ContextMenuItem's defaults and the sandbox of a local movie.
#include "engine/avm1/PlayerInput.h"
#include "engine/avm1/StageEvents.h"
#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

namespace {

// object.method(args) with the result left on the stack.
sw::ActionAssembler& call(sw::ActionAssembler& a, std::initializer_list<sw::PushItem> args, const char* object,
    std::initializer_list<const char*> members, const char* method)
{
    std::vector<sw::PushItem> reversed(args);
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        a.push({*it});
    a.push({double(args.size())});
    path(a, object, members);
    return a.push({method}).op(Op::CallMethod);
}

// o = {}; o.<event> = function(a) { trace("<event> " + a + " " + Key.getCode() + " " + Key.isDown(37)) };
// <broadcaster>.addListener(o)
sw::ActionAssembler listen(const char* broadcaster, std::initializer_list<const char*> events)
{
    sw::ActionAssembler a;
    a.push({"o", 0.0, "Object"}).op(Op::NewObject).op(Op::SetVariable);
    for (const char* event : events) {
        sw::ActionAssembler body;
        body.push({event, " "}).op(Op::Add2).push({"a"}).op(Op::GetVariable).op(Op::Add2);
        body.push({" "}).op(Op::Add2);
        call(body, {}, "Key", {}, "getCode").op(Op::Add2).push({" "}).op(Op::Add2);
        call(body, {37.0}, "Key", {}, "isDown").op(Op::Add2).op(Op::Trace);
        path(a, "o", {}).push({event}).defineFunction("", {"a"}, body).op(Op::SetMember);
    }
    a.push({"o"}).op(Op::GetVariable).push({1.0, broadcaster}).op(Op::GetVariable);
    a.push({"addListener"}).op(Op::CallMethod).op(Op::Pop);
    return a;
}

} // namespace

TEST(PlayerObjects, KeyListenersHearTheHostsKeys)
{
    ScriptMovie movie;
    movie.run(listen("Key", {"onKeyDown", "onKeyUp"}));
    avm::keyPressed(movie.vm(), 37, 0);
    avm::keyReleased(movie.vm(), 37, 0);
    avm::keyPressed(movie.vm(), 65, 97);
    sw::ActionAssembler after;
    call(after, {}, "Key", {}, "getAscii").op(Op::Trace);
    call(after, {65.0}, "Key", {}, "isToggled").op(Op::Trace);
    path(after, "Key", {"LEFT"}).op(Op::Trace);
    movie.runMore(after);
    EXPECT_EQ(movie.host.traces,
        (std::vector<std::string>{"onKeyDown undefined 37 true", "onKeyUp undefined 37 false",
            "onKeyDown undefined 65 false", "97", "true", "37"}));
}

TEST(PlayerObjects, MouseListenersAndHiding)
{
    ScriptMovie movie;
    movie.run(listen("Mouse", {"onMouseDown", "onMouseWheel"}));
    avm::mouseInput(movie.vm(), avm::MouseInput::Down);
    avm::mouseInput(movie.vm(), avm::MouseInput::Move); // no listener method
    avm::mouseWheel(movie.vm(), -3);
    sw::ActionAssembler hide;
    call(hide, {}, "Mouse", {}, "hide").op(Op::Trace);
    call(hide, {}, "Mouse", {}, "hide").op(Op::Trace);
    movie.runMore(hide);
    EXPECT_TRUE(avm::mouseHidden(movie.vm()));
    EXPECT_EQ(movie.host.traces,
        (std::vector<std::string>{"onMouseDown undefined 0 false", "onMouseWheel -3 0 false", "true", "false"}));
}

TEST(PlayerObjects, StageStateAndFullScreen)
{
    ScriptMovie movie;
    movie.run(listen("Stage", {"onFullScreen", "onResize"}));
    struct Case {
        const char* property;
        const char* value;
        const char* reads;
    };
    const Case cases[] = {
        {"displayState", "A", "normal"},
        {"displayState", "FULLSCREEN", "fullScreen"},
        {"displayState", "fullScreen", "fullScreen"},
        {"displayState", "normal", "normal"},
        {"align", "bt r", "TRB"},
        {"align", "TL", "LT"},
        {"scaleMode", "exactfit", "exactFit"},
        {"scaleMode", "stretch", "exactFit"},
    };
    sw::ActionAssembler a;
    for (const Case& c : cases) {
        path(a, "Stage", {}).push({c.property, c.value}).op(Op::SetMember);
        path(a, "Stage", {c.property}).op(Op::Trace);
    }
    movie.runMore(a);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        if (std::string(c.value) == "FULLSCREEN")
            expected.push_back("onFullScreen true 0 false");
        if (std::string(c.value) == "normal")
            expected.push_back("onFullScreen false 0 false");
        expected.push_back(c.reads);
    }
    EXPECT_EQ(std::vector<std::string>(movie.host.traces.begin(), movie.host.traces.end()), expected);

    // Only a stage that is not scaled follows the window, and only then are listeners told.
    movie.host.traces.clear();
    avm::stageResized(movie.vm());
    EXPECT_TRUE(movie.host.traces.empty());
    sw::ActionAssembler noScale;
    path(noScale, "Stage", {}).push({"scaleMode", "noScale"}).op(Op::SetMember);
    movie.runMore(noScale);
    avm::stageResized(movie.vm());
    EXPECT_EQ(movie.host.traces, (std::vector<std::string>{"onResize undefined 0 false"}));
}

TEST(PlayerObjects, PrintJobIsRefusedAndItemsHaveDefaults)
{
    // j = new PrintJob(); trace(j.start()); j.pageWidth = 5; trace(j.pageWidth);
    // i = new ContextMenuItem("c"); for (k in i) trace(k + "=" + i[k]); trace(System.security.sandboxType)
    sw::ActionAssembler a;
    a.push({"j", 0.0, "PrintJob"}).op(Op::NewObject).op(Op::SetVariable);
    call(a, {}, "j", {}, "start").op(Op::Trace);
    path(a, "j", {}).push({"pageWidth", 5.0}).op(Op::SetMember);
    path(a, "j", {"pageWidth"}).op(Op::Trace);
    a.push({"i", "c", 1.0, "ContextMenuItem"}).op(Op::NewObject).op(Op::SetVariable);
    path(a, "i", {}).op(Op::Enumerate2);
    a.label("next").storeRegister(0).push({sw::Null{}}).op(Op::Equals2).ifTrue("done");
    a.push({sw::Reg{0}, "="}).op(Op::Add2).push({"i"}).op(Op::GetVariable).push({sw::Reg{0}}).op(Op::GetMember);
    a.op(Op::Add2).op(Op::Trace).jump("next");
    a.label("done");
    path(a, "System", {"security", "sandboxType"}).op(Op::Trace);
    EXPECT_EQ(traces(a),
        (std::vector<std::string>{"false", "0", "visible=true", "enabled=true", "separatorBefore=false",
            "onSelect=undefined", "caption=c", "localWithFile"}));
}
