#pragma once

#include "engine/avm1/Object.h"

#include <optional>
#include <string>
#include <vector>

namespace velumo::engine::avm1 {

class ArrayObject;

// An XMLNode (or, as a document, an XML object): an element or a text node in a tree. The node
// properties (nodeName, childNodes, firstChild, ...) are computed from the tree, not stored, so
// a script sees every change; the document adds status, xmlDecl, docTypeDecl and idMap.
class XmlNode : public Object {
public:
    static constexpr int kElement = 1;
    static constexpr int kText = 3;

    XmlNode(Object* proto, int type, const StringCell* nameOrValue, Object* attributes, bool document = false);

    // The node a value is, or nullptr.
    static XmlNode* from(Value value);

    int nodeType() const { return m_type; }
    const StringCell* name() const { return m_name; }
    const StringCell* value() const { return m_value; }
    void setName(const StringCell* name) { m_name = name; }
    void setValue(const StringCell* value) { m_value = value; }
    XmlNode* parent() const { return m_parent; }
    const std::vector<XmlNode*>& children() const { return m_children; }
    Object* attributes() const { return m_attributes; }
    bool isDocument() const { return m_document; }

    // Whether `node` is this node or one of its ancestors.
    bool hasAncestor(const XmlNode* node) const;
    // Takes `child` from its parent and adds it before `before` (at the end when nullptr).
    void insertChild(Interpreter& vm, XmlNode* child, XmlNode* before);
    // Leaves the parent.
    void detach(Interpreter& vm);
    void clearChildren(Interpreter& vm);

    // "a:b" -> prefix "a", local name "b".
    std::string prefix() const;
    std::string localName() const;
    // The namespace declared for `prefix` on this node or an ancestor (xmlns, xmlns:p).
    std::optional<std::string> namespaceForPrefix(Interpreter& vm, std::string_view prefix) const;
    std::optional<std::string> prefixForNamespace(Interpreter& vm, std::string_view uri) const;

    // XMLNode.toString: the node and its children as XML text.
    void write(Interpreter& vm, std::string& out) const;

    // The document's parse results.
    void setDocumentInfo(int status, Value xmlDecl, Value docTypeDecl)
    {
        m_status = status;
        m_xmlDecl = xmlDecl;
        m_docTypeDecl = docTypeDecl;
    }
    Object* idMap() const { return m_idMap; }
    void setIdMap(Object* map) { m_idMap = map; }

    bool getSpecial(Interpreter& vm, const StringCell* key, Value& out) override;
    bool setSpecial(Interpreter& vm, const StringCell* key, Value value) override;

    void trace(Tracer& tracer) const override;
    std::size_t extraBytes() const override { return Object::extraBytes() + m_children.capacity() * sizeof(XmlNode*); }

private:
    void syncChildArray(Interpreter& vm);
    XmlNode* sibling(int offset) const;

    int m_type;
    bool m_document;
    const StringCell* m_name = nullptr;
    const StringCell* m_value = nullptr;
    XmlNode* m_parent = nullptr;
    std::vector<XmlNode*> m_children;
    Object* m_attributes;
    ArrayObject* m_childArray = nullptr; // childNodes: one array, kept up to date
    // Document only.
    int m_status = 0;
    Value m_xmlDecl;
    Value m_docTypeDecl;
    Object* m_idMap = nullptr;
};

} // namespace velumo::engine::avm1
