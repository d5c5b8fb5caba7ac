#include "engine/avm1/Heap.h"
#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

namespace {

// Objects made by a frame script: each frame two objects that point at each other (a cycle
// through __proto__ and a member), and a listener added to a broadcaster kept on the timeline.
sw::ActionAssembler cyclesEveryFrame()
{
    sw::ActionAssembler a;
    a.push({"a", 0.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({"b", "__proto__", "a"}).op(Op::GetVariable).push({1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({"a"}).op(Op::GetVariable).push({"other", "b"}).op(Op::GetVariable).op(Op::SetMember);
    a.push({"a"}).op(Op::Delete2).op(Op::Pop);
    a.push({"b"}).op(Op::Delete2).op(Op::Pop);
    return a;
}

} // namespace

TEST(Heap, CyclicGarbageIsFreedAndALongMovieDoesNotGrow)
{
    ScriptMovie movie;
    sw::ActionAssembler frame = cyclesEveryFrame();
    movie.run(frame);
    movie.vm().safePoint(true);
    std::size_t settled = movie.vm().heap().cellCount();
    for (int i = 0; i < 200; ++i) {
        movie.runMore(frame);
        movie.vm().safePoint(true);
    }
    EXPECT_LE(movie.vm().heap().cellCount(), settled + 8);
}

TEST(Heap, RootedObjectsSurviveACollection)
{
    // b = {}; AsBroadcaster.initialize(b); l = {onPing: function() { trace("ping") }};
    // b.addListener(l); delete l; (collect) b.broadcastMessage("onPing")
    sw::ActionAssembler ping;
    ping.trace("ping");
    sw::ActionAssembler setup;
    setup.push({"b", 0.0}).op(Op::InitObject).op(Op::SetVariable);
    setup.push({"b"}).op(Op::GetVariable).push({1.0, "AsBroadcaster"}).op(Op::GetVariable);
    setup.push({"initialize"}).op(Op::CallMethod).op(Op::Pop);
    setup.push({"l", "onPing"}).defineFunction("", {}, ping).push({1.0}).op(Op::InitObject).op(Op::SetVariable);
    setup.push({"l"}).op(Op::GetVariable).push({1.0, "b"}).op(Op::GetVariable).push({"addListener"});
    setup.op(Op::CallMethod).op(Op::Pop);
    setup.push({"l"}).op(Op::Delete2).op(Op::Pop);
    ScriptMovie movie;
    movie.run(setup);
    movie.vm().safePoint(true);
    movie.vm().safePoint(true);
    sw::ActionAssembler broadcast;
    broadcast.push({"onPing", 1.0, "b"}).op(Op::GetVariable).push({"broadcastMessage"}).op(Op::CallMethod).op(Op::Pop);
    EXPECT_EQ(movie.runMore(broadcast), std::vector<std::string>{"ping"});
}

TEST(Heap, InternedNamesAreSharedAndKeysFoldCaseWhenAsked)
{
    avm::Heap sensitive(true);
    EXPECT_EQ(sensitive.intern("name"), sensitive.intern("name"));
    EXPECT_NE(sensitive.keyOf("Name"), sensitive.keyOf("name"));
    avm::Heap folding(false);
    EXPECT_EQ(folding.keyOf("Name"), folding.keyOf("nAME"));
    EXPECT_EQ(folding.keyOf("Name")->text(), "name");
    EXPECT_EQ(folding.keyOf("\u00c4pfel"), folding.keyOf("\u00e4PFEL"));
    EXPECT_NE(sensitive.keyOf("\u00c4pfel"), sensitive.keyOf("\u00e4pfel"));
}

TEST(Heap, CollectionDuringAScriptKeepsWhatTheScriptHolds)
{
    // A threshold of one byte collects whenever the live size has been allocated again.
    ScriptMovie movie;
    movie.vm().heap().setCollectionThreshold(1);
    sw::ActionAssembler a;
    a.push({"k", 0.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({"i", 0.0}).op(Op::SetVariable);
    a.label("loop");
    a.push({"k"}).op(Op::GetVariable).push({"x"}).push({"i"}).op(Op::GetVariable).push({"v"}).op(Op::Add2);
    a.op(Op::SetMember);
    a.push({"i", "i"}).op(Op::GetVariable).op(Op::Increment).op(Op::SetVariable);
    a.push({"i"}).op(Op::GetVariable).push({3000.0}).op(Op::Less2).ifTrue("loop");
    a.push({"k"}).op(Op::GetVariable).push({"x"}).op(Op::GetMember).op(Op::Trace);
    EXPECT_EQ(movie.run(a), std::vector<std::string>{"2999v"});
    EXPECT_GT(movie.vm().heap().collections(), 1u);
}

TEST(Heap, NamesThatIgnoreCaseFoldLettersOfTheOlderTable)
{
    struct Case {
        const char* a;
        const char* b;
        bool same; // where names ignore case
    };
    const std::vector<Case> cases{
        {"clip", "CLIP", true}, {"clip", "clips", false}, {"\xC3\x84", "\xC3\xA4", true}, // Ä ä
        {"\xD3\xA4", "\xD3\xA5", true}, // Ӥ ӥ
        {"\xC7\xB1", "\xC7\xB3", true}, // Ǳ ǳ
        {"\xC7\xB2", "\xC7\xB3", true}, // ǲ ǳ
        {"clip\xC3\x84\xC7\xB2", "CLIP\xC3\xA4\xC7\xB1", true}, {"\xCF\xB7", "\xCF\xB8", false}, // Ϸ ϸ (Unicode 4.0)
        {"\xC8\xBA", "\xE2\xB1\xA5", false}, // Ⱥ ⱥ (Unicode 5.0)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(avm::Heap::sameName(c.a, c.b, false), c.same) << c.a << " " << c.b;
        EXPECT_EQ(avm::Heap::sameName(c.a, c.b, true), std::string_view(c.a) == c.b) << c.a << " " << c.b;
        avm::Heap heap(false);
        EXPECT_EQ(heap.keyOf(c.a) == heap.keyOf(c.b), c.same) << c.a << " " << c.b;
    }
}
