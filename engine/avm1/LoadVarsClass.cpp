// LoadVars: variables as URL-encoded text, loaded from local files relative to the movie.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/LoadRequest.h"
#include "engine/avm1/UrlEscape.h"

namespace velumo::engine::avm1 {

namespace {

bool isFunction(Value value)
{
    return value.isObject() && value.asObject()->kind() == ObjectKind::Function;
}

std::string unescapeField(Interpreter& vm, std::string_view text)
{
    std::string plus(text);
    for (char& c : plus) {
        if (c == '+')
            c = ' ';
    }
    return vm.swfVersion() >= 6 ? urlUnescapeUtf8(plus) : urlUnescape(plus);
}

Value loadVarsConstructor(NativeCall& call)
{
    return call.thisValue;
}

// "a=1&b=two": each pair becomes a variable of the object.
Value decode(NativeCall& call)
{
    if (!call.thisObject() || call.args.empty())
        return Value();
    std::string text = call.vm.toStdString(call.arg(0));
    std::string_view rest(text);
    while (!rest.empty()) {
        std::size_t amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty())
            continue;
        std::size_t eq = pair.find('=');
        std::string name = unescapeField(call.vm, pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? std::string() : unescapeField(call.vm, pair.substr(eq + 1));
        if (!name.empty())
            call.vm.setMember(call.thisValue, name, call.vm.newString(std::move(value)));
    }
    return Value();
}

Value loadVarsToString(NativeCall& call)
{
    Object* self = call.thisObject();
    if (!self)
        return Value();
    std::string out;
    for (const StringCell* name : call.vm.enumerableNames(self)) {
        Value value = call.vm.getMember(call.thisValue, name);
        if (isFunction(value))
            continue;
        if (!out.empty())
            out += '&';
        out += urlEscape(name->view());
        out += '=';
        out += urlEscape(call.vm.toString(value)->view());
    }
    return call.vm.newString(std::move(out));
}

Value send(NativeCall& call)
{
    call.vm.stub("LoadVars", "send");
    return Value::boolean(false);
}

// The default onData: the text is decoded and onLoad says whether it came.
Value onData(NativeCall& call)
{
    Value text = call.arg(0);
    bool loaded = !text.isUndefined();
    if (loaded)
        call.vm.call(call.vm.getMember(call.thisValue, "decode"), call.thisValue, std::span<const Value>(&text, 1));
    call.vm.setMember(call.thisValue, "loaded", Value::boolean(loaded));
    Value success = Value::boolean(loaded);
    call.vm.call(call.vm.getMember(call.thisValue, "onLoad"), call.thisValue, std::span<const Value>(&success, 1));
    return Value();
}

Value doNothing(NativeCall&)
{
    return Value();
}

Value bytesLoaded(NativeCall& call)
{
    return call.vm.getMember(call.thisValue, "_bytesLoaded");
}

Value bytesTotal(NativeCall& call)
{
    return call.vm.getMember(call.thisValue, "_bytesTotal");
}

} // namespace

void installLoadVarsClass(Interpreter& vm, Object* global)
{
    Object* proto = vm.newObject();
    FunctionObject* constructor = vm.newNative(loadVarsConstructor, proto);
    vm.defineValue(global, "LoadVars", Value::object(constructor));
    vm.defineMethod(proto, "load", loadMethod);
    vm.defineMethod(proto, "sendAndLoad", sendAndLoadMethod);
    vm.defineMethod(proto, "send", send);
    vm.defineMethod(proto, "decode", decode);
    vm.defineMethod(proto, "toString", loadVarsToString);
    vm.defineMethod(proto, "onData", onData);
    vm.defineMethod(proto, "onLoad", doNothing);
    vm.defineMethod(proto, "addRequestHeader", doNothing);
    vm.defineMethod(proto, "getBytesLoaded", bytesLoaded);
    vm.defineMethod(proto, "getBytesTotal", bytesTotal);
    vm.defineValue(proto, "contentType", vm.str("application/x-www-form-urlencoded"));
}

} // namespace velumo::engine::avm1
