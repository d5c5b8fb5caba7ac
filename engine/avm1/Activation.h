#pragma once

#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Program.h"
#include "engine/avm1/Scope.h"
#include "engine/avm1/Value.h"

#include <memory>
#include <vector>

namespace velumo::engine::avm1 {

class ScriptTimeline;

// A `with` body or a try/catch/finally statement the running code is inside.
struct Block {
    enum class Kind : std::uint8_t { With, Try };
    enum class Phase : std::uint8_t { Try, Catch, Finally };
    Kind kind = Kind::With;
    std::size_t begin = 0; // first action inside
    std::size_t end = 0; // first action after the whole statement
    Scope* savedScope = nullptr; // With: the chain to go back to
    // Try
    const TryArgs* tryArgs = nullptr;
    std::size_t catchBegin = 0;
    std::size_t finallyBegin = 0;
    std::size_t stackHeight = 0; // the operand stack when the statement began
    Phase phase = Phase::Try;
    bool pendingThrow = false;
    bool pendingReturn = false;
    Value pending; // the value thrown or returned while the finally block runs
};

// One running action list: a frame script or a function call.
struct Activation {
    std::shared_ptr<const Program> program;
    std::size_t pc = 0;
    std::size_t end = 0;
    Scope* scope = nullptr; // innermost first; ends with the globals
    Object* locals = nullptr; // a function's local variables; the target clip at timeline level
    Value thisValue;
    ScriptTimeline* target = nullptr; // where timeline actions go (tellTarget moves it)
    ScriptTimeline* baseTarget = nullptr; // the timeline the list started in
    Object* targetObject = nullptr; // the clip object of `target`
    FunctionObject* callee = nullptr;
    Object* superObject = nullptr;
    std::vector<Value> registers;
    ConstantPoolRef constants;
    std::size_t stackBase = 0;
    std::uint8_t version = 0;
    std::vector<Block> blocks;
    Value returnValue;
    bool isFunction = false;
    bool isConstruct = false; // a function run by `new`
};

} // namespace velumo::engine::avm1
