#include "engine/avm1/XmlParser.h"

#include "engine/avm1/Utf16.h"

#include <charconv>

namespace velumo::engine::avm1 {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool allWhite(std::string_view text)
{
    for (char c : text) {
        if (!isSpace(c))
            return false;
    }
    return true;
}

class Reader {
public:
    Reader(std::string_view text, bool ignoreWhite, std::size_t maxDepth)
        : m_text(text)
        , m_ignoreWhite(ignoreWhite)
        , m_maxDepth(maxDepth)
    {
    }

    XmlParseResult run()
    {
        XmlParseResult result;
        std::vector<XmlParsedNode*> open;
        auto childrenOf = [&]() -> std::vector<std::unique_ptr<XmlParsedNode>>& {
            return open.empty() ? result.children : open.back()->children;
        };
        while (m_pos < m_text.size()) {
            if (m_text[m_pos] != '<') {
                std::size_t end = m_text.find('<', m_pos);
                if (end == std::string_view::npos)
                    end = m_text.size();
                addText(childrenOf(), m_text.substr(m_pos, end - m_pos), true);
                m_pos = end;
                continue;
            }
            std::string_view rest = m_text.substr(m_pos);
            if (rest.starts_with("<!--")) {
                std::size_t end = m_text.find("-->", m_pos + 4);
                if (end == std::string_view::npos)
                    return fail(result, XmlStatus::CommentNotTerminated);
                m_pos = end + 3;
            } else if (rest.starts_with("<![CDATA[")) {
                std::size_t end = m_text.find("]]>", m_pos + 9);
                if (end == std::string_view::npos)
                    return fail(result, XmlStatus::CdataNotTerminated);
                addText(childrenOf(), m_text.substr(m_pos + 9, end - m_pos - 9), false);
                m_pos = end + 3;
            } else if (rest.starts_with("<?")) {
                std::size_t end = m_text.find("?>", m_pos + 2);
                if (end == std::string_view::npos)
                    return fail(result, XmlStatus::DeclarationNotTerminated);
                std::string decl(m_text.substr(m_pos, end + 2 - m_pos));
                result.xmlDecl = result.xmlDecl ? *result.xmlDecl + decl : decl;
                m_pos = end + 2;
            } else if (rest.starts_with("<!")) {
                std::size_t end = m_text.find('>', m_pos + 2);
                if (end == std::string_view::npos)
                    return fail(result, XmlStatus::DoctypeNotTerminated);
                result.docTypeDecl = std::string(m_text.substr(m_pos, end + 1 - m_pos));
                m_pos = end + 1;
            } else if (rest.starts_with("</")) {
                std::size_t end = m_text.find('>', m_pos + 2);
                if (end == std::string_view::npos)
                    return fail(result, XmlStatus::MalformedElement);
                std::string_view name = trimRight(m_text.substr(m_pos + 2, end - m_pos - 2));
                if (open.empty() || open.back()->name != name)
                    return fail(result, XmlStatus::EndTagWithoutStart);
                open.pop_back();
                m_pos = end + 1;
            } else {
                auto node = std::make_unique<XmlParsedNode>();
                bool selfClosing = false;
                XmlStatus status = readStartTag(*node, selfClosing);
                if (status != XmlStatus::Ok)
                    return fail(result, status);
                XmlParsedNode* made = node.get();
                childrenOf().push_back(std::move(node));
                if (!selfClosing) {
                    if (open.size() >= m_maxDepth)
                        return fail(result, XmlStatus::MalformedElement);
                    open.push_back(made);
                }
            }
        }
        if (!open.empty())
            result.status = XmlStatus::StartTagNotClosed;
        return result;
    }

private:
    static std::string_view trimRight(std::string_view text)
    {
        while (!text.empty() && isSpace(text.back()))
            text.remove_suffix(1);
        return text;
    }

    static XmlParseResult fail(XmlParseResult& result, XmlStatus status)
    {
        result.status = status;
        return std::move(result);
    }

    void addText(std::vector<std::unique_ptr<XmlParsedNode>>& children, std::string_view raw, bool decode)
    {
        if (raw.empty() || (m_ignoreWhite && allWhite(raw)))
            return;
        auto node = std::make_unique<XmlParsedNode>();
        node->element = false;
        node->value = decode ? unescapeXml(raw) : std::string(raw);
        children.push_back(std::move(node));
    }

    // "<name a='1' b="2">" or "<name/>", from m_pos at '<'.
    XmlStatus readStartTag(XmlParsedNode& node, bool& selfClosing)
    {
        std::size_t p = m_pos + 1;
        std::size_t nameStart = p;
        while (p < m_text.size() && !isSpace(m_text[p]) && m_text[p] != '>' && m_text[p] != '/')
            ++p;
        if (p >= m_text.size() || p == nameStart)
            return XmlStatus::MalformedElement;
        node.name = std::string(m_text.substr(nameStart, p - nameStart));
        for (;;) {
            while (p < m_text.size() && isSpace(m_text[p]))
                ++p;
            if (p >= m_text.size())
                return XmlStatus::MalformedElement;
            if (m_text[p] == '>') {
                m_pos = p + 1;
                return XmlStatus::Ok;
            }
            if (m_text[p] == '/') {
                if (p + 1 >= m_text.size() || m_text[p + 1] != '>')
                    return XmlStatus::MalformedElement;
                selfClosing = true;
                m_pos = p + 2;
                return XmlStatus::Ok;
            }
            std::size_t attrStart = p;
            while (p < m_text.size() && !isSpace(m_text[p]) && m_text[p] != '=' && m_text[p] != '>' && m_text[p] != '/')
                ++p;
            std::string_view attrName = m_text.substr(attrStart, p - attrStart);
            while (p < m_text.size() && isSpace(m_text[p]))
                ++p;
            if (attrName.empty() || p >= m_text.size() || m_text[p] != '=')
                return XmlStatus::MalformedElement;
            ++p;
            while (p < m_text.size() && isSpace(m_text[p]))
                ++p;
            if (p >= m_text.size() || (m_text[p] != '"' && m_text[p] != '\''))
                return XmlStatus::MalformedElement;
            char quote = m_text[p];
            std::size_t end = m_text.find(quote, p + 1);
            if (end == std::string_view::npos)
                return XmlStatus::AttributeNotTerminated;
            std::string value = unescapeXml(m_text.substr(p + 1, end - p - 1));
            // A repeated attribute keeps its first value.
            bool seen = false;
            for (const auto& [name, existing] : node.attributes)
                seen = seen || name == attrName;
            if (!seen)
                node.attributes.emplace_back(std::string(attrName), std::move(value));
            p = end + 1;
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_ignoreWhite;
    std::size_t m_maxDepth;
};

} // namespace

XmlParseResult parseXml(std::string_view text, bool ignoreWhite, std::size_t maxDepth)
{
    return Reader(text, ignoreWhite, maxDepth).run();
}

std::string escapeXml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string unescapeXml(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> kNamed[]
        = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        std::size_t semi = text.find(';', i + 1);
        if (semi == std::string_view::npos || semi - i > 10) {
            out += text[i++];
            continue;
        }
        std::string_view entity = text.substr(i + 1, semi - i - 1);
        bool decoded = false;
        for (const auto& [name, c] : kNamed) {
            if (entity == name) {
                out += c;
                decoded = true;
                break;
            }
        }
        if (!decoded && entity.size() > 1 && entity[0] == '#') {
            bool hex = entity[1] == 'x' || entity[1] == 'X';
            std::string_view digits = entity.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size() && code > 0
                && code <= 0x10FFFF) {
                appendCodePoint(out, char32_t(code));
                decoded = true;
            }
        }
        if (decoded) {
            i = semi + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

} // namespace velumo::engine::avm1
