#include "engine/avm1/Interpreter.h"

#include "engine/avm1/ActionDecoder.h"
#include "engine/avm1/ActionRunner.h"
#include "engine/avm1/Activation.h"
#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/ClipObject.h"
#include "engine/avm1/ExternalInterfaceXml.h"
#include "engine/avm1/Scope.h"
#include "engine/avm1/SuperObject.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace velumo::engine::avm1 {

namespace {
// Values the action lists of one step may leave for the next before they are dropped.
constexpr std::size_t kLeftOverLimit = 4096;
} // namespace

Interpreter::Interpreter(DisplayHost& host, std::uint8_t swfVersion, ScriptLimits limits)
    : m_host(host)
    , m_version(swfVersion)
    , m_limits(limits)
    , m_heap(swfVersion >= 7)
{
    m_names.init(m_heap);
    m_heap.addRoot(this);
    installBuiltins(*this);
}

Interpreter::~Interpreter()
{
    m_heap.removeRoot(this);
}

void Interpreter::setPrototypes(Object* object, Object* function, Object* array, Object* string, Object* number,
    Object* boolean, Object* clip, Object* error, Object* date)
{
    m_objectProto = object;
    m_functionProto = function;
    m_arrayProto = array;
    m_stringProto = string;
    m_numberProto = number;
    m_booleanProto = boolean;
    m_clipProto = clip;
    m_errorProto = error;
    m_dateProto = date;
}

std::shared_ptr<const Program> Interpreter::programFor(Bytes bytes)
{
    // Decoded once per action list; the bytes are compared too, as another list may later sit
    // where a freed one was.
    auto key = std::make_pair(bytes.data(), bytes.size());
    auto it = m_programs.find(key);
    if (it != m_programs.end() && std::equal(bytes.begin(), bytes.end(), it->second.bytes.begin()))
        return it->second.program;
    auto decoded = ActionDecoder::decode(bytes, m_version);
    m_programs[key] = CachedProgram{decoded.program, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
    return decoded.program;
}

void Interpreter::beginOutermost()
{
    m_abortRequested = false;
    m_deadline = std::chrono::steady_clock::now()
        + std::chrono::microseconds(std::int64_t(std::max(1.0, m_limits.timeoutMs) * 1000));
    m_nextBudgetCheck = m_actionsRun + m_limits.budgetCheckEvery;
}

void Interpreter::runActions(ScriptTimeline& timeline, Bytes actions)
{
    auto program = programFor(actions);
    if (!program || program->actions.empty())
        return;
    bool outermost = m_activations.empty();
    if (outermost) {
        beginOutermost();
        // A host that never ends its steps still gets a bounded stack.
        if (m_stack.size() > kLeftOverLimit)
            m_stack.clear();
    } else if (m_abortRequested)
        return;
    ClipObject* clip = clipObject(timeline);
    Activation act;
    act.program = std::move(program);
    act.end = act.program->actions.size();
    act.scope = m_heap.make<Scope>(clip, m_heap.make<Scope>(m_global, nullptr));
    act.locals = clip;
    act.thisValue = Value::object(clip);
    act.target = act.baseTarget = &timeline;
    act.targetObject = clip;
    act.registers.assign(4, Value());
    act.version = m_version;
    runActivation(act);
    if (m_throwing) {
        // An exception nothing caught ends this action list only.
        m_throwing = false;
        m_thrown = Value();
    }
    if (outermost)
        m_scratch.clear();
}

void Interpreter::runActivation(Activation& act)
{
    // The action lists of one step share the operand stack (what one leaves, the next pops);
    // a function call has its own part of it.
    act.stackBase = act.isFunction ? m_stack.size() : 0;
    m_activations.push_back(&act);
    ActionRunner runner(*this, act);
    runner.run();
    m_activations.pop_back();
    if (act.isFunction && m_stack.size() > act.stackBase)
        m_stack.resize(act.stackBase);
}

void Interpreter::endStep()
{
    if (m_activations.empty())
        m_stack.clear();
}

ScriptTimeline* Interpreter::currentTimeline()
{
    for (auto it = m_activations.rbegin(); it != m_activations.rend(); ++it) {
        if ((*it)->target)
            return (*it)->target;
    }
    return m_host.level(0);
}

Value Interpreter::call(Value function, Value thisValue, std::span<const Value> args)
{
    if (!function.isObject() || function.asObject()->kind() != ObjectKind::Function)
        return Value();
    return invoke(static_cast<FunctionObject*>(function.asObject()), thisValue, args, nullptr, false);
}

Value Interpreter::invoke(
    FunctionObject* function, Value thisValue, std::span<const Value> args, Object* holder, bool construct)
{
    if (m_abortRequested)
        return Value();
    // A call past the recursion limit ends the whole action list it runs in, as a script
    // that runs too long does; the movie goes on with the next one.
    if (m_callDepth >= m_limits.maxRecursion) {
        stopScript("a script recursed deeper than its limit and was stopped");
        return Value();
    }
    if (m_activations.empty())
        beginOutermost();
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d)
            : depth(d)
        {
            ++depth;
        }
        ~DepthGuard() { --depth; }
    } guard(m_callDepth);

    if (function->isNative()) {
        NativeCall call{*this, thisValue, args, function, construct};
        return function->native()(call);
    }

    const FunctionArgs& def = function->definition();
    Activation act;
    act.program = function->program();
    act.pc = function->begin();
    act.end = function->end();
    act.version = act.program->swfVersion;
    act.isFunction = true;
    act.isConstruct = construct;
    act.callee = function;
    act.constants = function->constants();
    act.thisValue = thisValue;
    Object* locals = m_heap.make<Object>(nullptr, ObjectKind::Activation);
    act.locals = locals;
    act.scope = m_heap.make<Scope>(locals, function->scope());

    Object* definingTarget = function->definingTarget();
    if (definingTarget && definingTarget->kind() == ObjectKind::Clip) {
        if (ScriptTimeline* timeline = static_cast<ClipObject*>(definingTarget)->timeline()) {
            act.target = act.baseTarget = timeline;
            act.targetObject = definingTarget;
        }
    }
    if (!act.target) {
        act.target = act.baseTarget = currentTimeline();
        act.targetObject = act.target ? clipObject(*act.target) : nullptr;
    }
    // SWF 5 functions have no closures: called as a clip's method they run in that clip, its
    // variables in scope, as its timeline's own code does.
    if (act.version < 6 && thisValue.isObject() && thisValue.asObject()->kind() == ObjectKind::Clip) {
        auto* clip = static_cast<ClipObject*>(thisValue.asObject());
        if (ScriptTimeline* timeline = clip->timeline()) {
            Scope* global = function->scope();
            while (global && global->parent())
                global = global->parent();
            act.target = act.baseTarget = timeline;
            act.targetObject = clip;
            act.scope = m_heap.make<Scope>(
                locals, global ? m_heap.make<Scope>(clip, global) : m_heap.make<Scope>(clip, nullptr));
        }
    }

    // A constructor's super is its class's prototype; a method's, the prototype it was on.
    Object* thisObject = thisValue.isObject() ? thisValue.asObject() : nullptr;
    if (construct && !holder && thisObject)
        holder = thisObject->proto();
    if (holder)
        act.superObject = m_heap.make<SuperObject>(holder, thisValue);

    // The arguments object: the values, callee and caller.
    ArrayObject* arguments = newArray(args);
    arguments->putOwn(m_names.callee, m_names.callee, Value::object(function), DontEnum);
    Value callerValue = Value::null();
    if (!m_activations.empty() && m_activations.back()->callee)
        callerValue = Value::object(m_activations.back()->callee);
    arguments->putOwn(m_names.caller, m_names.caller, callerValue, DontEnum);

    if (def.version2) {
        act.registers.assign(def.registerCount, Value());
        std::size_t reg = 1;
        // Each preload flag takes the next register; a suppressed one leaves it empty.
        auto preload = [&](std::uint16_t flag, Value value, std::uint16_t suppress = 0) {
            if (!(def.flags & flag))
                return;
            if (reg < act.registers.size() && !(def.flags & suppress))
                act.registers[reg] = value;
            ++reg;
        };
        preload(PreloadThis, thisValue, SuppressThis);
        // (arguments is preloaded even when also suppressed)
        preload(PreloadArguments, Value::object(arguments));
        preload(PreloadSuper, Value::object(act.superObject), SuppressSuper);
        ScriptTimeline* rootTimeline = m_host.level(0);
        preload(PreloadRoot, rootTimeline ? Value::object(clipObject(*rootTimeline)) : Value());
        ScriptTimeline* parent = act.target ? act.target->parent() : nullptr;
        preload(PreloadParent, parent ? Value::object(clipObject(*parent)) : Value());
        preload(PreloadGlobal, Value::object(m_global));
        if (!(def.flags & (PreloadThis | SuppressThis)))
            locals->putOwn(m_names.thisName, m_names.thisName, thisValue, DontEnum);
        if (!(def.flags & (PreloadArguments | SuppressArguments)))
            locals->putOwn(m_names.arguments, m_names.arguments, Value::object(arguments), DontEnum);
        if (!(def.flags & (PreloadSuper | SuppressSuper)) && act.superObject)
            locals->putOwn(m_names.super, m_names.super, Value::object(act.superObject), DontEnum);
    } else {
        // DefineFunction bodies share the registers of the code that calls them.
        locals->putOwn(m_names.thisName, m_names.thisName, thisValue, DontEnum);
        locals->putOwn(m_names.arguments, m_names.arguments, Value::object(arguments), DontEnum);
        if (act.superObject)
            locals->putOwn(m_names.super, m_names.super, Value::object(act.superObject), DontEnum);
    }
    for (std::size_t i = 0; i < def.params.size(); ++i) {
        Value value = i < args.size() ? args[i] : Value();
        const auto& param = def.params[i];
        if (def.version2 && param.reg != 0) {
            if (param.reg < act.registers.size())
                act.registers[param.reg] = value;
            continue;
        }
        const StringCell* name = m_heap.intern(param.name);
        locals->putOwn(m_heap.keyOf(name), name, value);
    }

    runActivation(act);
    return act.returnValue;
}

Value Interpreter::construct(Value constructor, std::span<const Value> args)
{
    if (!constructor.isObject() || constructor.asObject()->kind() != ObjectKind::Function)
        return Value();
    auto* function = static_cast<FunctionObject*>(constructor.asObject());
    // The instance takes the prototype also where the movie's version does not see it (a
    // class of a later version made in an older movie).
    const Property* own = function->findOwn(m_names.prototype);
    Value prototype = own && !own->isVirtual() ? own->value : getMember(constructor, m_names.prototype);
    Object* instance = newObject(prototype.isObject() ? prototype.asObject() : m_objectProto);
    Value instanceValue = Value::object(instance);
    pinValue(instanceValue);
    instance->putOwn(m_names.constructorOld, m_names.constructorOld, constructor, DontEnum);
    // Up to SWF 6 an instance also holds its own `constructor`.
    if (m_version <= 6)
        instance->putOwn(m_names.constructor, m_names.constructor, constructor, DontEnum);
    m_constructionFailed = false;
    Value result = invoke(function, instanceValue, args, nullptr, true);
    if (std::exchange(m_constructionFailed, false))
        return Value();
    if (function->isNative() && result.isObject())
        return result;
    return instanceValue;
}

void Interpreter::throwValue(Value value)
{
    m_throwing = true;
    m_thrown = value;
}

void Interpreter::stub(std::string_view className, std::string_view method)
{
    std::string name = std::string(className) + "." + std::string(method);
    if (std::find(m_stubbed.begin(), m_stubbed.end(), name) == m_stubbed.end())
        m_stubbed.push_back(std::move(name));
}

void Interpreter::pinValue(Value value)
{
    if (!value.isPrimitive() || value.isString())
        m_scratch.push_back(value);
}

ClipObject* Interpreter::clipObject(ScriptTimeline& timeline)
{
    auto it = m_clips.find(&timeline);
    if (it != m_clips.end())
        return it->second;
    auto* clip = m_heap.make<ClipObject>(m_clipProto, &timeline);
    clip->setPath(targetPath(timeline, false));
    m_clips.emplace(&timeline, clip);
    return clip;
}

void Interpreter::timelineRemoved(ScriptTimeline& timeline)
{
    auto it = m_clips.find(&timeline);
    if (it == m_clips.end())
        return;
    it->second->detach();
    m_clips.erase(it);
    for (Activation* act : m_activations) {
        if (act->target == &timeline)
            act->target = nullptr;
        if (act->baseTarget == &timeline)
            act->baseTarget = nullptr;
    }
}

void Interpreter::safePoint(bool force)
{
    if (!m_activations.empty())
        return;
    if (force || m_heap.wantsCollection())
        m_heap.collect();
}

void Interpreter::stopScript(std::string_view why)
{
    m_abortRequested = true;
    // Each kind of stop is reported once on stderr, however often a movie hits it.
    if (std::find(m_reportedStops.begin(), m_reportedStops.end(), why) != m_reportedStops.end())
        return;
    m_reportedStops.emplace_back(why);
    std::fprintf(stderr, "velumo: %.*s\n", int(why.size()), why.data());
}

bool Interpreter::runningConstructor() const
{
    return !m_activations.empty() && m_activations.back()->isConstruct;
}

void Interpreter::addExternalCallback(std::string name, Value instance, Value method)
{
    m_externalCallbacks.insert_or_assign(std::move(name), ExternalCallback{instance, method});
}

std::string Interpreter::externalCall(std::string_view requestXml)
{
    auto request = ExternalInterfaceXml::parseRequest(*this, requestXml);
    if (!request)
        return {};
    auto it = m_externalCallbacks.find(request->name);
    if (it == m_externalCallbacks.end())
        return {};
    ExternalCallback callback = it->second;
    Value result = call(callback.method, callback.instance, request->arguments);
    m_throwing = false;
    m_thrown = Value();
    std::string answer = ExternalInterfaceXml::encode(*this, result);
    safePoint();
    return answer;
}

void Interpreter::traceRoots(Tracer& tracer) const
{
    tracer.mark(m_global);
    for (Object* proto : {m_objectProto, m_functionProto, m_arrayProto, m_stringProto, m_numberProto, m_booleanProto,
             m_clipProto, m_errorProto, m_dateProto})
        tracer.mark(proto);
    for (const auto& [name, proto] : m_builtinObjects)
        tracer.mark(proto);
    for (const auto& [timeline, clip] : m_clips)
        tracer.mark(clip);
    for (const auto& [name, constructor] : m_clipClasses)
        tracer.mark(constructor);
    for (const Value& value : m_stack)
        tracer.mark(value);
    for (const Value& value : m_scratch)
        tracer.mark(value);
    tracer.mark(m_thrown);
    for (const auto& [name, callback] : m_externalCallbacks) {
        tracer.mark(callback.instance);
        tracer.mark(callback.method);
    }
    for (const Activation* act : m_activations) {
        tracer.mark(act->scope);
        tracer.mark(act->locals);
        tracer.mark(act->thisValue);
        tracer.mark(act->targetObject);
        tracer.mark(act->callee);
        tracer.mark(act->superObject);
        tracer.mark(act->returnValue);
        for (const Value& value : act->registers)
            tracer.mark(value);
        for (const Block& block : act->blocks) {
            tracer.mark(block.savedScope);
            tracer.mark(block.pending);
        }
    }
    for (const auto& [prototype, interfaces] : m_interfaces) {
        tracer.mark(prototype);
        for (Object* interface : interfaces)
            tracer.mark(interface);
    }
    for (const Timer& timer : m_timers) {
        tracer.mark(timer.function);
        tracer.mark(timer.method);
        for (const Value& value : timer.args)
            tracer.mark(value);
    }
}

int Interpreter::addTimer(Timer timer)
{
    timer.id = m_nextTimerId++;
    timer.dueMs = m_timerClock + std::max(timer.intervalMs, 0.0);
    m_timers.push_back(std::move(timer));
    return m_timers.back().id;
}

bool Interpreter::removeTimer(int id)
{
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [id](const Timer& t) { return t.id == id; });
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    return true;
}

void Interpreter::runTimers(double nowMs)
{
    m_timerClock = nowMs;
    // Each timer fires at most once a call, in the order they were made; a timer made by a
    // callback waits for the next call.
    std::vector<int> due;
    for (const Timer& timer : m_timers) {
        if (timer.dueMs <= nowMs)
            due.push_back(timer.id);
    }
    for (int id : due) {
        auto it = std::find_if(m_timers.begin(), m_timers.end(), [id](const Timer& t) { return t.id == id; });
        if (it == m_timers.end())
            continue;
        Timer timer = *it;
        if (timer.repeat)
            it->dueMs = nowMs + std::max(timer.intervalMs, 1.0);
        else
            m_timers.erase(it);
        beginOutermost();
        if (timer.method) {
            Value method = getMember(timer.function, timer.method);
            call(method, timer.function, timer.args);
        } else {
            call(timer.function, Value::null(), timer.args);
        }
        m_throwing = false;
        m_scratch.clear();
    }
}

} // namespace velumo::engine::avm1
