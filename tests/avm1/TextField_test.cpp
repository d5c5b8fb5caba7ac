// Text fields from scripts: edit texts of the timeline reached by name, their variables,
// fields made by createTextField, and TextFormat's conversions; run by the real player.
#include "engine/avm1/Avm1ScriptHost.h"
#include "engine/core/DrawableInstance.h"
#include "engine/core/Movie.h"
#include "engine/core/Player.h"
#include "engine/core/SpriteInstance.h"
#include "engine/core/StageRenderer.h"
#include "engine/text/TextEditor.h"
#include "engine/text/TextFieldState.h"
#include "tools/swfwriter/ActionAssembler.h"
#include "tools/swfwriter/SwfWriter.h"

#include <QImage>

#include <gtest/gtest.h>

namespace sw = velumo::swfwriter;
namespace en = velumo::engine;
namespace avm = velumo::engine::avm1;
using sw::Op;

namespace {

struct PlayedMovie {
    std::shared_ptr<const en::Movie> movie;
    std::unique_ptr<avm::Avm1ScriptHost> host;
    std::unique_ptr<en::Player> player;
    std::vector<std::string> traces;
};

std::unique_ptr<PlayedMovie> play(sw::SwfWriter& writer)
{
    auto played = std::make_unique<PlayedMovie>();
    auto movie = en::Movie::load(writer.finish());
    EXPECT_TRUE(movie.ok());
    if (!movie.ok())
        return played;
    played->movie = *movie;
    played->host = std::make_unique<avm::Avm1ScriptHost>(played->movie->header().version);
    played->host->setTraceSink([p = played.get()](std::string_view line) { p->traces.emplace_back(line); });
    en::PlayerBackends backends;
    backends.scripts = played->host.get();
    played->player = std::make_unique<en::Player>(played->movie, backends);
    return played;
}

// An edit text "field" at depth 1, bound to the variable `score`, showing "7".
void placeBoundField(sw::SwfWriter& writer)
{
    sw::EditText text;
    text.bounds = sw::Rect::pixels(100, 20);
    text.initialText = "7";
    text.variableName = "score";
    text.fontClass = "_sans";
    writer.defineEditText(1, text);
    writer.placeObject2({.depth = 1, .characterId = 1, .name = std::string("field")});
}

// trace(object.member)
void traceMember(sw::ActionAssembler& a, const std::string& object, const std::string& member)
{
    a.push({object}).op(Op::GetVariable).push({member}).op(Op::GetMember).op(Op::Trace);
}

void setMember(sw::ActionAssembler& a, const std::string& object, const std::string& member, const sw::PushItem& value)
{
    a.push({object}).op(Op::GetVariable).push({member, value}).op(Op::SetMember);
}

en::DrawableInstance* fieldAt(en::Player& player, int depth)
{
    en::DisplayObject* object = player.root().children().at(depth);
    return object && object->kind() == en::DisplayKind::Drawable ? static_cast<en::DrawableInstance*>(object) : nullptr;
}

} // namespace

TEST(TextField, TimelineFieldIsAnObjectBoundToItsVariableBothWays)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(200, 100), 12.0);
    placeBoundField(writer);
    sw::ActionAssembler root;
    root.push({"field"}).op(Op::GetVariable).op(Op::TypeOf).op(Op::Trace);
    traceMember(root, "field", "text");
    root.traceVariable("score"); // the field's text started the variable
    root.setVariable("score", 42.0);
    traceMember(root, "field", "text");
    setMember(root, "field", "text", "hi");
    root.traceVariable("score");
    traceMember(root, "field", "_name");
    traceMember(root, "field", "length");
    root.setVariable("score", "late"); // shown once the frame is over
    writer.doAction(root.bytes());
    writer.showFrame();
    auto played = play(writer);
    ASSERT_TRUE(played->player);
    played->player->tick();
    played->host->advanceClock(*played->player, 1000.0 / 12);
    EXPECT_EQ(played->traces, (std::vector<std::string>{"object", "7", "7", "42", "hi", "field", "2"}));
    en::DrawableInstance* field = fieldAt(*played->player, 1);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->fieldState(), nullptr);
    EXPECT_EQ(field->fieldState()->content.text(), QStringLiteral("late"));
    EXPECT_TRUE(field->fieldState()->props.initialText.contains(QStringLiteral(">late<")));
}

TEST(TextField, CreateTextFieldMakesAFieldAtTheDepth)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(200, 100), 12.0);
    sw::ActionAssembler root;
    // var made = createTextField("t", 5, 10, 20, 100, 30)
    root.push({30.0, 100.0, 20.0, 10.0, 5.0, "t", 6.0, "_root"}).op(Op::GetVariable);
    root.push({"createTextField"}).op(Op::CallMethod);
    root.push({"made"}).op(Op::StackSwap).op(Op::SetVariable);
    root.push({"made"}).op(Op::GetVariable).push({"t"}).op(Op::GetVariable).op(Op::StrictEquals).op(Op::Trace);
    setMember(root, "t", "text", "abc");
    traceMember(root, "t", "length");
    traceMember(root, "t", "_x");
    traceMember(root, "t", "_width");
    traceMember(root, "t", "type");
    traceMember(root, "t", "autoSize");
    traceMember(root, "t", "variable");
    root.push({0.0, "t"}).op(Op::GetVariable).push({"getDepth"}).op(Op::CallMethod).op(Op::Trace);
    writer.doAction(root.bytes());
    writer.showFrame();
    auto played = play(writer);
    ASSERT_TRUE(played->player);
    played->player->tick();
    EXPECT_EQ(played->traces, (std::vector<std::string>{"true", "3", "10", "100", "dynamic", "none", "null", "5"}));
    en::DrawableInstance* field = fieldAt(*played->player, 5 + 16384);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->properties().matrix.tx, 200);
    EXPECT_EQ(field->properties().matrix.ty, 400);
}

TEST(TextField, SizeSetsTheBoxAndScalesStayAsSet)
{
    // Each row: the assignments to a 100 x 30 field, then the member read and what it shows.
    struct Case {
        std::vector<std::pair<std::string, double>> sets;
        std::string read;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{"_xscale", 200}, {"_width", 20}}, "_width", "40"},
        {{{"_yscale", 200}, {"_height", 20}}, "_height", "40"},
        {{{"_xscale", -50}}, "_xscale", "-50"},
        {{{"_rotation", 200}}, "_rotation", "-160"},
        // 100 cos 30 + 30 sin 30 = 101.6 pixels, read in whole twips.
        {{{"_rotation", 30}}, "_width", "101.6"},
    };
    for (const Case& c : cases) {
        sw::SwfWriter writer(8, sw::Rect::pixels(200, 100), 12.0);
        sw::ActionAssembler root;
        root.push({30.0, 100.0, 0.0, 0.0, 5.0, "t", 6.0, "_root"}).op(Op::GetVariable);
        root.push({"createTextField"}).op(Op::CallMethod).op(Op::Pop);
        for (const auto& [name, value] : c.sets)
            setMember(root, "t", name, value);
        traceMember(root, "t", c.read);
        writer.doAction(root.bytes());
        writer.showFrame();
        auto played = play(writer);
        ASSERT_TRUE(played->player);
        played->player->tick();
        EXPECT_EQ(played->traces, (std::vector<std::string>{c.expected})) << c.read;
    }
}

TEST(TextField, TextFormatConvertsWhatScriptsStore)
{
    struct Case {
        const char* member;
        sw::PushItem value;
        const char* shown;
    } cases[] = {
        {"size", 2.5, "2"},
        {"size", 3.5, "4"},
        {"size", -2.5, "-2"},
        {"size", std::numeric_limits<double>::quiet_NaN(), "-2147483648"},
        {"size", 4294967295.0, "-2147483648"},
        {"size", sw::Null{}, "null"},
        {"color", -3.0, "4294967293"},
        {"color", 3.5, "3"},
        {"leftMargin", -3.0, "0"},
        {"leftMargin", 2.5, "2"},
        {"indent", -3.5, "-4"},
        {"bold", 0.0, "false"},
        {"bold", "test", "true"},
        {"bold", sw::Undefined{}, "null"},
        {"font", "Serif", "Serif"},
        {"align", "center", "center"},
    };
    sw::SwfWriter writer(8, sw::Rect::pixels(200, 100), 12.0);
    sw::ActionAssembler root;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        root.push({"f", 0.0, "TextFormat"}).op(Op::NewObject).op(Op::SetVariable);
        setMember(root, "f", c.member, c.value);
        traceMember(root, "f", c.member);
        expected.emplace_back(c.shown);
    }
    writer.doAction(root.bytes());
    writer.showFrame();
    auto played = play(writer);
    ASSERT_TRUE(played->player);
    played->player->tick();
    EXPECT_EQ(played->traces, expected);
}

TEST(TextField, SetTextFormatChangesARangeAndHtmlShowsIt)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(200, 100), 12.0);
    placeBoundField(writer);
    sw::ActionAssembler root;
    setMember(root, "field", "text", "abcd");
    root.push({"f", 0.0, "TextFormat"}).op(Op::NewObject).op(Op::SetVariable);
    setMember(root, "f", "bold", true);
    // field.setTextFormat(1, 3, f)
    root.push({"f"}).op(Op::GetVariable).push({3.0, 1.0, 3.0, "field"}).op(Op::GetVariable);
    root.push({"setTextFormat"}).op(Op::CallMethod).op(Op::Pop);
    // trace(field.getTextFormat(1, 3).bold); trace(field.getTextFormat().bold)
    root.push({3.0, 1.0, 2.0, "field"}).op(Op::GetVariable).push({"getTextFormat"}).op(Op::CallMethod);
    root.push({"bold"}).op(Op::GetMember).op(Op::Trace);
    root.push({0.0, "field"}).op(Op::GetVariable).push({"getTextFormat"}).op(Op::CallMethod);
    root.push({"bold"}).op(Op::GetMember).op(Op::Trace);
    setMember(root, "field", "html", true);
    traceMember(root, "field", "htmlText");
    writer.doAction(root.bytes());
    writer.showFrame();
    auto played = play(writer);
    ASSERT_TRUE(played->player);
    played->player->tick();
    ASSERT_EQ(played->traces.size(), 3u);
    EXPECT_EQ(played->traces[0], "true");
    EXPECT_EQ(played->traces[1], "null"); // mixed across the whole text
    EXPECT_NE(played->traces[2].find(">a<B>bc</B>d</FONT>"), std::string::npos) << played->traces[2];
}

TEST(TextField, FieldsAreNotObjectsBeforeSwf6)
{
    sw::SwfWriter writer(5, sw::Rect::pixels(200, 100), 12.0);
    placeBoundField(writer);
    sw::ActionAssembler root;
    root.push({"field"}).op(Op::GetVariable).op(Op::TypeOf).op(Op::Trace);
    root.traceVariable("score");
    writer.doAction(root.bytes());
    writer.showFrame();
    auto played = play(writer);
    ASSERT_TRUE(played->player);
    played->player->tick();
    played->host->advanceClock(*played->player, 1000.0 / 12);
    // The binding still starts the variable from the field once the frame is over.
    EXPECT_EQ(played->traces, (std::vector<std::string>{"undefined", "undefined"}));
}

TEST(TextField, SnapshotReadsStaticTextWhoseFontComesLater)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(200, 100), 12.0);
    // DefineText names font 2, which is defined after it: the characters still resolve.
    sw::StaticText text;
    text.bounds = sw::Rect::pixels(100, 20);
    sw::TextRecord record;
    record.fontId = 2;
    record.glyphs = {{0, 200}, {1, 200}, {0, 200}};
    text.records.push_back(record);
    writer.defineText(1, text);
    sw::Font font;
    font.name = "Letters";
    font.glyphs.resize(2);
    font.glyphs[0].code = u'A';
    font.glyphs[1].code = u'B';
    writer.defineFont2(2, font);
    writer.placeObject2({.depth = 1, .characterId = 1});
    sw::ActionAssembler root;
    // s = _root.getTextSnapshot(); trace(s.getCount()); trace(s.getText(1, 10));
    root.push({"s", 0.0, "_root"}).op(Op::GetVariable).push({"getTextSnapshot"}).op(Op::CallMethod);
    root.op(Op::SetVariable);
    root.push({0.0, "s"}).op(Op::GetVariable).push({"getCount"}).op(Op::CallMethod).op(Op::Trace);
    root.push({10.0, 1.0, 2.0, "s"}).op(Op::GetVariable).push({"getText"}).op(Op::CallMethod).op(Op::Trace);
    // trace(s.findText(0, "ba", false)); trace(s.findText(0, "ba", true))
    root.push({false, "ba", 0.0, 3.0, "s"}).op(Op::GetVariable).push({"findText"}).op(Op::CallMethod).op(Op::Trace);
    root.push({true, "ba", 0.0, 3.0, "s"}).op(Op::GetVariable).push({"findText"}).op(Op::CallMethod).op(Op::Trace);
    // A start past the text reads the last character, an end not past the start one character;
    // a start before the text or an empty text finds nothing.
    const std::pair<double, double> ranges[] = {{5, 9}, {2, 1}, {-3, 2}, {1, 1}};
    for (const auto& [start, end] : ranges)
        root.push({end, start, 2.0, "s"}).op(Op::GetVariable).push({"getText"}).op(Op::CallMethod).op(Op::Trace);
    const std::tuple<double, const char*, bool> finds[] = {{-1, "A", true}, {0, "", true}, {1, "a", false}};
    for (const auto& [start, what, caseSensitive] : finds) {
        root.push({caseSensitive, what, start, 3.0, "s"}).op(Op::GetVariable).push({"findText"});
        root.op(Op::CallMethod).op(Op::Trace);
    }
    // trace(s.getSelected(0, 2)); trace(s.getSelected(0))
    root.push({2.0, 0.0, 2.0, "s"}).op(Op::GetVariable).push({"getSelected"}).op(Op::CallMethod).op(Op::Trace);
    root.push({0.0, 1.0, "s"}).op(Op::GetVariable).push({"getSelected"}).op(Op::CallMethod).op(Op::Trace);
    writer.doAction(root.bytes());
    writer.showFrame();
    auto played = play(writer);
    ASSERT_TRUE(played->player);
    played->player->tick();
    EXPECT_EQ(played->traces,
        (std::vector<std::string>{"3", "BA", "1", "-1", "A", "A", "AB", "B", "-1", "-1", "2", "false", "undefined"}));
}

TEST(TextField, SelectionMovesTheFocusAndTellsListeners)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(200, 100), 12.0);
    placeBoundField(writer); // "field", selectable, showing "7"
    sw::ActionAssembler listener;
    listener.push({"old"}).op(Op::GetVariable).op(Op::Trace);
    listener.push({"now"}).op(Op::GetVariable).op(Op::Trace);
    sw::ActionAssembler root;
    // Selection.addListener({onSetFocus: function(old, now) { trace(old); trace(now); }})
    root.push({"onSetFocus"}).defineFunction("", {"old", "now"}, listener).push({1.0}).op(Op::InitObject);
    root.push({1.0, "Selection"}).op(Op::GetVariable).push({"addListener"}).op(Op::CallMethod).op(Op::Pop);
    auto call = [&](const std::string& method, std::vector<sw::PushItem> args) {
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            root.push({*it});
        root.push({double(args.size()), "Selection"}).op(Op::GetVariable).push({method}).op(Op::CallMethod);
        root.op(Op::Trace);
    };
    root.push({"field"}).op(Op::GetVariable);
    root.push({1.0, "Selection"}).op(Op::GetVariable).push({"setFocus"}).op(Op::CallMethod).op(Op::Trace);
    call("getFocus", {});
    call("getEndIndex", {}); // all of "7" selected
    call("setSelection", {1.0, 0.0});
    call("getBeginIndex", {});
    call("getCaretIndex", {});
    call("setFocus", {"_root"}); // a clip that does not ask for the focus
    call("setFocus", {sw::Null{}});
    call("getBeginIndex", {});
    writer.doAction(root.bytes());
    writer.showFrame();
    auto played = play(writer);
    ASSERT_TRUE(played->player);
    played->player->tick();
    EXPECT_EQ(played->traces,
        (std::vector<std::string>{"null", "_level0.field", "true", "_level0.field", "1", "undefined", "0", "0", "false",
            "_level0.field", "null", "true", "-1"}));
}

TEST(TextField, ScriptedFieldDrawsWithItsEmbeddedFontAndColour)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(200, 60), 12.0);
    sw::Font font;
    font.name = "Box";
    font.glyphs.resize(1);
    font.glyphs[0].code = u'A';
    font.glyphs[0].advance = 1024;
    font.glyphs[0].shape.rect(100, -800, 600, 800, 1); // a box in 1024-unit ems
    font.layout = sw::FontLayout{.ascent = 900, .descent = 200};
    writer.defineFont2(2, font);
    sw::EditText text;
    text.bounds = sw::Rect::pixels(200, 40);
    text.initialText = "";
    text.fontId = 2;
    text.fontHeight = 400;
    text.useOutlines = true;
    writer.defineEditText(1, text);
    writer.placeObject2({.depth = 1, .characterId = 1, .name = std::string("field")});
    sw::ActionAssembler root;
    setMember(root, "field", "text", "AAA");
    setMember(root, "field", "textColor", 0xFF0000 * 1.0);
    writer.doAction(root.bytes());
    writer.showFrame();
    auto played = play(writer);
    ASSERT_TRUE(played->player);
    played->player->tick();
    en::RenderOptions options;
    options.quality = en::Quality::Low;
    const QImage image = en::StageRenderer::renderImage(*played->player, QSize(200, 60), options);
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            red += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    }
    // Three boxes of about 12 by 16 pixels.
    EXPECT_GT(red, 3 * 100);
    EXPECT_LT(red, 3 * 300);
}

TEST(TextField, StyleSheetParsesCssAndTransformsStyles)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(200, 60), 12.0);
    sw::ActionAssembler root;
    // css = new TextField.StyleSheet()
    root.push({"css", 0.0, "TextField"}).op(Op::GetVariable).push({"StyleSheet"}).op(Op::NewMethod);
    root.op(Op::SetVariable);
    auto callCss = [&](const std::string& method, std::vector<sw::PushItem> args) {
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            root.push({*it});
        root.push({double(args.size()), "css"}).op(Op::GetVariable).push({method}).op(Op::CallMethod);
    };
    callCss("parseCSS", {"a, b { color: #FF0000; font-size: 14 }  h1{font-family:Serif}"});
    root.op(Op::Trace);
    callCss("getStyle", {"b"});
    root.push({"color"}).op(Op::GetMember).op(Op::Trace);
    callCss("getStyle", {"h1"});
    root.push({"fontFamily"}).op(Op::GetMember).op(Op::Trace);
    // trace(css._styles.a.color); trace(css._styles.a.size)
    traceMember(root, "css", "_styles");
    root.push({"css"}).op(Op::GetVariable).push({"_styles"}).op(Op::GetMember).push({"a"}).op(Op::GetMember);
    root.push({"color"}).op(Op::GetMember).op(Op::Trace);
    root.push({"css"}).op(Op::GetVariable).push({"_styles"}).op(Op::GetMember).push({"a"}).op(Op::GetMember);
    root.push({"size"}).op(Op::GetMember).op(Op::Trace);
    callCss("parseCSS", {"broken { color: red"});
    root.op(Op::Trace); // the text ends inside a value
    callCss("parseCSS", {"no braces"});
    root.op(Op::Trace);
    callCss("getStyle", {"missing"});
    root.op(Op::Trace);
    writer.doAction(root.bytes());
    writer.showFrame();
    auto played = play(writer);
    ASSERT_TRUE(played->player);
    played->player->tick();
    EXPECT_EQ(played->traces,
        (std::vector<std::string>{
            "true", "#FF0000", "Serif", "[object Object]", "16711680", "14", "false", "false", "null"}));
}

TEST(TextField, StyleSheetNamesRunToTheirColonAndValuesToTheirSemicolon)
{
    // css = new TextField.StyleSheet(); trace(css.parseCSS(text)); then for each name of the
    // style "s" (sorted by the enumeration order): trace(name + "=" + value + "|").
    struct Case {
        const char* css;
        std::vector<std::string> lines;
    } cases[] = {
        {"s{x: 1;;y: 2;}", {"true", ";y=2|", "x=1|"}},
        {"s{ x:1; }", {"true", "x=1|"}},
        {"s{x: 1;;}", {"false"}}, // ";}" is a name without its colon
        {"s{p}q{:v}", {"true", "p}q{=v|"}},
        {"s{x:", {"false"}},
        {"s{x:;", {"true", "x=|"}},
        {"s{", {"true"}},
        {"s{:v; w : a b : c }", {"true", "w =a b : c |"}},
        {"s{two words: v}", {"false"}},
        {"s{a-b--c-: v}", {"true", "aB-c=v|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.css);
        sw::SwfWriter writer(8, sw::Rect::pixels(20, 20), 12.0);
        sw::ActionAssembler root;
        root.push({"css", 0.0, "TextField"}).op(Op::GetVariable).push({"StyleSheet"}).op(Op::NewMethod);
        root.op(Op::SetVariable);
        root.push({c.css, 1.0, "css"}).op(Op::GetVariable).push({"parseCSS"}).op(Op::CallMethod).op(Op::Trace);
        root.push({"s", 1.0, "css"}).op(Op::GetVariable).push({"getStyle"}).op(Op::CallMethod);
        root.storeRegister(1).op(Op::Pop);
        root.push({sw::Reg{1}}).op(Op::Enumerate2);
        root.label("next").storeRegister(0).push({sw::Null{}}).op(Op::Equals2).ifTrue("done");
        root.push({sw::Reg{0}, "=", sw::Reg{1}, sw::Reg{0}}).op(Op::GetMember).op(Op::Add2).op(Op::Add2);
        root.push({"|"}).op(Op::Add2).op(Op::Trace).jump("next");
        root.label("done");
        writer.doAction(root.bytes());
        writer.showFrame();
        auto played = play(writer);
        ASSERT_TRUE(played->player);
        played->player->tick();
        EXPECT_EQ(played->traces, c.lines);
    }
}

TEST(TextField, TypingIntoTheFocusedInputFieldSetsItsVariableAndCallsOnChanged)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(200, 60), 12.0);
    sw::EditText text;
    text.bounds = sw::Rect::pixels(100, 20);
    text.variableName = "typed";
    text.fontClass = "_sans";
    writer.defineEditText(1, text); // an input field: not read-only
    writer.placeObject2({.depth = 1, .characterId = 1, .name = std::string("input")});
    sw::ActionAssembler changed;
    changed.push({"changed "}).push({"this"}).op(Op::GetVariable).push({"text"}).op(Op::GetMember);
    changed.op(Op::Add2).op(Op::Trace);
    sw::ActionAssembler root;
    root.push({"input"}).op(Op::GetVariable).push({"onChanged"}).defineFunction("", {}, changed).op(Op::SetMember);
    root.push({"input"}).op(Op::GetVariable);
    root.push({1.0, "Selection"}).op(Op::GetVariable).push({"setFocus"}).op(Op::CallMethod).op(Op::Pop);
    writer.doAction(root.bytes());
    writer.showFrame();
    auto played = play(writer);
    ASSERT_TRUE(played->player);
    played->player->tick();
    avm::TextFieldRegistry& fields = played->host->textFields();
    EXPECT_TRUE(fields.typeText(QStringLiteral("ab")));
    EXPECT_TRUE(fields.editKey(en::EditKey::Backspace, false, nullptr));
    EXPECT_TRUE(fields.typeText(QStringLiteral("c")));
    EXPECT_EQ(played->traces, (std::vector<std::string>{"changed ab", "changed a", "changed ac"}));
    en::DrawableInstance* field = fieldAt(*played->player, 1);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->fieldState(), nullptr);
    EXPECT_EQ(field->fieldState()->boundValue.value_or(QString()).toStdString(), "ac");
}

TEST(TextField, AScrolledFieldDrawsFromItsScrollLine)
{
    sw::SwfWriter writer(8, sw::Rect::pixels(200, 60), 12.0);
    sw::Font font;
    font.name = "Box";
    font.glyphs.resize(1);
    font.glyphs[0].code = u'A';
    font.glyphs[0].advance = 1024;
    font.glyphs[0].shape.rect(100, -800, 600, 800, 1);
    font.layout = sw::FontLayout{.ascent = 900, .descent = 200};
    writer.defineFont2(2, font);
    sw::EditText text;
    text.bounds = sw::Rect::pixels(200, 50); // two lines of 20-pixel text
    text.initialText = "";
    text.fontId = 2;
    text.fontHeight = 400;
    text.useOutlines = true;
    text.multiline = true;
    text.color = sw::Rgba{255, 0, 0, 255};
    writer.defineEditText(1, text);
    writer.placeObject2({.depth = 1, .characterId = 1, .name = std::string("field")});
    sw::ActionAssembler root;
    setMember(root, "field", "text", "A\r\r\rA"); // text on lines 1 and 4
    writer.doAction(root.bytes());
    writer.showFrame();
    auto played = play(writer);
    ASSERT_TRUE(played->player);
    played->player->tick();
    auto redInRows = [&](int top, int bottom) {
        en::RenderOptions options;
        options.quality = en::Quality::Low;
        const QImage image = en::StageRenderer::renderImage(*played->player, QSize(200, 60), options);
        int red = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                red += qRed(p) > 200 && qGreen(p) < 60;
            }
        }
        return red;
    };
    EXPECT_GT(redInRows(0, 25), 50); // line 1 at the top
    EXPECT_EQ(redInRows(25, 60), 0);
    // field.scroll = 3: lines 3 and 4 show, line 4 below.
    en::DrawableInstance* field = fieldAt(*played->player, 1);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->fieldState(), nullptr);
    field->fieldState()->scroll = 3;
    EXPECT_EQ(redInRows(0, 23), 0);
    EXPECT_GT(redInRows(23, 60), 50);
}
