// XMLNode and XML: the node methods, and the document's parse and factory methods. The tree
// and its computed properties are XmlNode's; the text reader is XmlParser's.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/LoadRequest.h"
#include "engine/avm1/XmlNode.h"
#include "engine/avm1/XmlParser.h"

namespace velumo::engine::avm1 {

namespace {

XmlNode* self(NativeCall& call)
{
    return XmlNode::from(call.thisValue);
}

XmlNode* makeNode(Interpreter& vm, int type, const StringCell* text)
{
    return vm.heap().make<XmlNode>(vm.builtinObject("XMLNode"), type, text, vm.newObject());
}

void build(Interpreter& vm, XmlNode* parent, const std::vector<std::unique_ptr<XmlParsedNode>>& parsed, Object* idMap)
{
    for (const auto& node : parsed) {
        const bool element = node->element;
        XmlNode* made = makeNode(
            vm, element ? XmlNode::kElement : XmlNode::kText, vm.heap().string(element ? node->name : node->value));
        for (const auto& [name, value] : node->attributes) {
            vm.setMember(Value::object(made->attributes()), name, vm.newString(value));
            // Elements with an id are found by it in the document's idMap.
            if (idMap && name == "id")
                vm.setMember(Value::object(idMap), value, Value::object(made));
        }
        parent->insertChild(vm, made, nullptr);
        build(vm, made, node->children, idMap);
    }
}

// Replaces the document's children by the parsed text.
void parseInto(Interpreter& vm, XmlNode* document, std::string_view text)
{
    bool ignoreWhite = vm.toBoolean(vm.getMember(Value::object(document), "ignoreWhite"));
    XmlParseResult result = parseXml(text, ignoreWhite);
    document->clearChildren(vm);
    build(vm, document, result.children, document->idMap());
    auto optional = [&](const std::optional<std::string>& s) { return s ? vm.newString(*s) : Value(); };
    document->setDocumentInfo(int(result.status), optional(result.xmlDecl), optional(result.docTypeDecl));
}

XmlNode* clone(Interpreter& vm, const XmlNode* source, bool deep)
{
    XmlNode* copy
        = makeNode(vm, source->nodeType(), source->nodeType() == XmlNode::kElement ? source->name() : source->value());
    if (source->nodeType() == XmlNode::kElement)
        copy->setName(source->name());
    if (Object* attributes = source->attributes()) {
        for (const Property& property : attributes->properties()) {
            if (!(property.flags & DontEnum) && !property.isVirtual())
                copy->attributes()->putOwn(property.key, property.name, property.value);
        }
    }
    if (deep) {
        for (const XmlNode* child : source->children())
            copy->insertChild(vm, clone(vm, child, true), nullptr);
    }
    return copy;
}

// --- XMLNode ---------------------------------------------------------------------------------

Value xmlNodeConstructor(NativeCall& call)
{
    if (!call.construct)
        return Value();
    Object* receiver = call.thisObject();
    Object* proto = receiver ? receiver->proto() : call.vm.builtinObject("XMLNode");
    int type = call.vm.toInt32(call.arg(0));
    const StringCell* text = call.arg(1).isUndefined() ? nullptr : call.vm.toString(call.arg(1));
    return Value::object(call.vm.heap().make<XmlNode>(proto, type, text, call.vm.newObject()));
}

Value appendChild(NativeCall& call)
{
    XmlNode* node = self(call);
    XmlNode* child = XmlNode::from(call.arg(0));
    // A node cannot hold itself or one of its ancestors; a node's own child stays where it is.
    if (node && child && child->parent() != node && !node->hasAncestor(child))
        node->insertChild(call.vm, child, nullptr);
    return Value();
}

Value insertBefore(NativeCall& call)
{
    XmlNode* node = self(call);
    XmlNode* child = XmlNode::from(call.arg(0));
    XmlNode* before = XmlNode::from(call.arg(1));
    if (!node || !child || !before || before->parent() != node || child == before || node->hasAncestor(child))
        return Value();
    node->insertChild(call.vm, child, before);
    return Value();
}

Value removeNode(NativeCall& call)
{
    if (XmlNode* node = self(call))
        node->detach(call.vm);
    return Value();
}

Value cloneNode(NativeCall& call)
{
    XmlNode* node = self(call);
    if (!node)
        return Value();
    return Value::object(clone(call.vm, node, call.vm.toBoolean(call.arg(0))));
}

Value hasChildNodes(NativeCall& call)
{
    XmlNode* node = self(call);
    return node ? Value::boolean(!node->children().empty()) : Value();
}

Value nodeToString(NativeCall& call)
{
    XmlNode* node = self(call);
    if (!node)
        return Value::string(call.vm.names().objectText);
    std::string out;
    node->write(call.vm, out);
    return call.vm.newString(std::move(out));
}

Value getNamespaceForPrefix(NativeCall& call)
{
    XmlNode* node = self(call);
    if (!node || node->nodeType() != XmlNode::kElement || !node->name() || call.args.empty())
        return Value::null();
    auto uri = node->namespaceForPrefix(call.vm, call.vm.toString(call.arg(0))->view());
    return uri ? call.vm.newString(*uri) : Value::null();
}

Value getPrefixForNamespace(NativeCall& call)
{
    XmlNode* node = self(call);
    if (!node || node->nodeType() != XmlNode::kElement || !node->name() || call.args.empty())
        return Value::null();
    auto prefix = node->prefixForNamespace(call.vm, call.vm.toString(call.arg(0))->view());
    return prefix ? call.vm.newString(*prefix) : Value::null();
}

// --- XML -------------------------------------------------------------------------------------

Value xmlConstructor(NativeCall& call)
{
    if (!call.construct)
        return Value();
    Object* receiver = call.thisObject();
    Object* proto = receiver ? receiver->proto() : call.vm.builtinObject("XML");
    auto* document = call.vm.heap().make<XmlNode>(proto, XmlNode::kElement, nullptr, call.vm.newObject(), true);
    document->setIdMap(call.vm.newObject());
    if (!call.arg(0).isNullish())
        parseInto(call.vm, document, call.vm.toString(call.arg(0))->view());
    return Value::object(document);
}

Value parseXml(NativeCall& call)
{
    XmlNode* document = self(call);
    if (document && document->isDocument())
        parseInto(call.vm, document, call.vm.toString(call.arg(0))->view());
    return Value();
}

Value createElement(NativeCall& call)
{
    return Value::object(makeNode(call.vm, XmlNode::kElement, call.vm.toString(call.arg(0))));
}

Value createTextNode(NativeCall& call)
{
    return Value::object(makeNode(call.vm, XmlNode::kText, call.vm.toString(call.arg(0))));
}

// --- Loading ---------------------------------------------------------------------------------

Value xmlSend(NativeCall& call)
{
    call.vm.stub("XML", "send");
    return Value::boolean(false);
}

// The default onData: the text is parsed and onLoad says whether it came.
Value xmlOnData(NativeCall& call)
{
    Value text = call.arg(0);
    bool loaded = !text.isUndefined();
    if (loaded) {
        Value parse = call.vm.getMember(call.thisValue, "parseXML");
        call.vm.call(parse, call.thisValue, std::span<const Value>(&text, 1));
    }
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

void installXmlClasses(Interpreter& vm, Object* global)
{
    Object* nodeProto = vm.newObject();
    vm.setBuiltinObject("XMLNode", nodeProto);
    FunctionObject* nodeConstructor = vm.newNative(xmlNodeConstructor, nodeProto);
    vm.defineValue(global, "XMLNode", Value::object(nodeConstructor));
    vm.defineMethod(nodeProto, "appendChild", appendChild);
    vm.defineMethod(nodeProto, "insertBefore", insertBefore);
    vm.defineMethod(nodeProto, "removeNode", removeNode);
    vm.defineMethod(nodeProto, "cloneNode", cloneNode);
    vm.defineMethod(nodeProto, "hasChildNodes", hasChildNodes);
    vm.defineMethod(nodeProto, "toString", nodeToString);
    vm.defineMethod(nodeProto, "getNamespaceForPrefix", getNamespaceForPrefix);
    vm.defineMethod(nodeProto, "getPrefixForNamespace", getPrefixForNamespace);

    Object* xmlProto = vm.newObject(nodeProto);
    vm.setBuiltinObject("XML", xmlProto);
    FunctionObject* xmlConstructorFunction = vm.newNative(xmlConstructor, xmlProto);
    vm.defineValue(global, "XML", Value::object(xmlConstructorFunction));
    vm.defineMethod(xmlProto, "createElement", createElement);
    vm.defineMethod(xmlProto, "createTextNode", createTextNode);
    vm.defineMethod(xmlProto, "parseXML", parseXml);
    vm.defineValue(xmlProto, "contentType", vm.str("application/x-www-form-urlencoded"));
    vm.defineValue(xmlProto, "ignoreWhite", Value::boolean(false));
    vm.defineMethod(xmlProto, "load", loadMethod);
    vm.defineMethod(xmlProto, "sendAndLoad", sendAndLoadMethod);
    vm.defineMethod(xmlProto, "send", xmlSend);
    vm.defineMethod(xmlProto, "onData", xmlOnData);
    vm.defineMethod(xmlProto, "onLoad", doNothing);
    vm.defineMethod(xmlProto, "addRequestHeader", doNothing);
    vm.defineMethod(xmlProto, "getBytesLoaded", bytesLoaded);
    vm.defineMethod(xmlProto, "getBytesTotal", bytesTotal);
}

} // namespace velumo::engine::avm1
