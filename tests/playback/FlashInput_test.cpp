// What the Flash control hands the movie's scripts: keys, the mouse, typed text, saved data.
#include "playback/FlashKeyCodes.h"
#include "playback/TShockwaveFlash.h"
#include "tools/swfwriter/ActionAssembler.h"
#include "tools/swfwriter/SwfWriter.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace velumo::test {
namespace {

namespace sw = velumo::swfwriter;

// fscommand(name, value), where `value` pushes the value: the host hears "name value".
void report(sw::ActionAssembler& a, const std::string& name, const std::function<void()>& value)
{
    a.push({"FSCommand:" + name});
    value();
    a.getUrl2(0);
}

void reportReady(sw::ActionAssembler& a)
{
    report(a, "ready", [&] { a.push({"1"}); });
}

// Calls object.method() with no arguments, leaving the result.
void callNoArgs(sw::ActionAssembler& a, const std::string& object, const std::string& method)
{
    a.push({0.0, object}).op(sw::Op::GetVariable).push({method}).op(sw::Op::CallMethod);
}

// broadcaster.addListener(listener).
void addListener(sw::ActionAssembler& a, const std::string& broadcaster, const std::string& listener)
{
    a.push({listener}).op(sw::Op::GetVariable);
    a.push({1.0, broadcaster}).op(sw::Op::GetVariable).push({"addListener"}).op(sw::Op::CallMethod).op(sw::Op::Pop);
}

// listener = {}; listener[event] = function() { body }.
void makeListener(
    sw::ActionAssembler& a, const std::string& listener, const std::string& event, const sw::ActionAssembler& body)
{
    a.push({listener, 0.0}).op(sw::Op::InitObject).op(sw::Op::SetVariable);
    a.push({listener}).op(sw::Op::GetVariable).push({event});
    a.defineFunction("", {}, body).op(sw::Op::SetMember);
}

QString save(sw::SwfWriter& swf, const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(swf.save(path.toStdString()));
    return path;
}

// The commands the movie sent, as "command args"; the widget hands them on from the event loop.
class Commands {
public:
    explicit Commands(TShockwaveFlash& flash)
    {
        QObject::connect(&flash, &TShockwaveFlash::OnFSCommand,
            [this](const QString& command, const QString& args) { m_heard << command + QLatin1Char(' ') + args; });
    }
    // What came since the last take, once the event loop has run.
    QStringList take()
    {
        QCoreApplication::processEvents();
        return std::exchange(m_heard, {});
    }
    // Runs the event loop until the movie's first frame said it is ready.
    bool waitReady()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (m_heard.removeOne(QStringLiteral("ready 1")))
                return true;
        }
        return false;
    }

private:
    QStringList m_heard;
};

void sendKey(TShockwaveFlash& flash, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent event(type, key, modifiers, text);
    QCoreApplication::sendEvent(&flash, &event);
}

void click(TShockwaveFlash& flash, QPointF point)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, flash.mapToGlobal(point), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&flash, &event);
    }
}

TEST(FlashKeyCodes, QtKeysGiveTheMoviesCodesAndCharacters)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int code;
        int ascii;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, {}, 37, 0},
        {Qt::Key_Up, Qt::NoModifier, {}, 38, 0},
        {Qt::Key_Right, Qt::NoModifier, {}, 39, 0},
        {Qt::Key_Down, Qt::NoModifier, {}, 40, 0},
        {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), 32, 32},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 13, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), 13, 13},
        {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), 27, 27},
        {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), 8, 8},
        {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), 9, 9},
        {Qt::Key_Delete, Qt::NoModifier, {}, 46, 127},
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 65, 97},
        {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), 65, 65},
        {Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"), 65, 0},
        {Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"), 90, 122},
        {Qt::Key_0, Qt::NoModifier, QStringLiteral("0"), 48, 48},
        {Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"), 49, 33},
        {Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5"), 101, 53},
        {Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"), 107, 43},
        {Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"), 189, 45},
        {Qt::Key_F1, Qt::NoModifier, {}, 112, 0},
        {Qt::Key_F12, Qt::NoModifier, {}, 123, 0},
        {Qt::Key_Shift, Qt::ShiftModifier, {}, 16, 0},
        {Qt::Key_Control, Qt::ControlModifier, {}, 17, 0},
        {Qt::Key_PageDown, Qt::NoModifier, {}, 34, 0},
        {Qt::Key_Semicolon, Qt::NoModifier, QStringLiteral(";"), 186, 59},
        {Qt::Key_Apostrophe, Qt::NoModifier, QStringLiteral("'"), 222, 39},
        {Qt::Key_VolumeUp, Qt::NoModifier, {}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(flashKeyCode(c.key, c.modifiers), c.code) << std::hex << c.key;
        EXPECT_EQ(flashAscii(c.key, c.text), c.ascii) << std::hex << c.key;
    }
    // A character beyond ASCII gives its own code.
    EXPECT_EQ(flashAscii(0, QStringLiteral("中")), 0x4e2d);
}

TEST(FlashInput, KeyListenerHearsCodesAndCharacters)
{
    QTemporaryDir dir;
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 100), 30);
    // keys.onKeyDown reports "down code ascii", keys.onKeyUp "up code".
    sw::ActionAssembler down;
    report(down, "down", [&] {
        callNoArgs(down, "Key", "getCode");
        down.push({" "}).op(sw::Op::Add2);
        callNoArgs(down, "Key", "getAscii");
        down.op(sw::Op::Add2);
    });
    sw::ActionAssembler up;
    report(up, "up", [&] { callNoArgs(up, "Key", "getCode"); });
    sw::ActionAssembler actions;
    makeListener(actions, "keys", "onKeyDown", down);
    actions.push({"keys"}).op(sw::Op::GetVariable).push({"onKeyUp"}).defineFunction("", {}, up).op(sw::Op::SetMember);
    addListener(actions, "Key", "keys");
    reportReady(actions);
    actions.op(sw::Op::Stop);
    swf.doAction(actions.bytes());
    swf.showFrame();

    TShockwaveFlash flash;
    Commands commands(flash);
    flash.resize(100, 100);
    flash.setMovie(save(swf, dir, QStringLiteral("keys.swf")));
    ASSERT_TRUE(commands.waitReady());

    sendKey(flash, QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, {});
    sendKey(flash, QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, {});
    sendKey(flash, QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    // Tab stays with the movie rather than moving the desktop's focus.
    sendKey(flash, QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(commands.take(),
        (QStringList{QStringLiteral("down 37 0"), QStringLiteral("up 37"), QStringLiteral("down 65 65"),
            QStringLiteral("down 9 9")}));
}

TEST(FlashInput, PressesLandAtTheStagePositionOfAZoomedView)
{
    QTemporaryDir dir;
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 100), 30);
    sw::ShapeBuilder box;
    box.rect(0, 0, 200, 200, box.addFill(sw::FillStyle::solid({255, 0, 0})));
    swf.defineShape(1, box);
    // A 10-pixel button at stage (40, 40) that reports its press.
    sw::ActionAssembler press;
    report(press, "button", [&] { press.push({"pressed"}); });
    swf.defineButton2(2, {{.characterId = 1, .depth = 1}}, {{sw::CondOverUpToOverDown, press.bytes()}});
    swf.placeObject2({.depth = 1, .characterId = 2, .matrix = sw::Matrix::translate(800, 800)});
    sw::ActionAssembler heard;
    report(heard, "mouse", [&] { heard.push({"down"}); });
    sw::ActionAssembler actions;
    makeListener(actions, "mouse", "onMouseDown", heard);
    addListener(actions, "Mouse", "mouse");
    reportReady(actions);
    actions.op(sw::Op::Stop);
    swf.doAction(actions.bytes());
    swf.showFrame();

    TShockwaveFlash flash;
    Commands commands(flash);
    flash.resize(200, 200); // twice the stage
    flash.setMovie(save(swf, dir, QStringLiteral("press.swf")));
    ASSERT_TRUE(commands.waitReady());
    // Zoomed in twice around the centre: stage 25..75 fills the widget, four pixels a stage
    // pixel, so the button covers 60..100. Unzoomed the widget point 70 would be stage 35.
    flash.Zoom(50);
    click(flash, QPointF(70, 70));
    EXPECT_EQ(commands.take(), (QStringList{QStringLiteral("button pressed"), QStringLiteral("mouse down")}));
    click(flash, QPointF(150, 150)); // stage 62.5: no button there, the listener still hears it
    EXPECT_EQ(commands.take(), QStringList{QStringLiteral("mouse down")});
    // The right button is the desktop's (the context menu), not the movie's.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(70, 70), flash.mapToGlobal(QPointF(70, 70)), Qt::RightButton,
        Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&flash, &right);
    EXPECT_EQ(commands.take(), QStringList{});
}

TEST(FlashInput, InputFieldTakesTypedAndComposedText)
{
    QTemporaryDir dir;
    sw::SwfWriter swf(8, sw::Rect::pixels(200, 100), 30);
    sw::ActionAssembler changed;
    report(
        changed, "typed", [&] { changed.push({"this"}).op(sw::Op::GetVariable).push({"text"}).op(sw::Op::GetMember); });
    sw::ActionAssembler actions;
    // _root.createTextField("field", 1, 0, 0, 200, 30); field.type = "input";
    // field.onChanged = function() { fscommand("typed", this.text) }; Selection.setFocus(field);
    actions.push({30.0, 200.0, 0.0, 0.0, 1.0, "field", 6.0, "_root"}).op(sw::Op::GetVariable);
    actions.push({"createTextField"}).op(sw::Op::CallMethod).op(sw::Op::Pop);
    actions.push({"field"}).op(sw::Op::GetVariable).push({"type", "input"}).op(sw::Op::SetMember);
    actions.push({"field"}).op(sw::Op::GetVariable).push({"onChanged"});
    actions.defineFunction("", {}, changed).op(sw::Op::SetMember);
    actions.push({"field"}).op(sw::Op::GetVariable);
    actions.push({1.0, "Selection"}).op(sw::Op::GetVariable).push({"setFocus"}).op(sw::Op::CallMethod).op(sw::Op::Pop);
    reportReady(actions);
    actions.op(sw::Op::Stop);
    swf.doAction(actions.bytes());
    swf.showFrame();

    TShockwaveFlash flash;
    Commands commands(flash);
    flash.resize(200, 100);
    flash.setMovie(save(swf, dir, QStringLiteral("input.swf")));
    ASSERT_TRUE(commands.waitReady());

    for (const auto& [key, text] : {std::pair{Qt::Key_A, "a"}, std::pair{Qt::Key_B, "b"}}) {
        sendKey(flash, QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        sendKey(flash, QEvent::KeyRelease, key, Qt::NoModifier, QString::fromLatin1(text));
    }
    EXPECT_EQ(commands.take(), (QStringList{QStringLiteral("typed a"), QStringLiteral("typed ab")}));
    // Text still being composed stays with the desktop's input method.
    QInputMethodEvent composing(QStringLiteral("zhong"), {});
    QCoreApplication::sendEvent(&flash, &composing);
    EXPECT_EQ(commands.take(), QStringList{});
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("中文"));
    QCoreApplication::sendEvent(&flash, &committed);
    EXPECT_EQ(commands.take(), QStringList{QStringLiteral("typed ab中文")});
    sendKey(flash, QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(commands.take(), QStringList{QStringLiteral("typed ab中")});

    // Copy and paste go through the desktop's clipboard.
    sendKey(flash, QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    sendKey(flash, QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ab中"));
    QGuiApplication::clipboard()->setText(QStringLiteral("文字"));
    sendKey(flash, QEvent::KeyPress, Qt::Key_End, Qt::NoModifier, {});
    sendKey(flash, QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    EXPECT_EQ(commands.take(), QStringList{QStringLiteral("typed ab中文字")});
}

TEST(FlashInput, SharedObjectSurvivesASecondLoad)
{
    QTemporaryDir dir;
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 100), 30);
    sw::ActionAssembler actions;
    // so = SharedObject.getLocal("score"); fscommand("before", so.data.best); so.data.best = 7;
    // so.flush();
    actions.push({"so", "score", 1.0, "SharedObject"}).op(sw::Op::GetVariable).push({"getLocal"});
    actions.op(sw::Op::CallMethod).op(sw::Op::SetVariable);
    report(actions, "before", [&] {
        actions.push({"so"}).op(sw::Op::GetVariable).push({"data"}).op(sw::Op::GetMember);
        actions.push({"best"}).op(sw::Op::GetMember);
    });
    actions.push({"so"}).op(sw::Op::GetVariable).push({"data"}).op(sw::Op::GetMember);
    actions.push({"best", 7.0}).op(sw::Op::SetMember);
    callNoArgs(actions, "so", "flush");
    actions.op(sw::Op::Pop);
    reportReady(actions);
    actions.op(sw::Op::Stop);
    swf.doAction(actions.bytes());
    swf.showFrame();
    const QString movie = save(swf, dir, QStringLiteral("score.swf"));
    const QString folder = dir.filePath(QStringLiteral("data"));

    TShockwaveFlash flash;
    Commands commands(flash);
    flash.setSharedObjectFolder(folder);
    flash.setMovie(movie);
    ASSERT_TRUE(commands.waitReady());
    const QStringList first = commands.take();
    EXPECT_EQ(first.size(), 1);
    EXPECT_FALSE(first.contains(QStringLiteral("before 7"))) << first.join(QLatin1Char(',')).toStdString();
    flash.setMovie(QStringLiteral(" "));

    QStringList files;
    for (QDirIterator it(folder, {QStringLiteral("*.sol")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    EXPECT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();

    flash.setMovie(movie);
    ASSERT_TRUE(commands.waitReady());
    EXPECT_EQ(commands.take(), QStringList{QStringLiteral("before 7")});
}

TEST(FlashInput, WheelResizeAndHiddenMouseReachTheMovie)
{
    QTemporaryDir dir;
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 100), 30);
    // mouse.onMouseWheel = function(delta) { fscommand("wheel", delta) }; Mouse.addListener(mouse);
    // Stage.scaleMode = "noScale"; stage.onResize reports; Stage.addListener(stage); Mouse.hide();
    sw::ActionAssembler wheel;
    report(wheel, "wheel", [&] { wheel.push({"delta"}).op(sw::Op::GetVariable); });
    sw::ActionAssembler resized;
    report(resized, "resized", [&] { resized.push({"yes"}); });
    sw::ActionAssembler actions;
    actions.push({"mouse", 0.0}).op(sw::Op::InitObject).op(sw::Op::SetVariable);
    actions.push({"mouse"}).op(sw::Op::GetVariable).push({"onMouseWheel"});
    actions.defineFunction("", {"delta"}, wheel).op(sw::Op::SetMember);
    addListener(actions, "Mouse", "mouse");
    actions.push({"Stage"}).op(sw::Op::GetVariable).push({"scaleMode", "noScale"}).op(sw::Op::SetMember);
    makeListener(actions, "stage", "onResize", resized);
    addListener(actions, "Stage", "stage");
    callNoArgs(actions, "Mouse", "hide");
    actions.op(sw::Op::Pop);
    reportReady(actions);
    actions.op(sw::Op::Stop);
    swf.doAction(actions.bytes());
    swf.showFrame();

    TShockwaveFlash flash;
    Commands commands(flash);
    flash.resize(100, 100);
    flash.show();
    flash.setMovie(save(swf, dir, QStringLiteral("wheel.swf")));
    ASSERT_TRUE(commands.waitReady());

    const QPointF at(50, 50);
    QWheelEvent away(
        at, flash.mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&flash, &away);
    EXPECT_FALSE(away.isAccepted()) << "the window's wheel rule hears the turn too";
    QWheelEvent toward(
        at, flash.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&flash, &toward);
    const int lines = QApplication::wheelScrollLines();
    EXPECT_EQ(commands.take(),
        (QStringList{QStringLiteral("wheel %1").arg(2 * lines), QStringLiteral("wheel %1").arg(-lines)}));

    flash.resize(160, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(commands.take(), QStringList{QStringLiteral("resized yes")});

    // The script hid the mouse: no cursor over the play area, not even the hand.
    QMouseEvent move(QEvent::MouseMove, at, flash.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&flash, &move);
    EXPECT_EQ(flash.cursor().shape(), Qt::BlankCursor);
}

TEST(FlashInput, FullScreenWindowIsTheMoviesDisplayState)
{
    QTemporaryDir dir;
    sw::SwfWriter swf(8, sw::Rect::pixels(100, 100), 30);
    // stage.onFullScreen = function(full) { fscommand("full", full) }; Stage.addListener(stage);
    sw::ActionAssembler full;
    report(full, "full", [&] { full.push({"full"}).op(sw::Op::GetVariable); });
    sw::ActionAssembler actions;
    actions.push({"stage", 0.0}).op(sw::Op::InitObject).op(sw::Op::SetVariable);
    actions.push({"stage"}).op(sw::Op::GetVariable).push({"onFullScreen"});
    actions.defineFunction("", {"full"}, full).op(sw::Op::SetMember);
    addListener(actions, "Stage", "stage");
    reportReady(actions);
    actions.op(sw::Op::Stop);
    swf.doAction(actions.bytes());
    swf.showFrame();

    TShockwaveFlash flash;
    Commands commands(flash);
    flash.resize(100, 100);
    flash.show();
    flash.setMovie(save(swf, dir, QStringLiteral("full.swf")));
    ASSERT_TRUE(commands.waitReady());
    flash.showFullScreen();
    QCoreApplication::processEvents();
    EXPECT_EQ(commands.take(), QStringList{QStringLiteral("full true")});
    flash.showNormal();
    flash.resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(commands.take(), QStringList{QStringLiteral("full false")});
}

TEST(FlashInput, SharedObjectsHaveAFolderOfTheirOwnByDefault)
{
    TShockwaveFlash flash;
    EXPECT_TRUE(flash.sharedObjectFolder().endsWith(QStringLiteral("/SharedObjects")))
        << flash.sharedObjectFolder().toStdString();
}

} // namespace
} // namespace velumo::test
