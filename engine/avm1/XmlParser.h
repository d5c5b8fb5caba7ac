#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velumo::engine::avm1 {

// XML.status after a parse: 0, or where the text went wrong.
enum class XmlStatus : int {
    Ok = 0,
    CdataNotTerminated = -2,
    DeclarationNotTerminated = -3,
    DoctypeNotTerminated = -4,
    CommentNotTerminated = -5,
    MalformedElement = -6,
    AttributeNotTerminated = -8,
    StartTagNotClosed = -9,
    EndTagWithoutStart = -10,
};

// One parsed node, before it becomes a script object.
struct XmlParsedNode {
    bool element = true; // false: a text node (text and CDATA)
    std::string name; // elements
    std::string value; // text nodes
    std::vector<std::pair<std::string, std::string>> attributes; // in document order
    std::vector<std::unique_ptr<XmlParsedNode>> children;
};

struct XmlParseResult {
    std::vector<std::unique_ptr<XmlParsedNode>> children; // of the document
    XmlStatus status = XmlStatus::Ok;
    std::optional<std::string> xmlDecl; // the <?...?> declarations as written
    std::optional<std::string> docTypeDecl; // the <!DOCTYPE ...> as written
};

// The XML reader of ActionScript 1/2: comments are dropped, CDATA becomes text, the five named
// entities and numeric references are decoded in text and attribute values (unknown ones stay
// as written), and with `ignoreWhite` text made only of white space is dropped. An error stops
// the parse; what was read before it stays in the tree.
XmlParseResult parseXml(std::string_view text, bool ignoreWhite, std::size_t maxDepth = 256);

// Text as XML.toString writes it: & < > " ' as entities.
std::string escapeXml(std::string_view text);
// The entities of a text node or attribute value decoded.
std::string unescapeXml(std::string_view text);

} // namespace velumo::engine::avm1
