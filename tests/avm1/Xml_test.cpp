// XML and XMLNode: the reader's rules, the tree a script sees and edits, and loading a local
// file through the host.
#include "engine/avm1/XmlParser.h"
#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

namespace {

// The parsed tree in a compact notation: E(name a=v)[children], T'text'.
std::string outline(const std::vector<std::unique_ptr<avm::XmlParsedNode>>& nodes)
{
    std::string out;
    for (const auto& node : nodes) {
        if (!node->element) {
            out += "T'" + node->value + "'";
            continue;
        }
        out += "E(" + node->name;
        for (const auto& [name, value] : node->attributes)
            out += " " + name + "=" + value;
        out += ")";
        if (!node->children.empty())
            out += "[" + outline(node->children) + "]";
    }
    return out;
}

// Pushes `name` and reads the members in order: x.a.b.
// object.method(args) on the value the caller pushed last... pushed here after the arguments.
sw::ActionAssembler& call(sw::ActionAssembler& a, std::initializer_list<sw::PushItem> args, const char* object,
    std::initializer_list<const char*> members, const char* method)
{
    std::vector<sw::PushItem> reversed(args);
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        a.push({*it});
    a.push({double(args.size())});
    path(a, object, members);
    return a.push({method}).op(Op::CallMethod);
}

} // namespace

TEST(XmlParser, ReadsTheReferenceRules)
{
    struct Case {
        const char* text;
        bool ignoreWhite;
        avm::XmlStatus status;
        const char* tree;
    };
    const Case cases[] = {
        {"<a x='1' y=\"2\">t</a>", false, avm::XmlStatus::Ok, "E(a x=1 y=2)[T't']"},
        {"<a/><b />", false, avm::XmlStatus::Ok, "E(a)E(b)"},
        {"<a> <b/> </a>", false, avm::XmlStatus::Ok, "E(a)[T' 'E(b)T' ']"},
        {"<a> <b/> </a>", true, avm::XmlStatus::Ok, "E(a)[E(b)]"},
        {"<a> x </a>", true, avm::XmlStatus::Ok, "E(a)[T' x ']"},
        {"<!--c-->t<!--d-->", false, avm::XmlStatus::Ok, "T't'"},
        {"<a><![CDATA[<&amp;>]]></a>", false, avm::XmlStatus::Ok, "E(a)[T'<&amp;>']"},
        {"&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&nbsp;", false, avm::XmlStatus::Ok, "T'<>&\"'AB&nbsp;'"},
        {"<a v='&lt;&amp;'/>", false, avm::XmlStatus::Ok, "E(a v=<&)"},
        {"<a x='1' x='2'/>", false, avm::XmlStatus::Ok, "E(a x=1)"},
        {"<a><!-- open", false, avm::XmlStatus::CommentNotTerminated, "E(a)"},
        {"<![CDATA[x", false, avm::XmlStatus::CdataNotTerminated, ""},
        {"<?xml version='1.0'", false, avm::XmlStatus::DeclarationNotTerminated, ""},
        {"<!DOCTYPE x", false, avm::XmlStatus::DoctypeNotTerminated, ""},
        {"<a", false, avm::XmlStatus::MalformedElement, ""},
        {"<a x=1/>", false, avm::XmlStatus::MalformedElement, ""},
        {"<a x='1/>", false, avm::XmlStatus::AttributeNotTerminated, ""},
        {"<a><b></a>", false, avm::XmlStatus::EndTagWithoutStart, "E(a)[E(b)]"},
        {"</a>", false, avm::XmlStatus::EndTagWithoutStart, ""},
        {"<a><b/>", false, avm::XmlStatus::StartTagNotClosed, "E(a)[E(b)]"},
    };
    for (const Case& c : cases) {
        avm::XmlParseResult result = avm::parseXml(c.text, c.ignoreWhite);
        EXPECT_EQ(result.status, c.status) << c.text;
        EXPECT_EQ(outline(result.children), c.tree) << c.text;
    }
}

TEST(XmlParser, KeepsDeclarationsAndBoundsNesting)
{
    avm::XmlParseResult result = avm::parseXml("<?xml version='1.0'?><!DOCTYPE d><r/>", false);
    EXPECT_EQ(result.xmlDecl, "<?xml version='1.0'?>");
    EXPECT_EQ(result.docTypeDecl, "<!DOCTYPE d>");
    EXPECT_EQ(outline(result.children), "E(r)");

    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    result = avm::parseXml(deep, false, 256);
    EXPECT_EQ(result.status, avm::XmlStatus::MalformedElement);
}

TEST(XmlParser, EscapesWhatToStringWrites)
{
    EXPECT_EQ(avm::escapeXml("a<b>&\"'"), "a&lt;b&gt;&amp;&quot;&apos;");
    EXPECT_EQ(avm::unescapeXml(avm::escapeXml("<&'\">")), "<&'\">");
}

TEST(Xml, ScriptsReadAndEditTheTree)
{
    // x = new XML("<a id='n'>t &amp; u<b/></a>"); trace(x); trace(x.firstChild.firstChild.nodeValue);
    // trace(x.idMap.n == x.firstChild); c = x.createElement("c"); x.firstChild.appendChild(c);
    // trace(x.firstChild.lastChild.nodeName); trace(c.parentNode.nodeName);
    // x.firstChild.firstChild.removeNode(); trace(x); trace(x.firstChild.childNodes.length);
    sw::ActionAssembler a;
    a.push({"x", "<a id='n'>t &amp; u<b/></a>", 1.0, "XML"}).op(Op::NewObject).op(Op::SetVariable);
    path(a, "x", {}).op(Op::Trace);
    path(a, "x", {"firstChild", "firstChild", "nodeValue"}).op(Op::Trace);
    path(a, "x", {"idMap", "n"});
    path(a, "x", {"firstChild"}).op(Op::StrictEquals).op(Op::Trace);
    a.push({"c"});
    call(a, {"c"}, "x", {}, "createElement").op(Op::SetVariable);
    call(a, {}, "x", {"firstChild"}, "appendChild").op(Op::Pop); // no argument: nothing happens
    a.push({"c"}).op(Op::GetVariable).push({1.0});
    path(a, "x", {"firstChild"}).push({"appendChild"}).op(Op::CallMethod).op(Op::Pop);
    path(a, "x", {"firstChild", "lastChild", "nodeName"}).op(Op::Trace);
    path(a, "c", {"parentNode", "nodeName"}).op(Op::Trace);
    call(a, {}, "x", {"firstChild", "firstChild"}, "removeNode").op(Op::Pop);
    path(a, "x", {}).op(Op::Trace);
    path(a, "x", {"firstChild", "childNodes", "length"}).op(Op::Trace);
    // A node cannot take its own ancestor: x.firstChild.lastChild.appendChild(x.firstChild).
    path(a, "x", {"firstChild"}).push({1.0});
    path(a, "x", {"firstChild", "lastChild"}).push({"appendChild"}).op(Op::CallMethod).op(Op::Pop);
    path(a, "x", {}).op(Op::Trace);
    EXPECT_EQ(traces(a),
        (std::vector<std::string>{"<a id=\"n\">t &amp; u<b /></a>", "t & u", "true", "c", "a",
            "<a id=\"n\"><b /><c /></a>", "2", "<a id=\"n\"><b /><c /></a>"}));
}

TEST(Xml, StatusCloneAndNamespaces)
{
    // x = new XML("<p:a xmlns:p='urn:p'><b/></p:a>"); trace(x.status); n = x.firstChild.firstChild;
    // trace(n.namespaceURI); trace(x.firstChild.prefix + "|" + x.firstChild.localName);
    // d = x.cloneNode(true); trace(d.firstChild.firstChild == n); trace(d); trace(x.cloneNode().hasChildNodes());
    // x.parseXML("<a><b>"); trace(x.status)
    sw::ActionAssembler a;
    a.push({"x", "<p:a xmlns:p='urn:p'><p:b/></p:a>", 1.0, "XML"}).op(Op::NewObject).op(Op::SetVariable);
    path(a, "x", {"status"}).op(Op::Trace);
    a.push({"n"});
    path(a, "x", {"firstChild", "firstChild"}).op(Op::SetVariable);
    path(a, "n", {"namespaceURI"}).op(Op::Trace);
    path(a, "x", {"firstChild", "prefix"}).push({"|"}).op(Op::Add2);
    path(a, "x", {"firstChild", "localName"}).op(Op::Add2).op(Op::Trace);
    a.push({"d"});
    call(a, {true}, "x", {}, "cloneNode").op(Op::SetVariable);
    path(a, "d", {"firstChild", "firstChild"});
    path(a, "n", {}).op(Op::StrictEquals).op(Op::Trace);
    path(a, "d", {}).op(Op::Trace);
    call(a, {}, "x", {}, "cloneNode").push({0.0}).op(Op::StackSwap).push({"hasChildNodes"}).op(Op::CallMethod);
    a.op(Op::Trace);
    call(a, {"<a><b>"}, "x", {}, "parseXML").op(Op::Pop);
    path(a, "x", {"status"}).op(Op::Trace);
    EXPECT_EQ(traces(a),
        (std::vector<std::string>{
            "0", "urn:p", "p|a", "false", "<p:a xmlns:p=\"urn:p\"><p:b /></p:a>", "false", "-9"}));
}

TEST(Xml, LoadsLocalFilesOnTheNextTickAndFailsNetworkAddresses)
{
    // lv = new LoadVars(); lv.onLoad = function(ok) { trace(ok); trace(this.a + "|" + this.b) };
    // lv.load("vars.txt"); x = new XML(); x.onLoad = function(ok) { trace(ok) };
    // x.load("http://example.com/x.xml"); trace("sent")
    ScriptMovie movie;
    movie.host.files["file:///vars.txt"] = "a=one+two&b=%E4%B8%AD";
    sw::ActionAssembler onLoad;
    onLoad.push({"ok"}).op(Op::GetVariable).op(Op::Trace);
    onLoad.push({"this"}).op(Op::GetVariable).push({"a"}).op(Op::GetMember).push({"|"}).op(Op::Add2);
    onLoad.push({"this"}).op(Op::GetVariable).push({"b"}).op(Op::GetMember).op(Op::Add2).op(Op::Trace);
    sw::ActionAssembler onXml;
    onXml.push({"ok"}).op(Op::GetVariable).op(Op::Trace);
    sw::ActionAssembler a;
    a.push({"lv", 0.0, "LoadVars"}).op(Op::NewObject).op(Op::SetVariable);
    path(a, "lv", {}).push({"onLoad"}).defineFunction("", {"ok"}, onLoad).op(Op::SetMember);
    call(a, {"vars.txt"}, "lv", {}, "load").op(Op::Pop);
    a.push({"x", 0.0, "XML"}).op(Op::NewObject).op(Op::SetVariable);
    path(a, "x", {}).push({"onLoad"}).defineFunction("", {"ok"}, onXml).op(Op::SetMember);
    call(a, {"http://example.com/x.xml"}, "x", {}, "load").op(Op::Pop);
    a.trace("sent");
    EXPECT_EQ(movie.run(a), (std::vector<std::string>{"sent"}));
    movie.vm().runTimers(1000.0 / 12);
    EXPECT_EQ(std::vector<std::string>(movie.host.traces.begin() + 1, movie.host.traces.end()),
        (std::vector<std::string>{"true", "one two|中", "false"}));
}
