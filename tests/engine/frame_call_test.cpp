// call(frame): another frame's actions run at once in their timeline, the playhead stays.
#include "tests/engine/EngineFixture.h"
#include "tests/engine/ScriptedPlayerFixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

namespace {

// The Call action (it has a length field and no payload).
void call(sw::ActionAssembler& a, const sw::PushItem& frame)
{
    const std::uint8_t op[] = {0x9E, 0x00, 0x00};
    a.push({frame}).raw(op);
}

} // namespace

TEST(FrameCall, RunsTheNamedFramesActionsInPlace)
{
    // Frame 1: stop(); call(3); call("two"); call("_root:3"); call(4294967299); call(99);
    //          call("nothing"); trace(_currentframe)
    // Frame 2 (label "two"): trace("two"); frame 3: trace("three A"); trace("three B") in two
    // DoActions.
    sw::SwfWriter writer(8, sw::Rect::pixels(20, 20), 12);
    sw::ActionAssembler first;
    first.op(Op::Stop);
    for (sw::PushItem frame : {sw::PushItem{3.0}, sw::PushItem{"two"}, sw::PushItem{"_root:3"},
             sw::PushItem{4294967299.0}, sw::PushItem{99.0}, sw::PushItem{"nothing"}})
        call(first, frame);
    first.push({"_currentframe"}).op(Op::GetVariable).op(Op::Trace);
    writer.doAction(first.bytes());
    writer.showFrame();
    writer.frameLabel("two");
    sw::ActionAssembler second;
    second.trace("two");
    writer.doAction(second.bytes());
    writer.showFrame();
    for (const char* text : {"three A", "three B"}) {
        sw::ActionAssembler third;
        third.trace(text);
        writer.doAction(third.bytes());
    }
    writer.showFrame();
    ScriptedPlayer player(writer);
    EXPECT_EQ(player.take(),
        (std::vector<std::string>{"three A", "three B", "two", "three A", "three B", "three A", "three B", "1"}));
}
