// Interpreter: the host's GetVariable and SetVariable, read with the scripts' own path rules.
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

// A path is read as a frame script of level 0 reads it: "a" is the root's variable (or child
// clip), "a.b:c" the variable after the last ':' or '.' on what the part before it names,
// "/a/b" a clip; names follow the movie's case rules.
Value Interpreter::hostVariable(std::string_view path, bool& found)
{
    found = false;
    ScriptTimeline* root = m_host.level(0);
    if (!root || path.empty())
        return Value();
    Object* rootClip = clipObject(*root);
    auto rootVariable = [&](const StringCell* name) {
        if (!hasProperty(rootClip, m_heap.keyOf(name))) {
            Value special = getMember(Value::object(rootClip), name);
            found = !special.isUndefined();
            return special;
        }
        found = true;
        return getMember(Value::object(rootClip), name);
    };
    const std::size_t cut = path.find_last_of(":.");
    if (cut == std::string_view::npos) {
        if (path.find('/') != std::string_view::npos) {
            if (Object* clip = walkPath(path, root, PathKind::Target)) {
                found = true;
                return Value::object(clip);
            }
            return rootVariable(m_heap.intern(path));
        }
        Value value = rootVariable(m_heap.intern(path));
        if (found)
            return value;
        // "_level0", "this"
        if (Object* object = walkPath(path, root, PathKind::Variable, rootVariable)) {
            found = true;
            return Value::object(object);
        }
        return Value();
    }
    std::string_view name = path.substr(cut + 1);
    Object* holder = walkPath(path.substr(0, cut), root, PathKind::Variable,
        [&](const StringCell* first) { return getMember(Value::object(rootClip), first); });
    if (!holder || name.empty())
        return Value();
    Value value = getMember(Value::object(holder), m_heap.intern(name));
    found = !value.isUndefined() || hasProperty(holder, m_heap.keyOf(m_heap.intern(name)));
    return value;
}

std::optional<std::string> Interpreter::hostGetVariable(std::string_view path)
{
    bool found = false;
    Value value = hostVariable(path, found);
    if (!found)
        return std::nullopt;
    std::string text = toStdString(value);
    m_throwing = false;
    m_thrown = Value();
    safePoint();
    return text;
}

bool Interpreter::hostSetVariable(std::string_view path, std::string_view text)
{
    ScriptTimeline* root = m_host.level(0);
    if (!root || path.empty())
        return false;
    Object* rootClip = clipObject(*root);
    Value value = newString(std::string(text));
    const std::size_t cut = path.find_last_of(":.");
    if (cut == std::string_view::npos) {
        // Only slashes, or none: a variable of the root by that name.
        setMember(Value::object(rootClip), m_heap.intern(path), value);
    } else {
        std::string_view name = path.substr(cut + 1);
        Object* holder = walkPath(path.substr(0, cut), root, PathKind::Variable,
            [&](const StringCell* first) { return getMember(Value::object(rootClip), first); });
        if (!holder || name.empty())
            return false;
        setMember(Value::object(holder), m_heap.intern(name), value);
    }
    m_throwing = false;
    m_thrown = Value();
    safePoint();
    return true;
}

} // namespace velumo::engine::avm1
