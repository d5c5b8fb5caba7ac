// Key: the keyboard's state and the broadcaster of onKeyDown and onKeyUp.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/PlayerInput.h"

#include <bitset>

namespace velumo::engine::avm1 {

namespace {

// The Key object with what the host reported.
class KeyState final : public Object {
public:
    explicit KeyState(Object* proto)
        : Object(proto)
    {
    }
    std::bitset<256> down;
    std::bitset<256> toggled;
    int lastCode = 0;
    int lastAscii = 0;
};

KeyState* keyOf(Interpreter& vm)
{
    return dynamic_cast<KeyState*>(vm.builtinObject("Key"));
}

int codeArg(NativeCall& call)
{
    return call.vm.toInt32(call.arg(0));
}

Value isDown(NativeCall& call)
{
    KeyState* key = keyOf(call.vm);
    int code = codeArg(call);
    return Value::boolean(key && code >= 0 && code < 256 && key->down[std::size_t(code)]);
}

Value isToggled(NativeCall& call)
{
    KeyState* key = keyOf(call.vm);
    int code = codeArg(call);
    return Value::boolean(key && code >= 0 && code < 256 && key->toggled[std::size_t(code)]);
}

Value getCode(NativeCall& call)
{
    KeyState* key = keyOf(call.vm);
    return Value::number(key ? key->lastCode : 0);
}

Value getAscii(NativeCall& call)
{
    KeyState* key = keyOf(call.vm);
    return Value::number(key ? key->lastAscii : 0);
}

Value isAccessible(NativeCall&)
{
    return Value::boolean(false);
}

void broadcast(Interpreter& vm, Object* target, const char* message)
{
    Value self = Value::object(target);
    Value name = vm.str(message);
    vm.call(vm.getMember(self, "broadcastMessage"), self, std::span<const Value>(&name, 1));
}

} // namespace

void keyPressed(Interpreter& vm, int keyCode, int ascii)
{
    KeyState* key = keyOf(vm);
    if (!key)
        return;
    if (keyCode >= 0 && keyCode < 256) {
        auto bit = std::size_t(keyCode);
        if (!key->down[bit])
            key->toggled.flip(bit);
        key->down.set(bit);
    }
    key->lastCode = keyCode;
    key->lastAscii = ascii;
    broadcast(vm, key, "onKeyDown");
}

void keyReleased(Interpreter& vm, int keyCode, int ascii)
{
    KeyState* key = keyOf(vm);
    if (!key)
        return;
    if (keyCode >= 0 && keyCode < 256)
        key->down.reset(std::size_t(keyCode));
    key->lastCode = keyCode;
    key->lastAscii = ascii;
    broadcast(vm, key, "onKeyUp");
}

void installKeyObject(Interpreter& vm, Object* global)
{
    auto* key = vm.heap().make<KeyState>(vm.objectPrototype());
    vm.defineValue(global, "Key", Value::object(key));
    vm.setBuiltinObject("Key", key);
    Value broadcaster = vm.getMember(Value::object(global), "AsBroadcaster");
    Value target = Value::object(key);
    vm.call(vm.getMember(broadcaster, "initialize"), broadcaster, std::span<const Value>(&target, 1));
    vm.defineMethod(key, "isDown", isDown);
    vm.defineMethod(key, "isToggled", isToggled);
    vm.defineMethod(key, "getCode", getCode);
    vm.defineMethod(key, "getAscii", getAscii);
    vm.defineMethod(key, "isAccessible", isAccessible);
    static constexpr std::pair<const char*, int> kCodes[]
        = {{"ALT", 18}, {"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46}, {"DOWN", 40},
            {"END", 35}, {"ENTER", 13}, {"ESCAPE", 27}, {"HOME", 36}, {"INSERT", 45}, {"LEFT", 37}, {"PGDN", 34},
            {"PGUP", 33}, {"RIGHT", 39}, {"SHIFT", 16}, {"SPACE", 32}, {"TAB", 9}, {"UP", 38}};
    for (const auto& [name, code] : kCodes)
        vm.defineValue(key, name, Value::number(code), DontEnum | DontDelete | ReadOnly);
}

} // namespace velumo::engine::avm1
