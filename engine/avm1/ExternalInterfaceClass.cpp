// ExternalInterface: available, addCallback (the host calls in through CallFunction) and call
// (nothing answers a standalone player's call: null).
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ExternalInterface.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NumberToString.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace velumo::engine::avm1 {

namespace {

// The callbacks by name, each an object {instance, method}; kept on the ExternalInterface
// object under a name scripts do not enumerate.
constexpr std::string_view kCallbacks = "$callbacks";

Object* callbackTable(Interpreter& vm, bool make)
{
    Value external = vm.getMember(Value::object(vm.global()), "ExternalInterface");
    if (!external.isObject())
        return nullptr;
    Value table = vm.getMember(external, kCallbacks);
    if (table.isObject())
        return table.asObject();
    if (!make)
        return nullptr;
    Object* made = vm.newObject();
    vm.defineValue(external.asObject(), kCallbacks, Value::object(made));
    return made;
}

Value addCallback(NativeCall& call)
{
    Interpreter& vm = call.vm;
    if (call.args.size() < 3 || !call.arg(2).isObject())
        return Value::boolean(false);
    Object* table = callbackTable(vm, true);
    if (!table)
        return Value::boolean(false);
    Object* entry = vm.newObject();
    Value entryValue = Value::object(entry);
    vm.pinValue(entryValue);
    vm.setMember(entryValue, "instance", call.arg(1));
    vm.setMember(entryValue, "method", call.arg(2));
    vm.setMember(Value::object(table), vm.toStdString(call.arg(0)), entryValue);
    return Value::boolean(true);
}

Value externalCall(NativeCall&)
{
    return Value::null();
}

std::string unescapeXml(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.push_back(text[i]);
            continue;
        }
        const std::size_t end = text.find(';', i);
        if (end == std::string_view::npos) {
            out.push_back('&');
            continue;
        }
        const std::string_view entity = text.substr(i + 1, end - i - 1);
        if (entity == "lt")
            out.push_back('<');
        else if (entity == "gt")
            out.push_back('>');
        else if (entity == "amp")
            out.push_back('&');
        else if (entity == "quot")
            out.push_back('"');
        else if (entity == "apos")
            out.push_back('\'');
        else
            out.append(text.substr(i, end - i + 1));
        i = end;
    }
    return out;
}

std::string escapeXml(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// The values inside <arguments>: <number>, <string>, <true/>, <false/>, <null/>, <undefined/>.
std::vector<Value> parseArguments(Interpreter& vm, std::string_view xml)
{
    std::vector<Value> values;
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != std::string_view::npos) {
        const std::size_t close = xml.find('>', at);
        if (close == std::string_view::npos)
            break;
        std::string_view tag = xml.substr(at + 1, close - at - 1);
        at = close + 1;
        if (tag == "true/")
            values.push_back(Value::boolean(true));
        else if (tag == "false/")
            values.push_back(Value::boolean(false));
        else if (tag == "null/")
            values.push_back(Value::null());
        else if (tag == "undefined/")
            values.push_back(Value());
        else if (tag == "number" || tag == "string") {
            const std::string closing = "</" + std::string(tag) + ">";
            const std::size_t end = xml.find(closing, at);
            if (end == std::string_view::npos)
                break;
            const std::string text = unescapeXml(xml.substr(at, end - at));
            if (tag == "number") {
                char* stop = nullptr;
                const double number = std::strtod(text.c_str(), &stop);
                values.push_back(Value::number(stop && *stop == '\0' && !text.empty() ? number : std::nan("")));
            } else {
                values.push_back(vm.newString(text));
            }
            vm.pinValue(values.back());
            at = end + closing.size();
        }
    }
    return values;
}

std::string replyFor(Interpreter& vm, Value value)
{
    if (value.isUndefined())
        return "<undefined/>";
    if (value.isNull())
        return "<null/>";
    if (value.isBoolean())
        return vm.toBoolean(value) ? "<true/>" : "<false/>";
    if (value.isNumber())
        return "<number>" + vm.toStdString(value) + "</number>";
    return "<string>" + escapeXml(vm.toStdString(value)) + "</string>";
}

} // namespace

std::string callExternalInterface(Interpreter& vm, std::string_view request)
{
    const std::size_t nameAt = request.find("name=\"");
    if (request.substr(0, 7) != "<invoke" || nameAt == std::string_view::npos)
        return {};
    const std::size_t nameEnd = request.find('"', nameAt + 6);
    if (nameEnd == std::string_view::npos)
        return {};
    const std::string name = unescapeXml(request.substr(nameAt + 6, nameEnd - nameAt - 6));
    Object* table = callbackTable(vm, false);
    if (!table)
        return {};
    Value entry = vm.getMember(Value::object(table), name);
    if (!entry.isObject())
        return {};
    Value instance = vm.getMember(entry, "instance");
    Value method = vm.getMember(entry, "method");
    std::string_view arguments;
    const std::size_t argsAt = request.find("<arguments>");
    const std::size_t argsEnd = request.rfind("</arguments>");
    if (argsAt != std::string_view::npos && argsEnd != std::string_view::npos && argsEnd > argsAt)
        arguments = request.substr(argsAt + 11, argsEnd - argsAt - 11);
    const std::vector<Value> args = parseArguments(vm, arguments);
    return replyFor(vm, vm.call(method, instance, args));
}

void installExternalInterface(Interpreter& vm, Object* global)
{
    Object* external = vm.newObject();
    vm.defineValue(global, "ExternalInterface", Value::object(external));
    vm.defineValue(external, "available", Value::boolean(true), 0);
    vm.defineMethod(external, "addCallback", addCallback);
    vm.defineMethod(external, "call", externalCall);
}

} // namespace velumo::engine::avm1
