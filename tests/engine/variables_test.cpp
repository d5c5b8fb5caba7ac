// Typed variables on every timeline, their path forms, edit texts bound to them and the host
// bridge.
#include "engine/core/DrawableInstance.h"
#include "engine/core/ScriptValue.h"
#include "engine/core/VariablePath.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/RecordingBackends.h"
#include "tests/engine/ScriptedPlayerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velumo::test {
namespace {

using engine::Player;
using engine::ScriptValue;
using engine::SpriteInstance;

TEST(ScriptValue, ToStringAndToNumberFollowActionScript)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<ScriptValue, const char*>> texts{
        {ScriptValue(), "undefined"},
        {ScriptValue::null(), "null"},
        {ScriptValue(true), "true"},
        {ScriptValue(0.0), "0"},
        {ScriptValue(-0.0), "0"},
        {ScriptValue(100), "100"},
        {ScriptValue(-1.5), "-1.5"},
        {ScriptValue(0.1 + 0.2), "0.3"},
        {ScriptValue(1.0 / 3), "0.333333333333333"},
        {ScriptValue(1e21), "1e+21"},
        {ScriptValue(1.5e-7), "1.5e-7"},
        {ScriptValue(1e-5), "1e-5"},
        {ScriptValue(0.0001), "0.0001"},
        {ScriptValue(-0.00012), "-0.00012"},
        {ScriptValue(123456789012345678.0), "1.23456789012346e+17"},
        {ScriptValue(100000000000000.0), "100000000000000"},
        {ScriptValue(1e15), "1e+15"},
        {ScriptValue(12.5), "12.5"},
        {ScriptValue(nan), "NaN"},
        {ScriptValue(-inf), "-Infinity"},
        {ScriptValue(QStringLiteral("text")), "text"},
    };
    for (const auto& [value, text] : texts)
        EXPECT_EQ(value.toString(), QString::fromUtf8(text)) << text;

    const std::vector<std::pair<ScriptValue, double>> numbers{
        {ScriptValue(QStringLiteral("12")), 12},
        {ScriptValue(QStringLiteral(" 3.5 ")), 3.5},
        {ScriptValue(QStringLiteral("0x1F")), 31},
        {ScriptValue(QStringLiteral("")), 0},
        {ScriptValue::null(), 0},
        {ScriptValue(true), 1},
    };
    for (const auto& [value, number] : numbers)
        EXPECT_EQ(value.toNumber(), number) << value.toString().toStdString();
    EXPECT_TRUE(std::isnan(ScriptValue(QStringLiteral("abc")).toNumber()));
    EXPECT_TRUE(std::isnan(ScriptValue().toNumber()));
}

// The root holds clip "clip" (character 10), which holds clip "sub" (character 11). An edit
// text in "clip" is bound to "score" (its own timeline), one on the root to "_root.clip.score".
sw::ByteVector nestedClipsMovie()
{
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 40), 12);
    sw::EditText field;
    field.bounds = sw::Rect{0, 100 * 20, 0, 20 * 20};
    field.initialText = std::string("");
    field.fontClass = std::string("_sans");
    field.fontHeight = 12 * 20;
    field.readOnly = true;
    field.variableName = "score";
    swf.defineEditText(1, field);
    field.variableName = "_root.clip.score";
    swf.defineEditText(2, field);
    sw::SpriteWriter sub;
    sub.showFrame();
    swf.defineSprite(11, sub);
    sw::SpriteWriter clip;
    clip.placeObject2({.depth = 1, .characterId = 11, .name = std::string("sub")});
    clip.placeObject2({.depth = 2, .characterId = 1});
    clip.showFrame();
    swf.defineSprite(10, clip);
    swf.placeObject2({.depth = 1, .characterId = 10, .name = std::string("clip")});
    swf.placeObject2({.depth = 2, .characterId = 2});
    swf.showFrame();
    swf.showFrame();
    return swf.finish();
}

SpriteInstance* child(SpriteInstance& timeline, int depth)
{
    return static_cast<SpriteInstance*>(timeline.children().at(depth));
}

TEST(Variables, PathFormsLeadToTheirTimeline)
{
    Player player(loadMovie(nestedClipsMovie()));
    SpriteInstance& root = player.root();
    SpriteInstance* clip = child(root, 1);
    ASSERT_NE(clip, nullptr);
    SpriteInstance* sub = child(*clip, 1);
    ASSERT_NE(sub, nullptr);
    struct Case {
        const char* path;
        SpriteInstance* base;
        SpriteInstance* timeline; // null: leads nowhere
    };
    const std::vector<Case> cases{
        {"a", nullptr, &root},
        {"_root.a", nullptr, &root},
        {"_level0.a", nullptr, &root},
        {"/:a", nullptr, &root},
        {"_root:a", nullptr, &root},
        {"/clip:a", nullptr, clip},
        {"clip.a", nullptr, clip},
        {"_root.clip.sub.a", nullptr, sub},
        {"/clip/sub:a", nullptr, sub},
        {"clip/sub:a", nullptr, sub},
        {"a", sub, sub},
        {"this.a", sub, sub},
        {"_parent.a", sub, clip},
        {"../:a", sub, clip},
        {"/:a", sub, &root},
        {"_root.a", sub, &root},
        {"nothere.a", nullptr, nullptr},
        {"_level1.a", nullptr, nullptr},
        {"_parent.a", nullptr, nullptr},
        {"clip.", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        auto target = engine::resolveVariable(root, c.base, QString::fromUtf8(c.path));
        if (!c.timeline) {
            EXPECT_FALSE(target) << c.path;
            continue;
        }
        ASSERT_TRUE(target) << c.path;
        EXPECT_EQ(target->timeline, c.timeline) << c.path;
        EXPECT_EQ(target->name, QStringLiteral("a")) << c.path;
    }
}

const QString* textAt(const engine::DisplayList& list, int depth)
{
    return static_cast<const engine::DrawableInstance*>(list.at(depth))->text();
}

TEST(Variables, TypedValuesLiveOnTheirTimelineAndReachBoundEditTexts)
{
    Player player(loadMovie(nestedClipsMovie()));
    SpriteInstance* clip = child(player.root(), 1);
    ASSERT_TRUE(player.setVariable(QStringLiteral("score"), ScriptValue(7))); // the root's, bound to nothing
    EXPECT_EQ(textAt(clip->children(), 2), nullptr);
    ASSERT_TRUE(player.setVariable(QStringLiteral("clip.score"), ScriptValue(42)));
    ASSERT_NE(textAt(clip->children(), 2), nullptr);
    EXPECT_EQ(*textAt(clip->children(), 2), QStringLiteral("42"));
    EXPECT_EQ(*textAt(player.root().children(), 2), QStringLiteral("42"));
    EXPECT_EQ(player.variableValue(QStringLiteral("/clip:score")), ScriptValue(42));
    EXPECT_EQ(player.variableValue(QStringLiteral("score")), ScriptValue(7));
    EXPECT_EQ(player.variable(QStringLiteral("_root.clip.score")), QStringLiteral("42"));
    EXPECT_FALSE(player.setVariable(QStringLiteral("nothere.score"), ScriptValue(1)));
    EXPECT_FALSE(player.variableValue(QStringLiteral("other")));

    // The root stays through loops and jumps, and its variables with it.
    player.tick();
    player.tick();
    player.gotoFrame(1);
    player.gotoFrame(0);
    EXPECT_EQ(player.variableValue(QStringLiteral("_level0.score")), ScriptValue(7));
}

TEST(Variables, HostBridgeCarriesVariablesCallsAndFsCommands)
{
    class AnsweringHost : public engine::ScriptHost {
    public:
        QString callFunction(Player& player, const QString& request) override
        {
            player.hostBridge().fsCommand(QStringLiteral("called"), request);
            return QStringLiteral("<string>ok</string>");
        }
    };
    AnsweringHost host;
    Player player(loadMovie(nestedClipsMovie()), {&host});
    engine::HostBridge& bridge = player.hostBridge();
    std::vector<std::pair<QString, QString>> commands;
    bridge.setFsCommandHandler([&](const QString& c, const QString& a) { commands.emplace_back(c, a); });

    EXPECT_TRUE(bridge.setVariable(QStringLiteral("/clip:score"), QStringLiteral("12")));
    EXPECT_EQ(player.variableValue(QStringLiteral("clip.score")), ScriptValue(QStringLiteral("12")));
    EXPECT_EQ(bridge.getVariable(QStringLiteral("clip.score")), QStringLiteral("12"));
    EXPECT_FALSE(bridge.getVariable(QStringLiteral("missing")));
    EXPECT_EQ(bridge.callFunction(QStringLiteral("<invoke name=\"f\"/>")), QStringLiteral("<string>ok</string>"));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, QStringLiteral("called"));
    EXPECT_EQ(commands[0].second, QStringLiteral("<invoke name=\"f\"/>"));

    Player headless(loadMovie(nestedClipsMovie()));
    EXPECT_TRUE(headless.hostBridge().callFunction(QStringLiteral("<invoke/>")).isEmpty());
}

// Root: clip "clip" holding clip "sub"; the first frame's script sets variables the host reads,
// the second traces what the host set.
sw::ByteVector scriptedVariablesMovie(int version)
{
    sw::SwfWriter swf(version, sw::Rect::pixels(100, 40), 12);
    sw::SpriteWriter sub;
    sub.showFrame();
    swf.defineSprite(11, sub);
    sw::SpriteWriter clip;
    clip.placeObject2({.depth = 1, .characterId = 11, .name = std::string("sub")});
    clip.showFrame();
    swf.defineSprite(10, clip);
    swf.placeObject2({.depth = 1, .characterId = 10, .name = std::string("clip")});
    sw::ActionAssembler first;
    first.setVariable("score", 12.0);
    first.setVariable("Mixed", "root text");
    first.setVariable("clip.level", 3.0);
    first.setVariable("/clip/sub:deep", true);
    first.push({"obj", 0.0}).op(sw::Op::InitObject).op(sw::Op::SetVariable);
    first.setVariable("obj.inner", "held");
    swf.doAction(first.bytes());
    swf.showFrame();
    sw::ActionAssembler second;
    for (const char* name : {"fromHost", "clip.fromHost", "/clip/sub:fromHost", "obj.fromHost"})
        second.traceVariable(name);
    swf.doAction(second.bytes());
    swf.showFrame();
    return swf.finish();
}

TEST(Variables, HostBridgeSeesAndChangesTheScriptsVariables)
{
    struct Read {
        const char* path;
        std::optional<QString> text; // nullopt: nothing there
    };
    const std::vector<Read> reads{
        {"score", QStringLiteral("12")},
        {"/:score", QStringLiteral("12")},
        {"_root.score", QStringLiteral("12")},
        {"_level0:score", QStringLiteral("12")},
        {"clip.level", QStringLiteral("3")},
        {"/clip:level", QStringLiteral("3")},
        {"_root.clip.sub.deep", QStringLiteral("true")},
        {"/clip/sub:deep", QStringLiteral("true")},
        {"obj.inner", QStringLiteral("held")},
        {"clip", QStringLiteral("_level0.clip")},
        {"/clip/sub", QStringLiteral("_level0.clip.sub")},
        {"clip._x", QStringLiteral("0")},
        {"mixed", QStringLiteral("root text")}, // names ignore case up to SWF 6
        {"missing", std::nullopt},
        {"clip.missing", std::nullopt},
        {"nothere.score", std::nullopt},
    };
    auto movie = loadMovie(scriptedVariablesMovie(6));
    engine::avm1::Avm1ScriptHost host(6);
    Player player(movie, {&host});
    engine::HostBridge& bridge = player.hostBridge();
    for (const Read& read : reads)
        EXPECT_EQ(bridge.getVariable(QString::fromUtf8(read.path)), read.text) << read.path;

    EXPECT_TRUE(bridge.setVariable(QStringLiteral("fromHost"), QStringLiteral("a")));
    EXPECT_TRUE(bridge.setVariable(QStringLiteral("_root.clip.fromHost"), QStringLiteral("b")));
    EXPECT_TRUE(bridge.setVariable(QStringLiteral("/clip/sub:fromHost"), QStringLiteral("c")));
    EXPECT_TRUE(bridge.setVariable(QStringLiteral("obj.fromHost"), QStringLiteral("d")));
    EXPECT_FALSE(bridge.setVariable(QStringLiteral("nothere.fromHost"), QStringLiteral("e")));
    EXPECT_EQ(bridge.getVariable(QStringLiteral("clip.fromHost")), QStringLiteral("b"));
    std::vector<std::string> lines;
    host.setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
    player.tick();
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(Variables, HostBridgeNamesFollowTheMoviesCaseRules)
{
    auto movie = loadMovie(scriptedVariablesMovie(7));
    engine::avm1::Avm1ScriptHost host(7);
    Player player(movie, {&host});
    engine::HostBridge& bridge = player.hostBridge();
    EXPECT_EQ(bridge.getVariable(QStringLiteral("Mixed")), QStringLiteral("root text"));
    EXPECT_FALSE(bridge.getVariable(QStringLiteral("mixed")));
    EXPECT_FALSE(bridge.getVariable(QStringLiteral("CLIP.level")));
}

} // namespace
} // namespace velumo::test
