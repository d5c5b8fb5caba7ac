// Mouse: hide and show the pointer, and the broadcaster of the mouse's events.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/PlayerInput.h"

namespace velumo::engine::avm1 {

namespace {

class MouseState final : public Object {
public:
    explicit MouseState(Object* proto)
        : Object(proto)
    {
    }
    bool hidden = false;
};

MouseState* mouseOf(Interpreter& vm)
{
    return dynamic_cast<MouseState*>(vm.builtinObject("Mouse"));
}

// Both answer whether the pointer was shown before the call.
Value hide(NativeCall& call)
{
    MouseState* mouse = mouseOf(call.vm);
    if (!mouse)
        return Value();
    bool wasShown = !mouse->hidden;
    mouse->hidden = true;
    return Value::boolean(wasShown);
}

Value show(NativeCall& call)
{
    MouseState* mouse = mouseOf(call.vm);
    if (!mouse)
        return Value();
    bool wasShown = !mouse->hidden;
    mouse->hidden = false;
    return Value::boolean(wasShown);
}

void broadcast(Interpreter& vm, std::span<const Value> args)
{
    MouseState* mouse = mouseOf(vm);
    if (!mouse)
        return;
    Value self = Value::object(mouse);
    vm.call(vm.getMember(self, "broadcastMessage"), self, args);
}

} // namespace

void mouseInput(Interpreter& vm, MouseInput input)
{
    const char* name = input == MouseInput::Down ? "onMouseDown"
        : input == MouseInput::Up                ? "onMouseUp"
                                                 : "onMouseMove";
    Value message = vm.str(name);
    broadcast(vm, std::span<const Value>(&message, 1));
}

void mouseWheel(Interpreter& vm, int delta)
{
    Value args[2] = {vm.str("onMouseWheel"), Value::number(delta)};
    broadcast(vm, args);
}

bool mouseHidden(Interpreter& vm)
{
    MouseState* mouse = mouseOf(vm);
    return mouse && mouse->hidden;
}

void installMouseObject(Interpreter& vm, Object* global)
{
    auto* mouse = vm.heap().make<MouseState>(vm.objectPrototype());
    vm.defineValue(global, "Mouse", Value::object(mouse));
    vm.setBuiltinObject("Mouse", mouse);
    Value broadcaster = vm.getMember(Value::object(global), "AsBroadcaster");
    Value target = Value::object(mouse);
    vm.call(vm.getMember(broadcaster, "initialize"), broadcaster, std::span<const Value>(&target, 1));
    vm.defineMethod(mouse, "hide", hide);
    vm.defineMethod(mouse, "show", show);
}

} // namespace velumo::engine::avm1
