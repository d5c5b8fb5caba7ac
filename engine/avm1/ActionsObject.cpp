// SWF 5 and later: typed operators, registers, members, objects, calls and classes.
#include "engine/avm1/ActionRunner.h"
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/SuperObject.h"

#include <cmath>

namespace velumo::engine::avm1 {

using Flow = ActionRunner::Flow;

namespace {

bool isFunction(Value value)
{
    return value.isObject() && value.asObject()->kind() == ObjectKind::Function;
}

// The object of the chain from `object` that holds `name` itself.
Object* holderOf(Object* object, const StringCell* name)
{
    const StringCell* key = name;
    int depth = 0;
    for (Object* o = object; o && depth < 256; o = o->proto(), ++depth) {
        if (o->findOwn(key))
            return o;
    }
    return nullptr;
}

} // namespace

Flow ActionRunner::opAdd2()
{
    Value b = pop();
    Value a = pop();
    push(m_vm.add(a, b));
    return Flow::Next;
}

Flow ActionRunner::opLess2()
{
    Value b = pop();
    Value a = pop();
    push(m_vm.lessThan(a, b));
    return Flow::Next;
}

Flow ActionRunner::opGreater()
{
    Value b = pop();
    Value a = pop();
    push(m_vm.lessThan(b, a));
    return Flow::Next;
}

Flow ActionRunner::opEquals2()
{
    Value b = pop();
    Value a = pop();
    push(Value::boolean(m_vm.looseEquals(a, b)));
    return Flow::Next;
}

Flow ActionRunner::opStrictEquals()
{
    Value b = pop();
    Value a = pop();
    push(Value::boolean(m_vm.strictEquals(a, b)));
    return Flow::Next;
}

Flow ActionRunner::opModulo()
{
    Value bv = pop();
    Value av = pop();
    double a = m_vm.toNumber(av);
    double b = m_vm.toNumber(bv);
    push(Value::number(std::fmod(a, b)));
    return Flow::Next;
}

Flow ActionRunner::opBitwise(ActionCode code)
{
    Value bv = pop();
    Value av = pop();
    std::int32_t a = m_vm.toInt32(av);
    std::int32_t b = m_vm.toInt32(bv);
    std::uint32_t shift = std::uint32_t(b) & 31;
    double result = 0;
    switch (code) {
    case ActionCode::BitAnd:
        result = a & b;
        break;
    case ActionCode::BitOr:
        result = a | b;
        break;
    case ActionCode::BitXor:
        result = a ^ b;
        break;
    case ActionCode::BitLShift:
        result = std::int32_t(std::uint32_t(a) << shift);
        break;
    case ActionCode::BitRShift:
        result = a >> shift;
        break;
    default:
        result = std::uint32_t(a) >> shift;
        break;
    }
    push(Value::number(result));
    return Flow::Next;
}

Flow ActionRunner::opIncrement(double delta)
{
    push(Value::number(popNumber() + delta));
    return Flow::Next;
}

Flow ActionRunner::opToNumber()
{
    push(Value::number(popNumber()));
    return Flow::Next;
}

Flow ActionRunner::opToString()
{
    push(Value::string(popString()));
    return Flow::Next;
}

Flow ActionRunner::opTypeOf()
{
    push(m_vm.str(m_vm.typeOf(pop())));
    return Flow::Next;
}

Flow ActionRunner::opPushDuplicate()
{
    auto& stack = m_vm.m_stack;
    push(stack.size() > m_act.stackBase ? stack.back() : Value());
    return Flow::Next;
}

Flow ActionRunner::opStackSwap()
{
    Value a = pop();
    Value b = pop();
    push(a);
    push(b);
    return Flow::Next;
}

Flow ActionRunner::opStoreRegister(const Action& action)
{
    std::uint8_t reg = std::get<RegisterArg>(action.payload).reg;
    auto& stack = m_vm.m_stack;
    Value value = stack.size() > m_act.stackBase ? stack.back() : Value();
    writeRegister(reg, value);
    return Flow::Next;
}

Flow ActionRunner::opConstantPool(const Action& action)
{
    const auto& indices = std::get<ConstantPoolArgs>(action.payload).strings;
    auto pool = std::make_shared<std::vector<const StringCell*>>();
    pool->reserve(indices.size());
    for (std::uint32_t index : indices)
        pool->push_back(programString(index));
    m_act.constants = std::move(pool);
    return Flow::Next;
}

Flow ActionRunner::opDefineLocal()
{
    Value value = pop();
    const StringCell* name = popString();
    if (m_act.isFunction) {
        m_act.locals->putOwn(m_vm.m_heap.keyOf(name), name, value);
        return Flow::Next;
    }
    if (m_act.targetObject)
        m_vm.setMember(Value::object(m_act.targetObject), name, value);
    return Flow::Next;
}

Flow ActionRunner::opDefineLocal2()
{
    const StringCell* name = popString();
    Object* locals = m_act.isFunction ? m_act.locals : m_act.targetObject;
    if (locals && !locals->findOwn(m_vm.m_heap.keyOf(name)))
        locals->putOwn(m_vm.m_heap.keyOf(name), name, Value());
    return Flow::Next;
}

Flow ActionRunner::opDelete()
{
    const StringCell* name = popString();
    Value object = pop();
    bool deleted = object.isObject() && m_vm.deleteMember(object.asObject(), name);
    push(Value::boolean(deleted));
    return Flow::Next;
}

Flow ActionRunner::opDelete2()
{
    const StringCell* name = popString();
    // "/clip:v": the variable of the clip the path names.
    std::string_view text = name->view();
    if (name->mayBePath() && text.find('/') != std::string_view::npos) {
        Object* object = nullptr;
        std::string_view variable;
        if (splitPath(text, object, variable)) {
            bool deleted = !variable.empty() && m_vm.deleteMember(object, m_vm.m_heap.intern(variable));
            push(Value::boolean(deleted));
            return Flow::Next;
        }
    }
    // "o.c:e", "o:c.f": dots and colons alike lead to the object whose member goes.
    if (name->mayBePath()) {
        std::size_t cut = text.find_last_of(".:");
        if (cut != std::string_view::npos && cut > 0) {
            std::string_view path = text.substr(0, cut);
            std::size_t at = path.find_first_of(".:");
            Value holder = getVariable(m_vm.m_heap.intern(path.substr(0, at)));
            while (at != std::string_view::npos && holder.isObject()) {
                std::size_t next = path.find_first_of(".:", at + 1);
                holder = m_vm.getMember(holder,
                    m_vm.m_heap.intern(path.substr(at + 1, next == std::string_view::npos ? next : next - at - 1)));
                at = next;
            }
            if (holder.isObject()) {
                push(Value::boolean(m_vm.deleteMember(holder.asObject(), m_vm.m_heap.intern(text.substr(cut + 1)))));
                return Flow::Next;
            }
            // The debugger's note when the path ends at a string, number or boolean.
            if (!holder.isNullish() && at == std::string_view::npos)
                m_vm.m_host.trace(
                    "Parameters of primitive types are no longer coerced into the required type - Object.");
            push(Value::boolean(false));
            return Flow::Next;
        }
    }
    const StringCell* key = m_vm.m_heap.keyOf(name);
    for (Scope* scope = m_act.scope; scope; scope = scope->parent()) {
        Object* object = scope->object();
        if (object && m_vm.hasProperty(object, key)) {
            push(Value::boolean(m_vm.deleteMember(object, name)));
            return Flow::Next;
        }
    }
    push(Value::boolean(false));
    return Flow::Next;
}

Flow ActionRunner::opGetMember()
{
    Value name = pop();
    Value object = pop();
    Value result = m_vm.getMember(object, m_vm.toString(name));
    if (m_vm.m_throwing)
        return Flow::Throw;
    push(result);
    return Flow::Next;
}

Flow ActionRunner::opSetMember()
{
    Value value = pop();
    Value name = pop();
    Value object = pop();
    m_vm.setMember(object, m_vm.toString(name), value);
    return m_vm.m_throwing ? Flow::Throw : Flow::Next;
}

Flow ActionRunner::opInitArray()
{
    double count = popNumber();
    std::size_t available = m_vm.m_stack.size() - std::min(m_vm.m_stack.size(), m_act.stackBase);
    // A count the stack cannot hold makes nothing and takes nothing.
    if (!(count >= 0) || count > double(available)) {
        push(Value());
        return Flow::Next;
    }
    auto n = std::size_t(count);
    std::vector<Value> elements;
    elements.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        elements.push_back(pop());
    push(Value::object(m_vm.newArray(elements)));
    return Flow::Next;
}

Flow ActionRunner::opInitObject()
{
    double count = popNumber();
    std::size_t available = m_vm.m_stack.size() - std::min(m_vm.m_stack.size(), m_act.stackBase);
    if (!(count >= 0) || count * 2 > double(available)) {
        push(Value());
        return Flow::Next;
    }
    auto n = std::size_t(count);
    Object* object = m_vm.newObject();
    Value objectValue = Value::object(object);
    m_vm.pinValue(objectValue);
    // The pairs are made in the order they come off the stack: the last written first.
    for (std::size_t i = 0; i < n && m_vm.m_stack.size() > m_act.stackBase; ++i) {
        Value value = pop();
        const StringCell* name = popString();
        m_vm.setMember(objectValue, name, value);
    }
    push(objectValue);
    return Flow::Next;
}

std::vector<Value> ActionRunner::popArgs()
{
    double count = popNumber();
    std::size_t available = m_vm.m_stack.size() - std::min(m_vm.m_stack.size(), m_act.stackBase);
    std::size_t n = count > 0 ? std::size_t(std::min(count, double(available))) : 0;
    std::vector<Value> args;
    args.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        args.push_back(pop());
    return args;
}

Flow ActionRunner::opNewObject()
{
    const StringCell* name = popString();
    std::vector<Value> args = popArgs();
    // `new` is a call: it ends a script whose clip is gone, as CallFunction does.
    if (clipGone())
        return Flow::Halt;
    Value constructor = getVariable(name);
    if (!isFunction(constructor)) {
        push(Value());
        return Flow::Next;
    }
    Flow flow = afterCall(m_vm.construct(constructor, args));
    return flow == Flow::Next && clipGone() ? Flow::Halt : flow;
}

Flow ActionRunner::opNewMethod()
{
    Value name = pop();
    Value object = pop();
    std::vector<Value> args = popArgs();
    if (object.isObject() && clipGone())
        return Flow::Halt;
    Value constructor = object;
    if (!name.isUndefined() && !(name.isString() && name.asString()->empty()))
        constructor = m_vm.getMember(object, m_vm.toString(name));
    if (!isFunction(constructor)) {
        push(Value());
        return Flow::Next;
    }
    Flow flow = afterCall(m_vm.construct(constructor, args));
    return flow == Flow::Next && clipGone() ? Flow::Halt : flow;
}

// CallFunction's function and its `this`: a function found on a `with` object is called on
// that object, one a path names ("a.b.f", "a/b:f") on the object holding it; else on the
// timeline the code runs in.
Value ActionRunner::functionNamed(const StringCell* name, Value& thisValue)
{
    std::string_view text = name->view();
    if (name->mayBePath() && text.find_first_of(":.") != std::string_view::npos) {
        Object* holder = nullptr;
        std::string_view variable;
        if (splitPath(text, holder, variable)) {
            thisValue = Value::object(holder);
            return variable.empty() ? Value() : m_vm.getMember(thisValue, m_vm.m_heap.intern(variable));
        }
        return getVariable(name);
    }
    const StringCell* key = m_vm.m_heap.keyOf(name);
    for (Scope* scope = m_act.scope; scope; scope = scope->parent()) {
        if (!scope->isWith())
            break;
        Object* object = scopeObject(scope);
        if (object && m_vm.hasProperty(object, key)) {
            thisValue = Value::object(object);
            return m_vm.getMember(thisValue, key);
        }
    }
    return getVariable(name);
}

Flow ActionRunner::opCallFunction()
{
    const StringCell* name = popString();
    std::vector<Value> args = popArgs();
    // A script whose clip was removed (by itself or by what it called) stops at its next call,
    // and after the call that removed it; a call on undefined does not count.
    if (clipGone())
        return Flow::Halt;
    Value thisValue = m_act.targetObject ? Value::object(m_act.targetObject) : Value();
    Value function = functionNamed(name, thisValue);
    if (function.isObject() && function.asObject()->kind() == ObjectKind::Super)
        return callSuper(static_cast<SuperObject*>(function.asObject()), nullptr, args);
    if (!isFunction(function)) {
        push(Value());
        return Flow::Next;
    }
    Flow flow = afterCall(m_vm.call(function, thisValue, args));
    return flow == Flow::Next && clipGone() ? Flow::Halt : flow;
}

Flow ActionRunner::opCallMethod()
{
    Value name = pop();
    Value object = pop();
    std::vector<Value> args = popArgs();
    bool callsObject = name.isUndefined() || (name.isString() && name.asString()->empty());

    if (object.isObject() && object.asObject()->kind() == ObjectKind::Super)
        return callSuper(
            static_cast<SuperObject*>(object.asObject()), callsObject ? nullptr : m_vm.toString(name), args);

    if (object.isObject() && clipGone())
        return Flow::Halt;
    if (callsObject) {
        if (!isFunction(object)) {
            push(Value());
            return Flow::Next;
        }
        Flow flow = afterCall(m_vm.call(object, Value(), args));
        return flow == Flow::Next && clipGone() ? Flow::Halt : flow;
    }
    // A removed clip's reference calls on the clip now at its path.
    if (object.isObject() && object.asObject()->kind() == ObjectKind::Clip) {
        Object* live = m_vm.liveObject(object.asObject());
        if (!live) {
            push(Value());
            return Flow::Next;
        }
        object = Value::object(live);
    }
    const StringCell* methodName = m_vm.toString(name);
    Value function = m_vm.getMember(object, methodName);
    if (m_vm.m_throwing)
        return Flow::Throw;
    if (!isFunction(function)) {
        push(Value());
        return Flow::Next;
    }
    Object* holder = object.isObject() ? holderOf(object.asObject(), m_vm.m_heap.keyOf(methodName)) : nullptr;
    Value thisValue = object.isObject() ? object : Value::object(m_vm.toObject(object));
    Flow flow
        = afterCall(m_vm.invoke(static_cast<FunctionObject*>(function.asObject()), thisValue, args, holder, false));
    return flow == Flow::Next && clipGone() ? Flow::Halt : flow;
}

// super.method() and super(): looked up above the method's prototype, with the same `this`.
Flow ActionRunner::callSuper(SuperObject* super, const StringCell* method, std::span<const Value> args)
{
    Object* holder = super->holder();
    Value function;
    Object* nextHolder = nullptr;
    if (!method) {
        if (holder)
            function = m_vm.getMember(Value::object(holder), m_vm.m_names.constructorOld);
        nextHolder = holder ? holder->proto() : nullptr;
    } else if (Object* base = super->proto()) {
        function = m_vm.getMember(Value::object(base), method);
        nextHolder = holderOf(base, m_vm.m_heap.keyOf(method));
    }
    if (!isFunction(function)) {
        push(Value());
        return Flow::Next;
    }
    return afterCall(
        m_vm.invoke(static_cast<FunctionObject*>(function.asObject()), super->thisValue(), args, nextHolder, false));
}

Flow ActionRunner::opReturn()
{
    m_act.returnValue = pop();
    return Flow::Return;
}

Flow ActionRunner::opEnumerate(bool objectOnStack)
{
    Value target = pop();
    Value object = objectOnStack ? target : getVariable(m_vm.toString(target));
    push(Value());
    if (!object.isObject())
        return Flow::Next;
    // Pushed in enumeration order, so a for-in loop popping them sees the last first.
    for (const StringCell* name : m_vm.enumerableNames(object.asObject()))
        push(Value::string(name));
    return Flow::Next;
}

Flow ActionRunner::opInstanceOf()
{
    Value constructor = pop();
    Value object = pop();
    push(Value::boolean(constructor.isObject() && m_vm.instanceOf(object, constructor.asObject())));
    return Flow::Next;
}

Flow ActionRunner::opCastOp()
{
    Value object = pop();
    Value constructor = pop();
    bool fits = constructor.isObject() && m_vm.instanceOf(object, constructor.asObject());
    push(fits ? object : Value::null());
    return Flow::Next;
}

Flow ActionRunner::opImplementsOp()
{
    Value constructor = pop();
    std::vector<Value> interfaces = popArgs();
    if (!constructor.isObject())
        return Flow::Next;
    Value prototype = m_vm.getMember(constructor, m_vm.m_names.prototype);
    if (!prototype.isObject())
        return Flow::Next;
    std::vector<Object*> list;
    for (Value value : interfaces) {
        if (value.isObject())
            list.push_back(value.asObject());
    }
    m_vm.setInterfaces(prototype.asObject(), std::move(list));
    return Flow::Next;
}

Flow ActionRunner::opExtends()
{
    Value superclass = pop();
    Value subclass = pop();
    if (!superclass.isObject() || !subclass.isObject())
        return Flow::Next;
    Value superPrototype = m_vm.getMember(superclass, m_vm.m_names.prototype);
    Object* prototype = m_vm.newObject(superPrototype.isObject() ? superPrototype.asObject() : nullptr);
    prototype->putOwn(m_vm.m_names.constructorOld, m_vm.m_names.constructorOld, superclass, DontEnum);
    m_vm.setMember(subclass, m_vm.m_names.prototype, Value::object(prototype));
    return Flow::Next;
}

Flow ActionRunner::opThrow()
{
    m_vm.throwValue(pop());
    return Flow::Throw;
}

} // namespace velumo::engine::avm1
