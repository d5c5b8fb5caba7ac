// Interpreter: target paths ("/a/b", "_root.a.b", "a:b", "../c") and the objects they name.
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/Interpreter.h"

#include <charconv>

namespace velumo::engine::avm1 {

namespace {

bool sameName(std::string_view a, std::string_view b, bool caseSensitive)
{
    if (caseSensitive)
        return a == b;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

ScriptTimeline* rootOf(ScriptTimeline* at)
{
    while (at && at->parent())
        at = at->parent();
    return at;
}

} // namespace

std::optional<int> Interpreter::levelNumber(std::string_view name, bool caseSensitive)
{
    if (name.size() <= 6 || !sameName(name.substr(0, 6), "_level", caseSensitive))
        return std::nullopt;
    int level = 0;
    auto digits = name.substr(6);
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || level < 0)
        return std::nullopt;
    return level;
}

Object* Interpreter::liveObject(Object* object)
{
    if (!object || object->kind() != ObjectKind::Clip)
        return object;
    auto* clip = static_cast<ClipObject*>(object);
    ScriptTimeline* timeline = clip->timeline();
    if (timeline && timeline->reachable())
        return clip;
    if (clip->path().empty())
        return nullptr;
    Object* now = walkPath(clip->path(), nullptr, PathKind::Target);
    return now == clip ? nullptr : now;
}

// SWF 4 paths are slash paths: "/a/b", "a/../c", a first step "_level1" or "_flash1" (what
// follows its number up to the next slash is ignored). Dots and colons are parts of names, and
// there is no _root, _parent or this.
Object* Interpreter::walkSwf4Path(std::string_view path, ScriptTimeline* base)
{
    if (!base || !base->reachable())
        base = m_host.level(0);
    ScriptTimeline* at = base;
    std::size_t i = 0;
    if (path[0] == '/') {
        at = rootOf(base);
        i = 1;
    }
    bool first = i == 0;
    while (at && i < path.size()) {
        std::size_t end = path.find('/', i);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view name = path.substr(i, end - i);
        i = end < path.size() ? end + 1 : end;
        if (name.empty())
            return nullptr;
        const bool caseSensitive = m_heap.caseSensitive();
        if (first
            && (sameName(name.substr(0, std::min<std::size_t>(6, name.size())), "_level", caseSensitive)
                || sameName(name.substr(0, std::min<std::size_t>(6, name.size())), "_flash", caseSensitive))) {
            std::string_view digits = name.substr(6);
            int level = 0;
            auto result = std::from_chars(digits.data(), digits.data() + digits.size(), level);
            if (result.ec != std::errc() || level < 0)
                return nullptr;
            at = m_host.level(level);
        } else if (name == "..") {
            at = at->parent();
        } else {
            at = at->child(name, caseSensitive);
        }
        first = false;
    }
    return at ? clipObject(*at) : nullptr;
}

ScriptTimeline* Interpreter::resolveTarget(std::string_view path, ScriptTimeline* base)
{
    if (path.empty())
        return base;
    Object* object = walkPath(path, base, PathKind::Target);
    return object ? static_cast<ClipObject*>(object)->timeline() : nullptr;
}

// One walk for every path form. Steps are separated by '/', ':' or '.', but once a '/' was seen
// a '.' belongs to the name ("/a/b.c" looks for a clip named "b.c"). A leading '/' is the root,
// ".." before a separator or the end is the parent, runs of ':' before a name are skipped (not at
// the very end), and an empty step ("a//b", "a..b") names nothing. A named shape or static
// text has no object of its own: it names the clip that holds it.
Object* Interpreter::walkPath(std::string_view path, ScriptTimeline* base, PathKind kind, const ScopeLookup& lookup)
{
    const bool swf4 = m_version < 5;
    if (path.empty())
        return swf4 || !base ? nullptr : clipObject(*base);
    if (swf4)
        return walkSwf4Path(path, base);
    // Paths from a clip that left the stage (or from no target) start at the root.
    if (!base || !base->reachable())
        base = m_host.level(0);
    const bool caseSensitive = m_heap.caseSensitive();
    const bool variables = kind == PathKind::Variable;
    Object* at = base ? clipObject(*base) : nullptr;
    auto timelineOf = [](Object* object) -> ScriptTimeline* {
        if (!object || object->kind() != ObjectKind::Clip)
            return nullptr;
        ScriptTimeline* timeline = static_cast<ClipObject*>(object)->timeline();
        return timeline && timeline->reachable() ? timeline : nullptr;
    };
    std::size_t i = 0;
    bool slashSeen = false;
    bool first = true;
    if (path[0] == '/') {
        ScriptTimeline* root = rootOf(base);
        if (!root)
            root = m_host.level(0);
        at = root ? clipObject(*root) : nullptr;
        i = 1;
        slashSeen = true;
        first = false;
    }
    const std::size_t n = path.size();
    auto isSeparator = [&](char c) { return c == '/' || c == ':' || (c == '.' && !slashSeen); };
    while (i < n) {
        while (i < n && path[i] == ':')
            ++i;
        if (i == n)
            return nullptr;
        ScriptTimeline* timeline = timelineOf(at);
        if (path.compare(i, 2, "..") == 0 && (i + 2 == n || path[i + 2] == '/' || path[i + 2] == ':')) {
            ScriptTimeline* parent = timeline ? timeline->parent() : nullptr;
            if (!parent)
                return nullptr;
            at = clipObject(*parent);
            i += 2;
        } else {
            std::size_t end = i;
            while (end < n && !isSeparator(path[end]))
                ++end;
            std::string_view name = path.substr(i, end - i);
            i = end;
            if (name.empty())
                return nullptr;
            Object* next = nullptr;
            if (sameName(name, "_root", caseSensitive)) {
                ScriptTimeline* root = rootOf(timeline ? timeline : base);
                if (!root)
                    root = m_host.level(0);
                next = root ? clipObject(*root) : nullptr;
            } else if (auto level = levelNumber(name, caseSensitive)) {
                ScriptTimeline* levelRoot = m_host.level(*level);
                next = levelRoot ? clipObject(*levelRoot) : nullptr;
            } else if (variables && !first && sameName(name, "this", caseSensitive)) {
                next = at;
            } else if (timeline && sameName(name, "_parent", caseSensitive)) {
                ScriptTimeline* parent = timeline->parent();
                next = parent ? clipObject(*parent) : nullptr;
            } else if (ScriptTimeline* child = timeline ? timeline->child(name, caseSensitive) : nullptr) {
                next = clipObject(*child);
            } else if (timeline && timeline->hasPlainChild(name, caseSensitive)) {
                next = at;
            } else {
                // A variable holding an object: a variable path's first name is looked up
                // through the scope chain, later ones as members.
                const StringCell* key = m_heap.intern(name);
                Value held;
                if (first && variables && lookup)
                    held = lookup(key);
                else if (at)
                    held = getMember(Value::object(at), key);
                if (held.isObject() && (variables || timelineOf(held.asObject())))
                    next = held.asObject();
            }
            if (!next)
                return nullptr;
            at = next;
        }
        first = false;
        if (i < n) {
            if (path[i] == '/')
                slashSeen = true;
            ++i;
        }
    }
    if (!variables && !timelineOf(at))
        return nullptr;
    return at;
}

} // namespace velumo::engine::avm1
