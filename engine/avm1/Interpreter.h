#pragma once

#include "common/ByteReader.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Heap.h"
#include "engine/avm1/Names.h"
#include "engine/avm1/Object.h"
#include "engine/avm1/Program.h"
#include "engine/avm1/ScriptLimits.h"
#include "engine/avm1/ScriptTimeline.h"
#include "engine/avm1/Value.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace velumo::engine::avm1 {

class ClipObject;
class Scope;
class ArrayObject;
struct Activation;

// The ActionScript 1/2 interpreter: decodes action lists into typed actions and runs them with
// one routine per action, over a garbage-collected heap of values and objects. It drives the
// display side only through DisplayHost and ScriptTimeline.
class Interpreter : private RootSource {
public:
    Interpreter(DisplayHost& host, std::uint8_t swfVersion, ScriptLimits limits = {});
    ~Interpreter() override;
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // --- Entry points of the display side ---------------------------------------------------
    // A DoAction body, a clip event's or a button's actions, run with `timeline` as this,
    // target and scope.
    void runActions(ScriptTimeline& timeline, Bytes actions);
    // Timers (setInterval, setTimeout) due by `nowMs` of the movie's clock run.
    void runTimers(double nowMs);
    // A safe point between frames: collects when the allocation budget is spent (or always).
    void safePoint(bool force = false);
    // The end of a step of the movie: the operand stack its action lists shared is emptied.
    void endStep();
    // The timeline is gone; its clip object stays as a stale reference.
    void timelineRemoved(ScriptTimeline& timeline);

    // --- Values -----------------------------------------------------------------------------
    Heap& heap() { return m_heap; }
    const Names& names() const { return m_names; }
    std::uint8_t swfVersion() const { return m_version; }
    DisplayHost& host() { return m_host; }
    Object* global() const { return m_global; }
    ScriptLimits& limits() { return m_limits; }

    Value str(std::string_view text) { return Value::string(m_heap.intern(text)); }
    // A string past the length limit stops the script and comes back empty: a few doublings
    // of a string would otherwise take all the machine's memory before any later check.
    Value newString(std::string text)
    {
        if (text.size() > m_limits.maxElements)
            return refuseLongString();
        return Value::string(m_heap.string(std::move(text)));
    }
    // Stops the script for a string past the length limit; the empty string stands for it.
    Value refuseLongString()
    {
        stopScript("a script made a string longer than its limit and was stopped");
        return str("");
    }

    double toNumber(Value value);
    // Number conversion of SWF 4 scripts and of the SWF 4 actions.
    double toNumberSwf4(Value value);
    const StringCell* toString(Value value);
    std::string toStdString(Value value) { return toString(value)->text(); }
    bool toBoolean(Value value) const;
    Value toPrimitive(Value value, bool preferString = false);
    // A wrapper for a primitive (for member access); nullptr for undefined and null.
    Object* toObject(Value value);
    std::int32_t toInt32(Value value);
    std::uint32_t toUint32(Value value) { return std::uint32_t(toInt32(value)); }
    double toInteger(Value value);
    // typeof's answer.
    std::string_view typeOf(Value value);

    bool looseEquals(Value a, Value b);
    bool strictEquals(Value a, Value b) const;
    // a < b: true, false or undefined (either is NaN).
    Value lessThan(Value a, Value b);
    Value add(Value a, Value b);

    // --- Objects ----------------------------------------------------------------------------
    Object* newObject(Object* proto = nullptr);
    ArrayObject* newArray(std::span<const Value> elements = {});
    FunctionObject* newNative(NativeFunction native, Object* prototype = nullptr);
    // Defines a built-in method on `target` (not enumerable, as the built-ins are).
    FunctionObject* defineMethod(Object* target, std::string_view name, NativeFunction native);
    void defineValue(Object* target, std::string_view name, Value value, std::uint16_t flags = DontEnum);

    // `useResolve`: a missing member asks __resolve (conversions looking for valueOf do not).
    Value getMember(Value object, const StringCell* name, bool useResolve = true);
    Value getMember(Value object, std::string_view name) { return getMember(object, m_heap.intern(name)); }
    void setMember(Value object, const StringCell* name, Value value);
    void setMember(Value object, std::string_view name, Value value) { setMember(object, m_heap.intern(name), value); }
    bool deleteMember(Object* object, const StringCell* name);
    bool hasProperty(Object* object, const StringCell* name);
    // The own property `key` as this movie's version sees it.
    Property* findVisible(Object* object, const StringCell* key);
    // The property `key` on the object or along its prototype chain.
    Property* findInChain(Object* object, const StringCell* key);
    // Enumerable names along the prototype chain, own first, each once.
    std::vector<const StringCell*> enumerableNames(Object* object);

    Value call(Value function, Value thisValue, std::span<const Value> args);
    Value construct(Value constructor, std::span<const Value> args);
    // A built-in constructor refuses its arguments: the `new` it runs under gives undefined.
    void failConstruction() { m_constructionFailed = true; }
    bool instanceOf(Value value, Object* constructor);
    // ImplementsOp: the interfaces instances of a prototype count as.
    void setInterfaces(Object* prototype, std::vector<Object*> interfaces);

    // A script error (Throw, or a built-in that throws): unwinds to the nearest catch.
    void throwValue(Value value);
    bool throwing() const { return m_throwing; }

    // Missing built-ins report here once each, so the gaps can be listed.
    void stub(std::string_view className, std::string_view method);
    const std::vector<std::string>& stubs() const { return m_stubbed; }

    // --- Prototypes -------------------------------------------------------------------------
    Object* objectPrototype() const { return m_objectProto; }
    Object* functionPrototype() const { return m_functionProto; }
    Object* arrayPrototype() const { return m_arrayProto; }
    Object* stringPrototype() const { return m_stringProto; }
    Object* numberPrototype() const { return m_numberProto; }
    Object* booleanPrototype() const { return m_booleanProto; }
    Object* clipPrototype() const { return m_clipProto; }
    Object* errorPrototype() const { return m_errorProto; }
    Object* datePrototype() const { return m_dateProto; }
    void setGlobal(Object* global) { m_global = global; }
    // Built-in objects other built-ins reach (XMLNode's prototype for XML, the Key object for
    // the host's input), kept alive here whatever scripts do to the globals.
    void setBuiltinObject(std::string_view name, Object* object) { m_builtinObjects[std::string(name)] = object; }
    Object* builtinObject(std::string_view name) const
    {
        auto it = m_builtinObjects.find(std::string(name));
        return it == m_builtinObjects.end() ? nullptr : it->second;
    }
    void setPrototypes(Object* object, Object* function, Object* array, Object* string, Object* number, Object* boolean,
        Object* clip, Object* error, Object* date);

    // --- Clips ------------------------------------------------------------------------------
    ClipObject* clipObject(ScriptTimeline& timeline);
    // Calls the clip's event method `name` (onLoad, onEnterFrame, ...) when it has one.
    void callClipMethod(ScriptTimeline& timeline, std::string_view name);
    // Whether the clip (or MovieClip's prototype, for a clip no script touched yet) has a
    // member `name`, found without running any getter; null `timeline` asks the prototype.
    bool hasClipMethod(ScriptTimeline* timeline, std::string_view name);
    // Object.registerClass: the constructor for clips of a linkage name (any case); null
    // unregisters. A registered clip takes the prototype as it is made and the constructor
    // runs at its construct event.
    void registerClipClass(std::string_view linkage, Object* constructor);
    Object* clipClass(std::string_view linkage) const;
    // Gives the clip its class's prototype (before its construct handlers run).
    void applyClipClass(ScriptTimeline& timeline, Object* constructor);
    // Runs the class's constructor on the clip.
    void constructClip(ScriptTimeline& timeline, Object* constructor);
    // "_root.a.b", "/a/b", "../c", "_level1": the timeline a target path names from `base`.
    ScriptTimeline* resolveTarget(std::string_view path, ScriptTimeline* base);
    // How a path's names are read: a target's name clips only; a variable path's also names
    // objects held in variables, `this`, and its first name is looked up through the scope.
    enum class PathKind : std::uint8_t { Target, Variable };
    using ScopeLookup = std::function<Value(const StringCell* name)>;
    // The object a path names from `base` (a clip for a target), or nullptr.
    Object* walkPath(std::string_view path, ScriptTimeline* base, PathKind kind, const ScopeLookup& lookup = {});
    // A clip reference names the clip by its path: a removed clip's stands for the clip now at
    // its path, or for nothing (nullptr). Other objects are themselves.
    Object* liveObject(Object* object);
    // "_level3" -> 3.
    static std::optional<int> levelNumber(std::string_view name, bool caseSensitive);
    // "_level0.a.b" as targetPath() and _target ("/a/b") spell it.
    std::string targetPath(ScriptTimeline& timeline, bool slashes);
    // The 0-based frame a goto's argument names on `timeline`: a label, or a number counted
    // from 1 and wrapped to 32 bits; past the end is the last frame; nullopt for none.
    std::optional<int> frameNumber(Value frame, ScriptTimeline& timeline);
    // The timeline of the running action list (after tellTarget), or nullptr.
    ScriptTimeline* currentTimeline();

    // Count of actions run since construction (for tests and the step budget).
    std::uint64_t actionsRun() const { return m_actionsRun; }
    // The script was stopped because it ran too long or took too much.
    bool aborted() const { return m_abortRequested; }
    // Stops the running action list for a limit (time, memory, recursion, stack); the movie
    // goes on with the next one.
    void stopScript(std::string_view why);
    // The innermost running script function was called by `new` (ASnew).
    bool runningConstructor() const;

    // Timers of setInterval and setTimeout.
    struct Timer {
        int id = 0;
        Value function; // a function, or the object whose method `method` is called
        const StringCell* method = nullptr;
        std::vector<Value> args;
        double intervalMs = 0;
        double dueMs = 0;
        bool repeat = true;
    };
    int addTimer(Timer timer);
    bool removeTimer(int id);
    double clockMs() const { return m_timerClock; }

    // ExternalInterface.addCallback: what the host's CallFunction may call.
    void addExternalCallback(std::string name, Value instance, Value method);
    // The host's CallFunction: runs the callback a request names; the XML of its result, or
    // empty when the request names none or does not parse.
    std::string externalCall(std::string_view requestXml);

    // The host's GetVariable: the value at a variable path from level 0 as text (a clip as its
    // path); nullopt when nothing is there. SetVariable: the text as a string there; false when
    // the path leads nowhere.
    std::optional<std::string> hostGetVariable(std::string_view path);
    bool hostSetVariable(std::string_view path, std::string_view text);

    // Keeps a value alive until the outermost action list ends (built-ins holding values
    // across calls into scripts).
    void pinValue(Value value);

private:
    friend class ActionRunner;

    void traceRoots(Tracer& tracer) const override;
    std::shared_ptr<const Program> programFor(Bytes bytes);
    void beginOutermost();
    void runActivation(Activation& act);
    Value hostVariable(std::string_view path, bool& found);
    bool accessorsBlocked(Object* object, const StringCell* key) const;
    Object* walkSwf4Path(std::string_view path, ScriptTimeline* base);
    Value callAccessor(Object* function, Value receiver, std::span<const Value> args, Object* holder);
    // The value's valueOf() (an object when that gives one); clips, dates and objects without a
    // valueOf method convert as toPrimitive does.
    Value valueOfPrimitive(Value value);
    Value invoke(
        FunctionObject* function, Value thisValue, std::span<const Value> args, Object* holder, bool construct);

    DisplayHost& m_host;
    std::uint8_t m_version;
    ScriptLimits m_limits;
    Heap m_heap;
    Names m_names;

    Object* m_global = nullptr;
    Object* m_objectProto = nullptr;
    Object* m_functionProto = nullptr;
    Object* m_arrayProto = nullptr;
    Object* m_stringProto = nullptr;
    Object* m_numberProto = nullptr;
    Object* m_booleanProto = nullptr;
    Object* m_clipProto = nullptr;
    Object* m_errorProto = nullptr;
    Object* m_dateProto = nullptr;
    std::map<std::string, Object*> m_builtinObjects;

    // The running action lists, innermost last; their stacks, registers and scopes are roots.
    std::vector<Activation*> m_activations;
    std::vector<Value> m_stack;
    // Values taken off the stack by the running actions and held by built-ins: roots until
    // the action (or the outermost list) ends, as they may call into scripts.
    std::vector<Value> m_scratch;
    int m_callDepth = 0;
    int m_accessorDepth = 0;

    std::unordered_map<ScriptTimeline*, ClipObject*> m_clips;
    struct CachedProgram {
        std::shared_ptr<const Program> program;
        std::vector<std::uint8_t> bytes;
    };
    std::map<std::pair<const std::uint8_t*, std::size_t>, CachedProgram> m_programs;

    bool m_constructionFailed = false;
    bool m_throwing = false;
    Value m_thrown;
    bool m_abortRequested = false;
    std::uint64_t m_actionsRun = 0;
    std::uint64_t m_nextBudgetCheck = 0;
    std::chrono::steady_clock::time_point m_deadline;

    std::vector<Timer> m_timers;
    int m_nextTimerId = 1;
    double m_timerClock = 0;

    std::vector<std::string> m_stubbed;
    std::vector<std::string> m_reportedStops;
    std::map<std::string, Object*> m_clipClasses; // by lower-case linkage name
    std::vector<std::pair<Object*, const StringCell*>> m_activeWatches;
    std::unordered_map<Object*, std::vector<Object*>> m_interfaces;
    struct ExternalCallback {
        Value instance;
        Value method;
    };
    std::map<std::string, ExternalCallback, std::less<>> m_externalCallbacks;
};

} // namespace velumo::engine::avm1
