// Stage: the movie's stage as scripts see it, and the broadcaster of onResize and onFullScreen.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NativeAccessor.h"
#include "engine/avm1/StageEvents.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace velumo::engine::avm1 {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The Stage object with the state its properties read.
class StageState final : public Object {
public:
    explicit StageState(Object* proto)
        : Object(proto)
    {
    }
    std::string scaleMode = "showAll";
    std::string align;
    bool showMenu = true;
    bool fullScreen = false;
};

StageState* stageOf(Interpreter& vm)
{
    return dynamic_cast<StageState*>(vm.builtinObject("Stage"));
}

Value getWidth(NativeCall& call)
{
    return Value::number(call.vm.host().stageSize().first);
}

Value getHeight(NativeCall& call)
{
    return Value::number(call.vm.host().stageSize().second);
}

Value getScaleMode(NativeCall& call)
{
    StageState* stage = stageOf(call.vm);
    return stage ? call.vm.newString(stage->scaleMode) : Value();
}

// One of the four modes, in any case; anything else is ignored.
Value setScaleMode(NativeCall& call)
{
    std::string mode = call.vm.toStdString(call.arg(0));
    for (const char* known : {"showAll", "exactFit", "noBorder", "noScale"}) {
        if (equalsIgnoringCase(mode, known)) {
            if (StageState* stage = stageOf(call.vm))
                stage->scaleMode = known;
            break;
        }
    }
    return Value();
}

Value getAlign(NativeCall& call)
{
    StageState* stage = stageOf(call.vm);
    return stage ? call.vm.newString(stage->align) : Value();
}

// The letters L, T, R and B in any order and case; the value reads back in that order.
Value setAlign(NativeCall& call)
{
    std::string text = call.vm.toStdString(call.arg(0));
    std::string align;
    for (char letter : {'L', 'T', 'R', 'B'}) {
        if (std::any_of(text.begin(), text.end(),
                [&](char c) { return std::toupper(static_cast<unsigned char>(c)) == letter; }))
            align += letter;
    }
    if (StageState* stage = stageOf(call.vm))
        stage->align = std::move(align);
    return Value();
}

Value getShowMenu(NativeCall& call)
{
    StageState* stage = stageOf(call.vm);
    return stage ? Value::boolean(stage->showMenu) : Value();
}

Value setShowMenu(NativeCall& call)
{
    if (StageState* stage = stageOf(call.vm))
        stage->showMenu = call.vm.toBoolean(call.arg(0));
    return Value();
}

Value getDisplayState(NativeCall& call)
{
    StageState* stage = stageOf(call.vm);
    return stage ? call.vm.str(stage->fullScreen ? "fullScreen" : "normal") : Value();
}

// "normal" or "fullScreen" in any case; a change is broadcast as onFullScreen.
Value setDisplayState(NativeCall& call)
{
    std::string state = call.vm.toStdString(call.arg(0));
    bool full = equalsIgnoringCase(state, "fullScreen");
    if (!full && !equalsIgnoringCase(state, "normal"))
        return Value();
    displayStateChanged(call.vm, full);
    return Value();
}

} // namespace

void stageResized(Interpreter& vm)
{
    StageState* stage = stageOf(vm);
    if (!stage || stage->scaleMode != "noScale")
        return;
    Value self = Value::object(stage);
    Value name = vm.str("onResize");
    vm.call(vm.getMember(self, "broadcastMessage"), self, std::span<const Value>(&name, 1));
}

void displayStateChanged(Interpreter& vm, bool fullScreen)
{
    StageState* stage = stageOf(vm);
    if (!stage || stage->fullScreen == fullScreen)
        return;
    stage->fullScreen = fullScreen;
    Value self = Value::object(stage);
    Value args[2] = {vm.str("onFullScreen"), Value::boolean(fullScreen)};
    vm.call(vm.getMember(self, "broadcastMessage"), self, args);
}

void installStageObject(Interpreter& vm, Object* global)
{
    auto* stage = vm.heap().make<StageState>(vm.objectPrototype());
    vm.defineValue(global, "Stage", Value::object(stage));
    vm.setBuiltinObject("Stage", stage);
    Value broadcaster = vm.getMember(Value::object(global), "AsBroadcaster");
    Value target = Value::object(stage);
    vm.call(vm.getMember(broadcaster, "initialize"), broadcaster, std::span<const Value>(&target, 1));
    defineAccessor(vm, stage, "width", getWidth);
    defineAccessor(vm, stage, "height", getHeight);
    defineAccessor(vm, stage, "scaleMode", getScaleMode, setScaleMode);
    defineAccessor(vm, stage, "align", getAlign, setAlign);
    defineAccessor(vm, stage, "showMenu", getShowMenu, setShowMenu);
    defineAccessor(vm, stage, "displayState", getDisplayState, setDisplayState);
}

} // namespace velumo::engine::avm1
