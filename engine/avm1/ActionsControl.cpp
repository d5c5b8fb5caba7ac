// Control flow that opens a body: DefineFunction, With, Try.
#include "engine/avm1/ActionRunner.h"

namespace velumo::engine::avm1 {

using Flow = ActionRunner::Flow;

namespace {

std::size_t indexOrEnd(const Program& program, std::int64_t offset)
{
    auto index = program.indexAt(offset);
    return index ? *index : program.actions.size();
}

} // namespace

Flow ActionRunner::opDefineFunction(const Action& action)
{
    const auto& args = std::get<FunctionArgs>(action.payload);
    const Program& program = *m_act.program;
    std::size_t begin = m_act.pc + 1;
    std::size_t end = indexOrEnd(program, std::int64_t(action.next) + args.codeSize);
    end = std::max(end, begin);

    // SWF 5 functions see the timeline and the globals only, not the locals around them.
    Scope* scope = m_act.scope;
    if (m_act.version < 6 && m_act.isFunction) {
        Scope* global = scope;
        while (global && global->parent())
            global = global->parent();
        scope = m_act.targetObject ? m_vm.m_heap.make<Scope>(m_act.targetObject, global) : global;
    }
    auto* function = m_vm.m_heap.make<FunctionObject>(
        m_vm.m_functionProto, m_act.program, begin, end, &args, scope, m_act.constants, m_act.targetObject);
    Value functionValue = Value::object(function);
    m_vm.pinValue(functionValue);
    Object* prototype = m_vm.newObject();
    prototype->putOwn(m_vm.m_names.constructor, m_vm.m_names.constructor, functionValue, DontEnum);
    function->putOwn(m_vm.m_names.prototype, m_vm.m_names.prototype, Value::object(prototype), DontEnum | DontDelete);

    m_act.pc = end;
    if (args.name.empty()) {
        push(functionValue);
        return Flow::Jumped;
    }
    const StringCell* name = m_vm.m_heap.intern(args.name);
    if (m_act.isFunction)
        m_act.locals->putOwn(m_vm.m_heap.keyOf(name), name, functionValue);
    else if (m_act.targetObject)
        m_vm.setMember(Value::object(m_act.targetObject), name, functionValue);
    return Flow::Jumped;
}

Flow ActionRunner::opWith(const Action& action)
{
    Value object = pop();
    const Program& program = *m_act.program;
    std::size_t begin = m_act.pc + 1;
    std::size_t end = indexOrEnd(program, std::int64_t(action.next) + std::get<SizeArg>(action.payload).size);
    Object* scopeObject = m_vm.toObject(object);
    if (end <= begin)
        return Flow::Next;
    // with (undefined) and with (null) skip their body.
    if (!scopeObject) {
        m_act.pc = end;
        return Flow::Jumped;
    }
    Block block;
    block.kind = Block::Kind::With;
    block.begin = begin;
    block.end = end;
    block.savedScope = m_act.scope;
    m_act.blocks.push_back(block);
    m_act.scope = m_vm.m_heap.make<Scope>(scopeObject, m_act.scope, true);
    return Flow::Next;
}

Flow ActionRunner::opTry(const Action& action)
{
    const auto& args = std::get<TryArgs>(action.payload);
    const Program& program = *m_act.program;
    std::int64_t at = action.next;
    Block block;
    block.kind = Block::Kind::Try;
    block.tryArgs = &args;
    block.begin = m_act.pc + 1;
    block.stackHeight = m_vm.m_stack.size();
    block.catchBegin = indexOrEnd(program, at + args.trySize);
    block.finallyBegin = indexOrEnd(program, at + args.trySize + args.catchSize);
    block.end = indexOrEnd(program, at + args.trySize + args.catchSize + args.finallySize);
    block.catchBegin = std::max(block.catchBegin, block.begin);
    block.finallyBegin = std::max(block.finallyBegin, block.catchBegin);
    block.end = std::max(block.end, block.finallyBegin);
    m_act.blocks.push_back(block);
    return Flow::Next;
}

} // namespace velumo::engine::avm1
