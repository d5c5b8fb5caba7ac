#include "engine/avm1/XmlNode.h"

#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/Tracer.h"
#include "engine/avm1/XmlParser.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>

namespace velumo::engine::avm1 {

namespace {

enum class NodeProperty {
    NodeType,
    NodeName,
    NodeValue,
    Attributes,
    ChildNodes,
    FirstChild,
    LastChild,
    NextSibling,
    PreviousSibling,
    ParentNode,
    LocalName,
    Prefix,
    NamespaceUri,
    // The document's.
    Status,
    XmlDecl,
    DocTypeDecl,
    IdMap,
};

constexpr std::pair<std::string_view, NodeProperty> kProperties[] = {
    {"nodeType", NodeProperty::NodeType},
    {"nodeName", NodeProperty::NodeName},
    {"nodeValue", NodeProperty::NodeValue},
    {"attributes", NodeProperty::Attributes},
    {"childNodes", NodeProperty::ChildNodes},
    {"firstChild", NodeProperty::FirstChild},
    {"lastChild", NodeProperty::LastChild},
    {"nextSibling", NodeProperty::NextSibling},
    {"previousSibling", NodeProperty::PreviousSibling},
    {"parentNode", NodeProperty::ParentNode},
    {"localName", NodeProperty::LocalName},
    {"prefix", NodeProperty::Prefix},
    {"namespaceURI", NodeProperty::NamespaceUri},
    {"status", NodeProperty::Status},
    {"xmlDecl", NodeProperty::XmlDecl},
    {"docTypeDecl", NodeProperty::DocTypeDecl},
    {"idMap", NodeProperty::IdMap},
};

// Keys of movies whose names ignore case are lower case; both spellings are looked up by text.
std::optional<NodeProperty> propertyOf(const Heap& heap, const StringCell* key)
{
    static const auto exact = [] {
        std::unordered_map<std::string_view, NodeProperty> map;
        for (const auto& [name, property] : kProperties)
            map.emplace(name, property);
        return map;
    }();
    static const std::vector<std::string> lowerNames = [] {
        std::vector<std::string> names;
        for (const auto& [name, property] : kProperties) {
            std::string lower(name);
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            names.push_back(std::move(lower));
        }
        return names;
    }();
    static const auto lower = [] {
        std::unordered_map<std::string_view, NodeProperty> map;
        for (std::size_t i = 0; i < lowerNames.size(); ++i)
            map.emplace(lowerNames[i], kProperties[i].second);
        return map;
    }();
    const auto& table = heap.caseSensitive() ? exact : lower;
    auto it = table.find(key->view());
    if (it == table.end())
        return std::nullopt;
    return it->second;
}

// An attribute that declares a namespace: "xmlns" followed by ":prefix", or by anything else for
// the default namespace (the reference reads "xmlnsaaa" and "xmlns:" as the default too).
std::optional<std::string_view> declaredPrefix(std::string_view attribute)
{
    if (!attribute.starts_with("xmlns"))
        return std::nullopt;
    std::string_view rest = attribute.substr(5);
    if (rest.starts_with(":"))
        return rest.substr(1);
    return std::string_view();
}

Value nodeOrNull(XmlNode* node)
{
    return node ? Value::object(node) : Value::null();
}

} // namespace

XmlNode::XmlNode(Object* proto, int type, const StringCell* nameOrValue, Object* attributes, bool document)
    : Object(proto)
    , m_type(type)
    , m_document(document)
    , m_attributes(attributes)
{
    if (type == kElement)
        m_name = nameOrValue;
    else
        m_value = nameOrValue;
}

XmlNode* XmlNode::from(Value value)
{
    return value.isObject() ? dynamic_cast<XmlNode*>(value.asObject()) : nullptr;
}

bool XmlNode::hasAncestor(const XmlNode* node) const
{
    for (const XmlNode* n = this; n; n = n->m_parent) {
        if (n == node)
            return true;
    }
    return false;
}

void XmlNode::insertChild(Interpreter& vm, XmlNode* child, XmlNode* before)
{
    child->detach(vm);
    auto at = before ? std::find(m_children.begin(), m_children.end(), before) : m_children.end();
    m_children.insert(at, child);
    child->m_parent = this;
    vm.heap().charge(sizeof(XmlNode*));
    syncChildArray(vm);
}

void XmlNode::detach(Interpreter& vm)
{
    XmlNode* parent = m_parent;
    if (!parent)
        return;
    auto& siblings = parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
    parent->syncChildArray(vm);
}

void XmlNode::clearChildren(Interpreter& vm)
{
    for (XmlNode* child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
    syncChildArray(vm);
}

void XmlNode::syncChildArray(Interpreter& vm)
{
    if (!m_childArray)
        return;
    auto& elements = m_childArray->elements();
    elements.clear();
    for (XmlNode* child : m_children)
        elements.push_back(Value::object(child));
    (void)vm;
}

XmlNode* XmlNode::sibling(int offset) const
{
    if (!m_parent)
        return nullptr;
    const auto& siblings = m_parent->m_children;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end())
        return nullptr;
    auto index = std::ptrdiff_t(it - siblings.begin()) + offset;
    if (index < 0 || index >= std::ptrdiff_t(siblings.size()))
        return nullptr;
    return siblings[std::size_t(index)];
}

std::string XmlNode::prefix() const
{
    if (!m_name)
        return {};
    std::size_t colon = m_name->view().find(':');
    return colon == std::string_view::npos ? std::string() : std::string(m_name->view().substr(0, colon));
}

std::string XmlNode::localName() const
{
    if (!m_name)
        return {};
    std::size_t colon = m_name->view().find(':');
    return std::string(colon == std::string_view::npos ? m_name->view() : m_name->view().substr(colon + 1));
}

std::optional<std::string> XmlNode::namespaceForPrefix(Interpreter& vm, std::string_view prefix) const
{
    for (const XmlNode* n = this; n; n = n->m_parent) {
        if (!n->m_attributes)
            continue;
        for (const Property& attribute : n->m_attributes->properties()) {
            auto declared = declaredPrefix(attribute.name->view());
            if (declared && *declared == prefix && !attribute.isVirtual())
                return vm.toStdString(attribute.value);
        }
    }
    return std::nullopt;
}

std::optional<std::string> XmlNode::prefixForNamespace(Interpreter& vm, std::string_view uri) const
{
    for (const XmlNode* n = this; n; n = n->m_parent) {
        if (!n->m_attributes)
            continue;
        for (const Property& attribute : n->m_attributes->properties()) {
            auto declared = declaredPrefix(attribute.name->view());
            if (declared && !attribute.isVirtual() && vm.toString(attribute.value)->view() == uri)
                return std::string(*declared);
        }
    }
    return std::nullopt;
}

void XmlNode::write(Interpreter& vm, std::string& out) const
{
    if (m_type != kElement) {
        if (m_value)
            out += escapeXml(m_value->view());
        return;
    }
    if (m_document) {
        if (m_xmlDecl.isString())
            out += m_xmlDecl.asString()->view();
        if (m_docTypeDecl.isString())
            out += m_docTypeDecl.asString()->view();
    }
    if (m_name) {
        out += '<';
        out += m_name->view();
        if (m_attributes) {
            for (const Property& attribute : m_attributes->properties()) {
                if (attribute.flags & DontEnum)
                    continue;
                out += ' ';
                out += attribute.name->view();
                out += "=\"";
                Value value = attribute.isVirtual() ? vm.getMember(Value::object(m_attributes), attribute.name)
                                                    : attribute.value;
                out += escapeXml(vm.toString(value)->view());
                out += '"';
            }
        }
        if (m_children.empty()) {
            out += " />";
            return;
        }
        out += '>';
    }
    for (const XmlNode* child : m_children)
        child->write(vm, out);
    if (m_name) {
        out += "</";
        out += m_name->view();
        out += '>';
    }
}

bool XmlNode::getSpecial(Interpreter& vm, const StringCell* key, Value& out)
{
    auto property = propertyOf(vm.heap(), key);
    if (!property)
        return false;
    const bool element = m_type == kElement;
    auto text = [&](const std::string& s) { return vm.newString(s); };
    switch (*property) {
    case NodeProperty::NodeType:
        out = Value::number(m_type);
        return true;
    case NodeProperty::NodeName:
        out = m_name ? Value::string(m_name) : Value::null();
        return true;
    case NodeProperty::NodeValue:
        out = m_value ? Value::string(m_value) : Value::null();
        return true;
    case NodeProperty::Attributes:
        out = Value::object(m_attributes);
        return true;
    case NodeProperty::ChildNodes:
        if (!m_childArray) {
            m_childArray = vm.newArray();
            syncChildArray(vm);
        }
        out = Value::object(m_childArray);
        return true;
    case NodeProperty::FirstChild:
        out = nodeOrNull(m_children.empty() ? nullptr : m_children.front());
        return true;
    case NodeProperty::LastChild:
        out = nodeOrNull(m_children.empty() ? nullptr : m_children.back());
        return true;
    case NodeProperty::NextSibling:
        out = nodeOrNull(sibling(1));
        return true;
    case NodeProperty::PreviousSibling:
        out = nodeOrNull(sibling(-1));
        return true;
    case NodeProperty::ParentNode:
        out = nodeOrNull(m_parent);
        return true;
    case NodeProperty::LocalName:
        out = element && m_name ? text(localName()) : Value::null();
        return true;
    case NodeProperty::Prefix:
        out = element && m_name ? text(prefix()) : Value::null();
        return true;
    case NodeProperty::NamespaceUri: {
        if (!element || !m_name) {
            out = Value::null();
            return true;
        }
        auto uri = namespaceForPrefix(vm, prefix());
        out = uri ? text(*uri) : Value::null();
        return true;
    }
    case NodeProperty::Status:
        if (!m_document)
            return false;
        out = Value::number(m_status);
        return true;
    case NodeProperty::XmlDecl:
        if (!m_document)
            return false;
        out = m_xmlDecl;
        return true;
    case NodeProperty::DocTypeDecl:
        if (!m_document)
            return false;
        out = m_docTypeDecl;
        return true;
    case NodeProperty::IdMap:
        if (!m_document)
            return false;
        out = Value::object(m_idMap);
        return true;
    }
    return false;
}

bool XmlNode::setSpecial(Interpreter& vm, const StringCell* key, Value value)
{
    auto property = propertyOf(vm.heap(), key);
    if (!property)
        return false;
    switch (*property) {
    case NodeProperty::NodeName:
        // Only a name replaces a name: undefined and null leave it.
        if (m_type == kElement && !value.isNullish())
            m_name = vm.toString(value);
        return true;
    case NodeProperty::NodeValue:
        m_value = value.isNullish() ? nullptr : vm.toString(value);
        return true;
    case NodeProperty::Attributes:
        if (value.isObject())
            m_attributes = value.asObject();
        return true;
    case NodeProperty::Status:
    case NodeProperty::XmlDecl:
    case NodeProperty::DocTypeDecl:
    case NodeProperty::IdMap:
        if (!m_document)
            return false;
        if (*property == NodeProperty::Status)
            m_status = int(vm.toInteger(value));
        else if (*property == NodeProperty::XmlDecl)
            m_xmlDecl = value;
        else if (*property == NodeProperty::DocTypeDecl)
            m_docTypeDecl = value;
        else
            m_idMap = value.isObject() ? value.asObject() : m_idMap;
        return true;
    default:
        // The tree's links are read-only.
        return true;
    }
}

void XmlNode::trace(Tracer& tracer) const
{
    Object::trace(tracer);
    tracer.mark(m_name);
    tracer.mark(m_value);
    tracer.mark(m_parent);
    for (const XmlNode* child : m_children)
        tracer.mark(child);
    tracer.mark(m_attributes);
    tracer.mark(m_childArray);
    tracer.mark(m_xmlDecl);
    tracer.mark(m_docTypeDecl);
    tracer.mark(m_idMap);
}

} // namespace velumo::engine::avm1
