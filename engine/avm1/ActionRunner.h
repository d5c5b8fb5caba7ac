#pragma once

#include "engine/avm1/Action.h"
#include "engine/avm1/Activation.h"
#include "engine/avm1/Interpreter.h"

namespace velumo::engine::avm1 {

class SuperObject;

// Runs one activation: the loop, the block bookkeeping and one short routine per action (the
// routines live in files by family: timeline, stack machine, objects, control flow).
class ActionRunner {
public:
    enum class Flow : std::uint8_t {
        Next, // on to the following action
        Jumped, // pc was set
        Return,
        Throw, // vm.m_thrown holds the value
        Abort, // limits: the whole script stops
        Halt, // the clip the list runs on is gone: this list ends, its caller goes on
    };

    ActionRunner(Interpreter& vm, Activation& activation)
        : m_vm(vm)
        , m_act(activation)
        , m_startedOnClip(activation.baseTarget != nullptr)
    {
    }

    // Runs until the end, a return, an uncaught throw or an abort.
    Flow run();

private:
    Flow execute(const Action& action);
    Flow settleBlocks();
    Flow handleThrow();
    Flow handleReturn();
    bool budgetExceeded();

    // Stack
    Value pop();
    void push(Value value);
    Value& top();
    const StringCell* popString() { return m_vm.toString(pop()); }
    double popNumber() { return m_vm.toNumber(pop()); }
    bool isSwf4() const { return m_act.version < 5; }
    // Comparisons give booleans in every version; SWF 4 code prints them as 1 and 0.
    static Value boolResult(bool b) { return Value::boolean(b); }
    Flow jumpTo(const Action& action, std::int64_t offset);

    // Variables and paths
    Value getVariable(const StringCell* name);
    Value lookupVariable(const StringCell* name);
    void setVariable(const StringCell* name, Value value);
    bool findInScope(const StringCell* key, Value& out);
    // "a.b:c" "/a:c": the object a path names and the variable after the colon.
    bool splitPath(std::string_view text, Object*& object, std::string_view& variable);
    Object* resolvePathObject(std::string_view path);
    bool pathVariable(std::string_view text, Value& out);
    Object* scopeObject(Scope* scope);
    Value functionNamed(const StringCell* name, Value& thisValue);
    void setTarget(ScriptTimeline* timeline);
    // The timeline a tellTarget path names, as SetTarget and SetTarget2 resolve it.
    ScriptTimeline* resolveTellTarget(std::string_view path);
    const StringCell* constant(std::uint32_t index);
    const StringCell* programString(std::uint32_t index);
    Object* functionTarget();

    // SWF 3 timeline actions
    Flow opGotoFrame(const Action& action);
    Flow opGetUrl(const Action& action);
    Flow opNextFrame();
    Flow opPrevFrame();
    Flow opPlay();
    Flow opStop();
    Flow opToggleQuality();
    Flow opStopSounds();
    Flow opWaitForFrame(const Action& action);
    Flow opSetTarget(const Action& action);
    Flow opGotoLabel(const Action& action);
    // SWF 4 timeline actions
    Flow opGotoFrame2(const Action& action);
    Flow opGetUrl2(const Action& action);
    Flow opWaitForFrame2(const Action& action);
    Flow opSetTarget2();
    Flow opGetProperty();
    Flow opSetProperty();
    Flow opCloneSprite();
    Flow opRemoveSprite();
    Flow opStartDrag();
    Flow opEndDrag();
    Flow opCall();
    Flow opTrace();
    Flow opGetTime();
    Flow opRandomNumber();
    Flow opFsCommand2();

    // SWF 4 stack machine
    Flow opPush(const Action& action);
    Flow opPop();
    Flow opArithmetic(ActionCode code);
    Flow opEquals();
    Flow opLess();
    Flow opAnd();
    Flow opOr();
    Flow opNot();
    Flow opStringEquals();
    Flow opStringLength(bool multibyte);
    Flow opStringAdd();
    Flow opStringExtract(bool multibyte);
    Flow opStringLess();
    Flow opToInteger();
    Flow opCharToAscii(bool multibyte);
    Flow opAsciiToChar(bool multibyte);
    Flow opGetVariable();
    Flow opSetVariable();
    Flow opJump(const Action& action);
    Flow opIf(const Action& action);

    // SWF 5+ objects and operators
    Flow opAdd2();
    Flow opLess2();
    Flow opGreater();
    Flow opEquals2();
    Flow opStrictEquals();
    Flow opStringGreater();
    Flow opModulo();
    Flow opBitwise(ActionCode code);
    Flow opIncrement(double delta);
    Flow opToNumber();
    Flow opToString();
    Flow opTypeOf();
    Flow opPushDuplicate();
    Flow opStackSwap();
    Flow opStoreRegister(const Action& action);
    Flow opConstantPool(const Action& action);
    Flow opDefineLocal();
    Flow opDefineLocal2();
    Flow opDelete();
    Flow opDelete2();
    Flow opGetMember();
    Flow opSetMember();
    Flow opInitArray();
    Flow opInitObject();
    Flow opNewObject();
    Flow opNewMethod();
    Flow opCallFunction();
    Flow opCallMethod();
    Flow opReturn();
    Flow opEnumerate(bool objectOnStack);
    Flow opInstanceOf();
    Flow opCastOp();
    Flow opImplementsOp();
    Flow opExtends();
    Flow opTargetPath();
    Flow opDefineFunction(const Action& action);
    Flow opWith(const Action& action);
    Flow opTry(const Action& action);
    Flow opThrow();

    Flow callSuper(SuperObject* super, const StringCell* method, std::span<const Value> args);
    Value* registerSlot(std::size_t index);
    Value readRegister(std::size_t index);
    void writeRegister(std::size_t index, Value value);
    // A call's argument count and arguments, first argument first.
    std::vector<Value> popArgs();
    // After a call from an action: the result, or the throw/abort it ended in.
    Flow afterCall(Value result);

    // A call, when the clip the list started on has left the stage, ends the list.
    bool clipGone() const { return m_startedOnClip && (!m_act.baseTarget || !m_act.baseTarget->reachable()); }

    Interpreter& m_vm;
    Activation& m_act;
    bool m_startedOnClip;
};

} // namespace velumo::engine::avm1
