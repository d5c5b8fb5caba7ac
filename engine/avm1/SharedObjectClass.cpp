// SharedObject.getLocal: data a movie keeps between runs, stored through the host (one file per
// movie and name), written when flushed and when the movie ends, up to the reference's
// default of 100 KB.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/SharedObjects.h"
#include "engine/avm1/SolFile.h"

namespace velumo::engine::avm1 {

namespace {

constexpr std::size_t kSizeLimit = 100 * 1024;

// A shared object: its name and path, its `data` is an ordinary property.
class SharedObjectState final : public Object {
public:
    SharedObjectState(Object* proto, std::string name, std::string path)
        : Object(proto)
        , name(std::move(name))
        , path(std::move(path))
    {
    }
    std::string name;
    std::string path;
};

SharedObjectState* self(NativeCall& call)
{
    return call.thisValue.isObject() ? dynamic_cast<SharedObjectState*>(call.thisValue.asObject()) : nullptr;
}

// The reference refuses names with these characters (and empty ones).
bool validName(std::string_view name)
{
    if (name.empty() || name.find("..") != std::string_view::npos)
        return false;
    return name.find_first_of("~%&\\;:\"',<>?# ") == std::string_view::npos && name.front() != '/';
}

Object* dataOf(Interpreter& vm, SharedObjectState* object)
{
    Value data = vm.getMember(Value::object(object), "data");
    return data.isObject() ? data.asObject() : nullptr;
}

std::vector<std::uint8_t> encode(Interpreter& vm, SharedObjectState* object)
{
    return encodeSol(vm, object->name, dataOf(vm, object));
}

void status(Interpreter& vm, SharedObjectState* object, const char* code, const char* level)
{
    Object* info = vm.newObject();
    vm.setMember(Value::object(info), "code", vm.str(code));
    vm.setMember(Value::object(info), "level", vm.str(level));
    Value arg = Value::object(info);
    vm.call(vm.getMember(Value::object(object), "onStatus"), Value::object(object), std::span<const Value>(&arg, 1));
}

bool write(Interpreter& vm, SharedObjectState* object)
{
    std::vector<std::uint8_t> bytes = encode(vm, object);
    if (bytes.size() > kSizeLimit)
        return false;
    return vm.host().writeSharedObject(object->path, object->name, bytes);
}

Value getLocal(NativeCall& call)
{
    Interpreter& vm = call.vm;
    std::string name = vm.toStdString(call.arg(0));
    if (!validName(name))
        return Value::null();
    std::string path = call.arg(1).isNullish() ? std::string() : vm.toStdString(call.arg(1));
    Object* registry = vm.builtinObject("SharedObject.open");
    std::string key = path + "|" + name;
    if (registry) {
        Value open = vm.getMember(Value::object(registry), key);
        if (open.isObject())
            return open;
    }
    auto* object = vm.heap().make<SharedObjectState>(vm.builtinObject("SharedObject.prototype"), name, path);
    Value made = Value::object(object);
    vm.pinValue(made);
    Object* data = nullptr;
    if (auto bytes = vm.host().readSharedObject(path, name)) {
        auto decoded = decodeSol(vm, *bytes);
        if (decoded.ok())
            data = *decoded;
    }
    vm.setMember(made, "data", Value::object(data ? data : vm.newObject()));
    if (registry)
        vm.defineValue(registry, key, made, 0);
    return made;
}

Value flush(NativeCall& call)
{
    SharedObjectState* object = self(call);
    if (!object)
        return Value();
    if (encode(call.vm, object).size() > kSizeLimit || !write(call.vm, object)) {
        status(call.vm, object, "SharedObject.Flush.Failed", "error");
        return Value::boolean(false);
    }
    return Value::boolean(true);
}

Value getSize(NativeCall& call)
{
    SharedObjectState* object = self(call);
    if (!object)
        return Value();
    Object* data = dataOf(call.vm, object);
    if (!data || call.vm.enumerableNames(data).empty())
        return Value::number(0);
    return Value::number(double(encode(call.vm, object).size()));
}

Value clear(NativeCall& call)
{
    SharedObjectState* object = self(call);
    if (!object)
        return Value();
    call.vm.setMember(call.thisValue, "data", Value::object(call.vm.newObject()));
    call.vm.host().writeSharedObject(object->path, object->name, {});
    return Value();
}

Value nothing(NativeCall&)
{
    return Value();
}

Value sharedObjectConstructor(NativeCall& call)
{
    return call.thisValue;
}

} // namespace

void flushSharedObjects(Interpreter& vm)
{
    Object* registry = vm.builtinObject("SharedObject.open");
    if (!registry)
        return;
    for (const Property& property : registry->properties()) {
        auto* object
            = property.value.isObject() ? dynamic_cast<SharedObjectState*>(property.value.asObject()) : nullptr;
        if (object)
            write(vm, object);
    }
}

void installSharedObjectClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.newObject();
    FunctionObject* constructor = vm.newNative(sharedObjectConstructor, proto);
    vm.defineValue(global, "SharedObject", Value::object(constructor));
    vm.setBuiltinObject("SharedObject.prototype", proto);
    vm.setBuiltinObject("SharedObject.open", vm.newObject());
    vm.defineMethod(constructor, "getLocal", getLocal);
    vm.defineMethod(proto, "flush", flush);
    vm.defineMethod(proto, "getSize", getSize);
    vm.defineMethod(proto, "clear", clear);
    vm.defineMethod(proto, "close", nothing);
    vm.defineMethod(proto, "connect", nothing);
    vm.defineMethod(proto, "send", nothing);
    vm.defineMethod(proto, "setFps", nothing);
}

} // namespace velumo::engine::avm1
