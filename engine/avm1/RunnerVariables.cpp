#include "engine/avm1/ActionRunner.h"
#include "engine/avm1/ClipObject.h"

namespace velumo::engine::avm1 {

bool ActionRunner::findInScope(const StringCell* key, Value& out)
{
    for (Scope* scope = m_act.scope; scope; scope = scope->parent()) {
        Object* object = scopeObject(scope);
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
    // SWF 4 scripts know no clip values: a name or path that leads to a clip reads as undefined.
    if (m_act.version < 5) {
        Value value = lookupVariable(name);
        return value.isObject() && value.asObject()->kind() == ObjectKind::Clip ? Value() : value;
    }
    return lookupVariable(name);
}

Value ActionRunner::lookupVariable(const StringCell* name)
{
    std::string_view text = name->view();
    if (name->mayBePath() && text != "..") {
        Value found;
        if (pathVariable(text, found))
            return found;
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
    // "_level3"; from SWF 7 on the name is case-sensitive like other variables.
    if (auto level = Interpreter::levelNumber(text, m_act.version >= 7)) {
        ScriptTimeline* timeline = m_vm.m_host.level(*level);
        return timeline ? Value::object(m_vm.clipObject(*timeline)) : Value();
    }
    return Value();
}

void ActionRunner::setVariable(const StringCell* name, Value value)
{
    std::string_view text = name->view();
    // "a.b:c" sets c of what a.b names; a name with only slashes is a plain variable's.
    if (name->mayBePath() && text.find_first_of(":.") != std::string_view::npos) {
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
        Object* object = scopeObject(scope);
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
    Object* target = fallback ? fallback : m_vm.liveObject(m_act.targetObject);
    if (target)
        m_vm.setMember(Value::object(target), name, value);
}

// A removed clip in the scope chain stands for the clip now at its path, or for the root.
Object* ActionRunner::scopeObject(Scope* scope)
{
    Object* object = scope->object();
    if (!object || object->kind() != ObjectKind::Clip)
        return object;
    if (Object* live = m_vm.liveObject(object))
        return live;
    ScriptTimeline* root = m_vm.m_host.level(0);
    return root ? m_vm.clipObject(*root) : nullptr;
}

Object* ActionRunner::resolvePathObject(std::string_view path)
{
    return m_vm.walkPath(path, m_act.target, Interpreter::PathKind::Variable,
        [this](const StringCell* first) { return getVariable(first); });
}

// The last ':' or '.' splits the path from the variable's name ("a/b.c", "a.b:c", "/:c").
bool ActionRunner::splitPath(std::string_view text, Object*& object, std::string_view& variable)
{
    // SWF 4 knows only "path:variable".
    std::size_t cut = isSwf4() ? text.rfind(':') : text.find_last_of(":.");
    if (cut == std::string_view::npos)
        return false;
    variable = text.substr(cut + 1);
    object = resolvePathObject(text.substr(0, cut));
    return object != nullptr;
}

// Reads a variable path. A name with ':' or '.' is the variable after the last of them on the
// object the path before it names (undefined when it names none); a name with only slashes
// names a clip ("/a/b", "a/.."). False when the text is to be read as a plain name: a slash
// path that names no clip, or a dotted name whose start names nothing.
bool ActionRunner::pathVariable(std::string_view text, Value& out)
{
    out = Value();
    if (isSwf4() && text.find(':') == std::string_view::npos)
        return false;
    if (text.find_first_of(":.") == std::string_view::npos) {
        Object* clip = m_vm.walkPath(text, m_act.target, Interpreter::PathKind::Target);
        if (!clip)
            return false;
        out = Value::object(clip);
        return true;
    }
    Object* object = nullptr;
    std::string_view variable;
    if (!splitPath(text, object, variable))
        return text.find_first_of(":/") != std::string_view::npos;
    if (!variable.empty())
        out = m_vm.getMember(Value::object(object), m_vm.m_heap.intern(variable));
    return true;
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
