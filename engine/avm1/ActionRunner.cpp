#include "engine/avm1/ActionRunner.h"

#include "engine/avm1/ClipObject.h"
#include "engine/avm1/Utf16.h"

#include <algorithm>
#include <charconv>

namespace velumo::engine::avm1 {

using Flow = ActionRunner::Flow;

ActionRunner::Flow ActionRunner::run()
{
    const auto& actions = m_act.program->actions;
    for (;;) {
        if (m_vm.m_abortRequested)
            return Flow::Abort;
        if (!m_act.blocks.empty()) {
            Flow settled = settleBlocks();
            if (settled == Flow::Return || settled == Flow::Throw || settled == Flow::Abort)
                return settled;
        }
        if (m_act.pc >= m_act.end || m_act.pc >= actions.size())
            return Flow::Next;
        const Action& action = actions[m_act.pc];
        // Memory is checked at every action, the clock only now and then: one action can take
        // many megabytes (a long string joined, a large array made).
        if ((++m_vm.m_actionsRun >= m_vm.m_nextBudgetCheck || m_vm.m_heap.scriptBytes() > m_vm.m_limits.maxHeapBytes)
            && budgetExceeded())
            return Flow::Abort;
        // An action boundary is a safe point: everything live is on the stack, in registers,
        // scopes or the scratch roots.
        if (m_vm.m_heap.wantsCollection())
            m_vm.m_heap.collect();

        std::size_t scratchMark = m_vm.m_scratch.size();
        Flow flow = execute(action);
        // A throw from inside a conversion, getter or built-in the action called.
        if (m_vm.m_throwing && flow != Flow::Abort)
            flow = Flow::Throw;
        if (m_vm.m_scratch.size() > scratchMark)
            m_vm.m_scratch.resize(scratchMark);
        switch (flow) {
        case Flow::Next:
            ++m_act.pc;
            break;
        case Flow::Jumped:
            break;
        case Flow::Return:
            if (handleReturn() == Flow::Return)
                return Flow::Return;
            break;
        case Flow::Throw:
            if (handleThrow() == Flow::Throw)
                return Flow::Throw;
            break;
        case Flow::Abort:
            m_vm.m_abortRequested = true;
            return Flow::Abort;
        case Flow::Halt:
            return Flow::Next;
        }
    }
}

bool ActionRunner::budgetExceeded()
{
    m_vm.m_nextBudgetCheck = m_vm.m_actionsRun + m_vm.m_limits.budgetCheckEvery;
    if (std::chrono::steady_clock::now() > m_vm.m_deadline) {
        m_vm.stopScript("a script ran longer than its time limit and was stopped");
        return true;
    }
    if (m_vm.m_heap.scriptBytes() > m_vm.m_limits.maxHeapBytes && (m_vm.m_heap.collect(), true)
        && m_vm.m_heap.scriptBytes() > m_vm.m_limits.maxHeapBytes) {
        m_vm.stopScript("a script took more memory than its limit and was stopped");
        return true;
    }
    return false;
}

Flow ActionRunner::settleBlocks()
{
    while (!m_act.blocks.empty()) {
        Block& block = m_act.blocks.back();
        std::size_t pc = m_act.pc;
        if (block.kind == Block::Kind::With) {
            if (pc >= block.begin && pc < block.end)
                return Flow::Next;
            m_act.scope = block.savedScope;
            m_act.blocks.pop_back();
            continue;
        }
        switch (block.phase) {
        case Block::Phase::Try:
            if (pc >= block.begin && pc < block.catchBegin)
                return Flow::Next;
            if (pc == block.catchBegin) {
                // The try body ended normally: skip the catch body.
                if (block.tryArgs->hasFinally && block.finallyBegin < block.end) {
                    block.phase = Block::Phase::Finally;
                    m_act.pc = block.finallyBegin;
                    return Flow::Next;
                }
                m_act.pc = block.end;
            }
            m_act.blocks.pop_back();
            continue;
        case Block::Phase::Catch:
            if (pc >= block.catchBegin && pc < block.finallyBegin)
                return Flow::Next;
            if (pc == block.finallyBegin && block.tryArgs->hasFinally && block.finallyBegin < block.end) {
                block.phase = Block::Phase::Finally;
                return Flow::Next;
            }
            m_act.blocks.pop_back();
            continue;
        case Block::Phase::Finally: {
            if (pc >= block.finallyBegin && pc < block.end)
                return Flow::Next;
            Block done = block;
            m_act.blocks.pop_back();
            if (done.pendingThrow) {
                m_vm.throwValue(done.pending);
                if (handleThrow() == Flow::Throw)
                    return Flow::Throw;
                continue;
            }
            if (done.pendingReturn) {
                m_act.returnValue = done.pending;
                if (handleReturn() == Flow::Return)
                    return Flow::Return;
                continue;
            }
            continue;
        }
        }
    }
    return Flow::Next;
}

Flow ActionRunner::handleThrow()
{
    while (!m_act.blocks.empty()) {
        Block& block = m_act.blocks.back();
        if (block.kind == Block::Kind::With) {
            m_act.scope = block.savedScope;
            m_act.blocks.pop_back();
            continue;
        }
        if (block.phase == Block::Phase::Try && block.tryArgs->hasCatch) {
            Value thrown = m_vm.m_thrown;
            m_vm.m_throwing = false;
            m_vm.m_thrown = Value();
            block.phase = Block::Phase::Catch;
            // What the try body left on the stack is gone; what was there before stays.
            if (m_vm.m_stack.size() > block.stackHeight)
                m_vm.m_stack.resize(std::max(block.stackHeight, m_act.stackBase));
            if (block.tryArgs->catchInRegister) {
                writeRegister(block.tryArgs->catchRegister, thrown);
            } else {
                const StringCell* name = m_vm.m_heap.intern(block.tryArgs->catchName);
                m_act.locals->putOwn(m_vm.m_heap.keyOf(name), name, thrown);
            }
            m_act.pc = block.catchBegin;
            return Flow::Jumped;
        }
        if (block.phase != Block::Phase::Finally && block.tryArgs->hasFinally) {
            block.phase = Block::Phase::Finally;
            block.pendingThrow = true;
            block.pending = m_vm.m_thrown;
            m_vm.m_throwing = false;
            m_vm.m_thrown = Value();
            m_act.pc = block.finallyBegin;
            return Flow::Jumped;
        }
        m_act.blocks.pop_back();
    }
    return Flow::Throw;
}

Flow ActionRunner::handleReturn()
{
    while (!m_act.blocks.empty()) {
        Block& block = m_act.blocks.back();
        if (block.kind == Block::Kind::Try && block.phase != Block::Phase::Finally && block.tryArgs->hasFinally) {
            block.phase = Block::Phase::Finally;
            block.pendingReturn = true;
            block.pending = m_act.returnValue;
            m_act.pc = block.finallyBegin;
            return Flow::Jumped;
        }
        if (block.kind == Block::Kind::With)
            m_act.scope = block.savedScope;
        m_act.blocks.pop_back();
    }
    return Flow::Return;
}

Value ActionRunner::pop()
{
    auto& stack = m_vm.m_stack;
    if (stack.size() <= m_act.stackBase)
        return Value();
    Value value = stack.back();
    stack.pop_back();
    // Popped values stay roots until the action ends (it may call into scripts).
    if (value.isObject() || (value.isString() && !value.asString()->pinned()))
        m_vm.m_scratch.push_back(value);
    return value;
}

void ActionRunner::push(Value value)
{
    if (m_vm.m_stack.size() >= m_vm.m_limits.maxStack) {
        m_vm.stopScript("a script pushed more values than its stack holds and was stopped");
        return;
    }
    m_vm.m_stack.push_back(value.isHole() ? Value() : value);
}

Flow ActionRunner::jumpTo(const Action& action, std::int64_t offset)
{
    std::int64_t target = std::int64_t(action.next) + offset;
    auto index = m_act.program->indexAt(target);
    // A branch into the middle of a record ends the list, as nothing valid starts there.
    m_act.pc = index ? *index : m_act.program->actions.size();
    return Flow::Jumped;
}

const StringCell* ActionRunner::programString(std::uint32_t index)
{
    const Program& program = *m_act.program;
    if (index >= program.cells.size())
        return m_vm.m_names.empty;
    StringCell*& cell = program.cells[index];
    if (!cell)
        cell = m_vm.m_heap.pinned(joinSurrogatePairs(program.strings[index]));
    return cell;
}

const StringCell* ActionRunner::constant(std::uint32_t index)
{
    if (!m_act.constants || index >= m_act.constants->size())
        return nullptr;
    return (*m_act.constants)[index];
}

Value* ActionRunner::registerSlot(std::size_t index)
{
    // A register past a function's own count is the caller's, down to the timeline's four.
    for (auto it = m_vm.m_activations.rbegin(); it != m_vm.m_activations.rend(); ++it) {
        if (index < (*it)->registers.size())
            return &(*it)->registers[index];
    }
    return nullptr;
}

Value ActionRunner::readRegister(std::size_t index)
{
    Value* slot = registerSlot(index);
    return slot ? *slot : Value();
}

void ActionRunner::writeRegister(std::size_t index, Value value)
{
    if (Value* slot = registerSlot(index))
        *slot = value;
}

Flow ActionRunner::afterCall(Value result)
{
    if (m_vm.m_abortRequested)
        return Flow::Abort;
    if (m_vm.m_throwing)
        return Flow::Throw;
    push(result);
    return Flow::Next;
}

Flow ActionRunner::execute(const Action& action)
{
    using C = ActionCode;
    switch (action.code) {
    // SWF 3
    case C::GotoFrame:
        return opGotoFrame(action);
    case C::GetUrl:
        return opGetUrl(action);
    case C::NextFrame:
        return opNextFrame();
    case C::PrevFrame:
        return opPrevFrame();
    case C::Play:
        return opPlay();
    case C::Stop:
        return opStop();
    case C::ToggleQuality:
        return opToggleQuality();
    case C::StopSounds:
        return opStopSounds();
    case C::WaitForFrame:
        return opWaitForFrame(action);
    case C::SetTarget:
        return opSetTarget(action);
    case C::GotoLabel:
        return opGotoLabel(action);
    // SWF 4
    case C::Push:
        return opPush(action);
    case C::Pop:
        return opPop();
    case C::Add:
    case C::Subtract:
    case C::Multiply:
    case C::Divide:
        return opArithmetic(action.code);
    case C::Equals:
        return opEquals();
    case C::Less:
        return opLess();
    case C::And:
        return opAnd();
    case C::Or:
        return opOr();
    case C::Not:
        return opNot();
    case C::StringEquals:
        return opStringEquals();
    case C::StringLength:
        return opStringLength(false);
    case C::MBStringLength:
        return opStringLength(true);
    case C::StringAdd:
        return opStringAdd();
    case C::StringExtract:
        return opStringExtract(false);
    case C::MBStringExtract:
        return opStringExtract(true);
    case C::StringLess:
        return opStringLess();
    case C::ToInteger:
        return opToInteger();
    case C::CharToAscii:
        return opCharToAscii(false);
    case C::MBCharToAscii:
        return opCharToAscii(true);
    case C::AsciiToChar:
        return opAsciiToChar(false);
    case C::MBAsciiToChar:
        return opAsciiToChar(true);
    case C::GetVariable:
        return opGetVariable();
    case C::SetVariable:
        return opSetVariable();
    case C::Jump:
        return opJump(action);
    case C::If:
        return opIf(action);
    case C::Call:
        return opCall();
    case C::GotoFrame2:
        return opGotoFrame2(action);
    case C::GetUrl2:
        return opGetUrl2(action);
    case C::WaitForFrame2:
        return opWaitForFrame2(action);
    case C::SetTarget2:
        return opSetTarget2();
    case C::GetProperty:
        return opGetProperty();
    case C::SetProperty:
        return opSetProperty();
    case C::CloneSprite:
        return opCloneSprite();
    case C::RemoveSprite:
        return opRemoveSprite();
    case C::StartDrag:
        return opStartDrag();
    case C::EndDrag:
        return opEndDrag();
    case C::Trace:
        return opTrace();
    case C::GetTime:
        return opGetTime();
    case C::RandomNumber:
        return opRandomNumber();
    case C::FsCommand2:
        return opFsCommand2();
    // SWF 5 and later
    case C::Add2:
        return opAdd2();
    case C::Less2:
        return opLess2();
    case C::Greater:
        return opGreater();
    case C::Equals2:
        return opEquals2();
    case C::StrictEquals:
        return opStrictEquals();
    case C::StringGreater:
        return opStringGreater();
    case C::Modulo:
        return opModulo();
    case C::BitAnd:
    case C::BitOr:
    case C::BitXor:
    case C::BitLShift:
    case C::BitRShift:
    case C::BitURShift:
        return opBitwise(action.code);
    case C::Increment:
        return opIncrement(1);
    case C::Decrement:
        return opIncrement(-1);
    case C::ToNumber:
        return opToNumber();
    case C::ToString:
        return opToString();
    case C::TypeOf:
        return opTypeOf();
    case C::PushDuplicate:
        return opPushDuplicate();
    case C::StackSwap:
        return opStackSwap();
    case C::StoreRegister:
        return opStoreRegister(action);
    case C::ConstantPool:
        return opConstantPool(action);
    case C::DefineLocal:
        return opDefineLocal();
    case C::DefineLocal2:
        return opDefineLocal2();
    case C::Delete:
        return opDelete();
    case C::Delete2:
        return opDelete2();
    case C::GetMember:
        return opGetMember();
    case C::SetMember:
        return opSetMember();
    case C::InitArray:
        return opInitArray();
    case C::InitObject:
        return opInitObject();
    case C::NewObject:
        return opNewObject();
    case C::NewMethod:
        return opNewMethod();
    case C::CallFunction:
        return opCallFunction();
    case C::CallMethod:
        return opCallMethod();
    case C::Return:
        return opReturn();
    case C::Enumerate:
        return opEnumerate(false);
    case C::Enumerate2:
        return opEnumerate(true);
    case C::InstanceOf:
        return opInstanceOf();
    case C::CastOp:
        return opCastOp();
    case C::ImplementsOp:
        return opImplementsOp();
    case C::Extends:
        return opExtends();
    case C::TargetPath:
        return opTargetPath();
    case C::DefineFunction:
    case C::DefineFunction2:
        return opDefineFunction(action);
    case C::With:
        return opWith(action);
    case C::Try:
        return opTry(action);
    case C::Throw:
        return opThrow();
    case C::StrictMode:
    case C::End:
        return Flow::Next;
    }
    return Flow::Next; // unknown codes are skipped
}

} // namespace velumo::engine::avm1
