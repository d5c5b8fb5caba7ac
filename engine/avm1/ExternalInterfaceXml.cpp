#include "engine/avm1/ExternalInterfaceXml.h"

#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/ConversionBridge.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/XmlParser.h"

#include <algorithm>

namespace velumo::engine::avm1 {

namespace {

// Deeper nesting than this is refused when reading and written as <null/>: a hostile host
// or a cyclic object cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// A cursor over the XML text with the few steps the format needs.
class XmlReader {
public:
    XmlReader(Interpreter& vm, std::string_view text)
        : m_vm(vm)
        , m_text(text)
    {
    }

    void skipSpace()
    {
        while (m_pos < m_text.size()
            && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }

    bool consume(std::string_view token)
    {
        skipSpace();
        if (m_text.substr(m_pos, token.size()) != token)
            return false;
        m_pos += token.size();
        return true;
    }

    bool peek(std::string_view token)
    {
        skipSpace();
        return m_text.substr(m_pos, token.size()) == token;
    }

    // name="value": the value, unescaped.
    std::optional<std::string> attribute(std::string_view name)
    {
        skipSpace();
        if (!consume(name) || !consume("=") || !consume("\""))
            return std::nullopt;
        std::size_t end = m_text.find('"', m_pos);
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string value = unescapeXml(m_text.substr(m_pos, end - m_pos));
        m_pos = end + 1;
        return value;
    }

    // Text up to the next '<', unescaped.
    std::string text()
    {
        std::size_t end = m_text.find('<', m_pos);
        if (end == std::string_view::npos)
            end = m_text.size();
        std::string value = unescapeXml(m_text.substr(m_pos, end - m_pos));
        m_pos = end;
        return value;
    }

    std::optional<Value> value(int depth)
    {
        if (depth > kMaxDepth)
            return std::nullopt;
        if (consume("<undefined/>"))
            return Value();
        if (consume("<null/>"))
            return Value::null();
        if (consume("<true/>"))
            return Value::boolean(true);
        if (consume("<false/>"))
            return Value::boolean(false);
        if (consume("<string/>"))
            return m_vm.str("");
        if (consume("<string>")) {
            std::string content = text();
            if (!consume("</string>"))
                return std::nullopt;
            return m_vm.newString(std::move(content));
        }
        if (consume("<number>")) {
            std::string content = text();
            if (!consume("</number>"))
                return std::nullopt;
            return Value::number(ConversionBridge::stringToNumber(content, 10));
        }
        bool isArray = peek("<array");
        if (isArray ? consume("<array") : consume("<object")) {
            Object* object = isArray ? m_vm.newArray() : m_vm.newObject();
            m_vm.pinValue(Value::object(object));
            if (consume("/>"))
                return Value::object(object);
            if (!consume(">"))
                return std::nullopt;
            while (consume("<property")) {
                auto id = attribute("id");
                if (!id || !consume(">"))
                    return std::nullopt;
                auto member = value(depth + 1);
                if (!member || !consume("</property>"))
                    return std::nullopt;
                m_vm.setMember(Value::object(object), *id, *member);
            }
            if (!consume(isArray ? "</array>" : "</object>"))
                return std::nullopt;
            return Value::object(object);
        }
        return std::nullopt;
    }

private:
    Interpreter& m_vm;
    std::string_view m_text;
    std::size_t m_pos = 0;
};

void encodeValue(Interpreter& vm, Value value, std::string& out, std::vector<Object*>& open)
{
    switch (value.type()) {
    case ValueType::Undefined:
        out += "<undefined/>";
        return;
    case ValueType::Null:
        out += "<null/>";
        return;
    case ValueType::Boolean:
        out += value.asBoolean() ? "<true/>" : "<false/>";
        return;
    case ValueType::Number:
        out += "<number>" + ConversionBridge::numberToString(value.asNumber()) + "</number>";
        return;
    case ValueType::String:
        out += "<string>" + escapeXml(value.asString()->view()) + "</string>";
        return;
    case ValueType::Object:
        break;
    }
    Object* object = value.asObject();
    bool isArray = object->kind() == ObjectKind::Array;
    bool plain = isArray || object->kind() == ObjectKind::Object;
    if (!plain || int(open.size()) >= kMaxDepth || std::find(open.begin(), open.end(), object) != open.end()) {
        out += "<null/>";
        return;
    }
    open.push_back(object);
    out += isArray ? "<array>" : "<object>";
    if (isArray) {
        std::vector<Value> elements = static_cast<ArrayObject*>(object)->values(vm);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            out += "<property id=\"" + std::to_string(i) + "\">";
            encodeValue(vm, elements[i], out, open);
            out += "</property>";
        }
    } else {
        for (const StringCell* name : vm.enumerableNames(object)) {
            out += "<property id=\"" + escapeXml(name->view()) + "\">";
            encodeValue(vm, vm.getMember(value, name), out, open);
            out += "</property>";
        }
    }
    out += isArray ? "</array>" : "</object>";
    open.pop_back();
}

} // namespace

std::optional<ExternalInterfaceXml::Request> ExternalInterfaceXml::parseRequest(Interpreter& vm, std::string_view xml)
{
    XmlReader reader(vm, xml);
    if (!reader.consume("<invoke"))
        return std::nullopt;
    auto name = reader.attribute("name");
    if (!name)
        return std::nullopt;
    if (reader.peek("returntype") && !reader.attribute("returntype"))
        return std::nullopt;
    Request request{*name, {}};
    if (reader.consume("/>"))
        return request;
    if (!reader.consume(">"))
        return std::nullopt;
    if (reader.consume("<arguments/>"))
        return reader.consume("</invoke>") ? std::optional(request) : std::nullopt;
    if (!reader.consume("<arguments>"))
        return std::nullopt;
    while (!reader.peek("</arguments>")) {
        auto argument = reader.value(0);
        if (!argument)
            return std::nullopt;
        request.arguments.push_back(*argument);
    }
    if (!reader.consume("</arguments>") || !reader.consume("</invoke>"))
        return std::nullopt;
    return request;
}

std::optional<Value> ExternalInterfaceXml::parseValue(Interpreter& vm, std::string_view xml)
{
    XmlReader reader(vm, xml);
    return reader.value(0);
}

std::string ExternalInterfaceXml::encode(Interpreter& vm, Value value)
{
    std::string out;
    std::vector<Object*> open;
    encodeValue(vm, value, out, open);
    return out;
}

std::string ExternalInterfaceXml::request(Interpreter& vm, std::string_view name, std::span<const Value> arguments)
{
    std::string out = "<invoke name=\"" + escapeXml(name) + "\" returntype=\"xml\"><arguments>";
    for (Value argument : arguments)
        out += encode(vm, argument);
    return out + "</arguments></invoke>";
}

} // namespace velumo::engine::avm1
