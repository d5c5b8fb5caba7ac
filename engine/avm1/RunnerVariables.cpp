#include "engine/avm1/ActionRunner.h"
#include "engine/avm1/ClipObject.h"

#include <charconv>

namespace velumo::engine::avm1 {

namespace {

// "_level3"; from SWF 7 on the name is case-sensitive like other variables.
bool isLevelName(std::string_view name, int& level, bool caseSensitive)
{
    if (name.size() <= 6)
        return false;
    for (std::size_t i = 0; i < 6; ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        if ((caseSensitive ? c : std::tolower(c)) != "_level"[i])
            return false;
    }
    auto digits = name.substr(6);
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
}

} // namespace

bool ActionRunner::findInScope(const StringCell* key, Value& out)
{
    for (Scope* scope = m_act.scope; scope; scope = scope->parent()) {
        Object* object = scope->object();
        // SWF 4 code has no globals: NaN, Infinity and the classes read as undefined there.
        if (!object || (object == m_vm.m_global && m_act.version < 5))
            continue;
        // The common case first: a plain own variable.
        if (const Property* own = m_vm.findVisible(object, key); own && !own->isVirtual()) {
            out = own->value;
            return true;
        }
        if (m_vm.hasProperty(object, key)) {
            out = m_vm.getMember(Value::object(object), key);
            return true;
        }
    }
    return false;
}

Value ActionRunner::getVariable(const StringCell* name)
{
    std::string_view text = name->view();
    if (name->mayBePath() && text != "..") {
        Object* object = nullptr;
        std::string_view variable;
        if (splitPath(text, object, variable)) {
            if (variable.empty())
                return Value::object(object);
            return m_vm.getMember(Value::object(object), m_vm.m_heap.intern(variable));
        }
        if (text.find_first_of(":/") != std::string_view::npos)
            return Value();
    }
    const Names& names = m_vm.m_names;
    const StringCell* key = m_vm.m_heap.keyOf(name);
    Value value;
    if (findInScope(key, value))
        return value;
    // `this` not held by a function's locals (it is in a register, or suppressed): the function's
    // timeline from SWF 6 on, undefined in SWF 5.
    if (key == names.thisName) {
        if (!m_act.isFunction)
            return m_act.thisValue;
        return m_act.targetObject && m_act.version >= 6 ? Value::object(m_act.targetObject) : Value();
    }
    if (key == names.root) {
        ScriptTimeline* root = m_act.target;
        while (root && root->parent())
            root = root->parent();
        if (!root)
            root = m_vm.m_host.level(0);
        return root ? Value::object(m_vm.clipObject(*root)) : Value();
    }
    if (key == names.parent) {
        ScriptTimeline* parent = m_act.target ? m_act.target->parent() : nullptr;
        return parent ? Value::object(m_vm.clipObject(*parent)) : Value();
    }
    if (key == names.global && m_act.version >= 6)
        return Value::object(m_vm.m_global);
    int level = 0;
    if (isLevelName(text, level, m_act.version >= 7)) {
        ScriptTimeline* timeline = m_vm.m_host.level(level);
        return timeline ? Value::object(m_vm.clipObject(*timeline)) : Value();
    }
    return Value();
}

void ActionRunner::setVariable(const StringCell* name, Value value)
{
    std::string_view text = name->view();
    if (name->mayBePath()) {
        Object* object = nullptr;
        std::string_view variable;
        if (splitPath(text, object, variable)) {
            if (!variable.empty())
                m_vm.setMember(Value::object(object), m_vm.m_heap.intern(variable), value);
            return;
        }
        if (text.find_first_of(":/") != std::string_view::npos)
            return;
    }
    const StringCell* key = m_vm.m_heap.keyOf(name);
    Object* fallback = nullptr;
    for (Scope* scope = m_act.scope; scope; scope = scope->parent()) {
        Object* object = scope->object();
        if (!object)
            continue;
        if (scope->parent())
            fallback = object;
        if (m_vm.hasProperty(object, key)) {
            m_vm.setMember(Value::object(object), name, value);
            return;
        }
    }
    // A name no scope has becomes a variable of the timeline the code runs in.
    Object* target = fallback ? fallback : m_act.targetObject;
    if (target)
        m_vm.setMember(Value::object(target), name, value);
}

Object* ActionRunner::resolvePathObject(std::string_view path)
{
    if (path.empty())
        return m_act.targetObject;
    if (ScriptTimeline* timeline = m_vm.resolveTarget(path, m_act.target))
        return m_vm.clipObject(*timeline);
    if (path.find('/') != std::string_view::npos)
        return nullptr;
    // "a.b.c" through variables and members.
    std::size_t dot = path.find('.');
    Value at = getVariable(m_vm.m_heap.intern(path.substr(0, dot)));
    while (dot != std::string_view::npos && at.isObject()) {
        std::size_t next = path.find('.', dot + 1);
        std::string_view segment = path.substr(dot + 1, next == std::string_view::npos ? next : next - dot - 1);
        at = m_vm.getMember(at, m_vm.m_heap.intern(segment));
        dot = next;
    }
    return at.isObject() ? at.asObject() : nullptr;
}

bool ActionRunner::splitPath(std::string_view text, Object*& object, std::string_view& variable)
{
    std::size_t colon = text.rfind(':');
    std::string_view path;
    if (colon != std::string_view::npos) {
        path = text.substr(0, colon);
        variable = text.substr(colon + 1);
    } else {
        std::size_t cut = text.find_last_of("/.");
        if (cut == std::string_view::npos)
            return false;
        // "../x" and "/x": the part after the last separator names the variable.
        if (cut > 0 && text[cut] == '.' && text[cut - 1] == '.') {
            path = text.substr(0, cut + 1);
            variable = text.substr(cut + 1);
        } else {
            path = text.substr(0, cut);
            variable = text.substr(cut + 1);
            if (path.empty() && text[cut] == '/')
                path = "/";
        }
    }
    object = resolvePathObject(path);
    return object != nullptr;
}

void ActionRunner::setTarget(ScriptTimeline* timeline)
{
    m_act.target = timeline;
    m_act.targetObject = timeline ? m_vm.clipObject(*timeline) : nullptr;
    // The scope chain follows the target at timeline level: variables are the target's.
    Scope* global = m_act.scope;
    while (global && global->parent())
        global = global->parent();
    if (!m_act.isFunction) {
        Object* base = m_act.targetObject ? m_act.targetObject
                                          : (m_act.baseTarget ? m_vm.clipObject(*m_act.baseTarget) : nullptr);
        m_act.scope = m_vm.m_heap.make<Scope>(base, global);
        m_act.locals = base;
    }
}

Object* ActionRunner::functionTarget()
{
    return m_act.targetObject;
}

} // namespace velumo::engine::avm1
