// The interpreter on frame scripts that loop 100,000 times over timeline variables, as movies'
// game loops and counters do: s = s + i * 2; o.x = o.x + i (member access); s = f(s) (calls);
// a.push(i) (a built-in method).
#include "engine/avm1/Interpreter.h"
#include "tools/swfwriter/ActionAssembler.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

namespace avm = velumo::engine::avm1;
namespace sw = velumo::swfwriter;
using sw::Op;

class BenchTimeline : public avm::ScriptTimeline {
public:
    ScriptTimeline* parent() override { return nullptr; }
    ScriptTimeline* child(std::string_view, bool) override { return nullptr; }
    std::string name() const override { return {}; }
    int level() const override { return 0; }
    int currentFrame() const override { return 0; }
    int frameCount() const override { return 1; }
    std::optional<int> labelFrame(std::string_view) const override { return std::nullopt; }
    void gotoFrame(int, bool) override { }
    void setPlaying(bool) override { }
    bool playing() const override { return false; }
    double property(avm::ClipProperty) const override { return 0; }
    void setProperty(avm::ClipProperty, double) override { }
};

class BenchHost : public avm::DisplayHost {
public:
    avm::ScriptTimeline* level(int number) override { return number == 0 ? &root : nullptr; }
    void trace(std::string_view line) override { last = line; }
    double elapsedMs() const override { return 0; }
    double wallClockMs() const override { return 0; }

    BenchTimeline root;
    std::string last;
};

// What a compiler makes of the loop: a constant pool and Push/GetVariable/SetVariable.
std::vector<std::uint8_t> loopScript(int count)
{
    sw::ActionAssembler a;
    a.constantPool({"s", "i"});
    a.push({sw::Const{0}, 0.0}).op(Op::SetVariable);
    a.push({sw::Const{1}, 0.0}).op(Op::SetVariable);
    a.label("loop");
    a.push({sw::Const{1}}).op(Op::GetVariable).push({sw::Int{count}}).op(Op::Less2).op(Op::Not).ifTrue("end");
    a.push({sw::Const{0}, sw::Const{0}}).op(Op::GetVariable);
    a.push({sw::Const{1}}).op(Op::GetVariable).push({sw::Int{2}}).op(Op::Multiply).op(Op::Add2);
    a.op(Op::SetVariable);
    a.push({sw::Const{1}, sw::Const{1}}).op(Op::GetVariable).op(Op::Increment).op(Op::SetVariable);
    a.jump("loop");
    a.label("end");
    a.push({sw::Const{0}}).op(Op::GetVariable).op(Op::Trace);
    return a.bytes();
}

void BM_TimelineVariableLoop(benchmark::State& state)
{
    BenchHost host;
    avm::Interpreter vm(host, 8);
    std::vector<std::uint8_t> script = loopScript(100000);
    for (auto _ : state) {
        vm.runActions(host.root, script);
        vm.safePoint();
    }
    if (host.last != "9999900000")
        state.SkipWithError(("wrong sum " + host.last).c_str());
    state.counters["actions/s"] = benchmark::Counter(double(vm.actionsRun()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TimelineVariableLoop)->Unit(benchmark::kMillisecond);

// for (i = 0; i < count; i++) { body }, then trace(result): the counter in the pool's "i".
std::vector<std::uint8_t> counterLoop(int count, const std::vector<std::string>& pool,
    const std::function<void(sw::ActionAssembler&)>& setup, const std::function<void(sw::ActionAssembler&)>& body,
    const std::function<void(sw::ActionAssembler&)>& result)
{
    sw::ActionAssembler a;
    a.constantPool(pool);
    setup(a);
    a.push({sw::Const{0}, 0.0}).op(Op::SetVariable);
    a.label("loop");
    a.push({sw::Const{0}}).op(Op::GetVariable).push({sw::Int{count}}).op(Op::Less2).op(Op::Not).ifTrue("end");
    body(a);
    a.push({sw::Const{0}, sw::Const{0}}).op(Op::GetVariable).op(Op::Increment).op(Op::SetVariable);
    a.jump("loop");
    a.label("end");
    result(a);
    a.op(Op::Trace);
    return a.bytes();
}

void runLoop(benchmark::State& state, const std::vector<std::uint8_t>& script, const std::string& expected)
{
    BenchHost host;
    avm::Interpreter vm(host, 8);
    for (auto _ : state) {
        vm.runActions(host.root, script);
        vm.safePoint();
    }
    if (host.last != expected)
        state.SkipWithError(("wrong result " + host.last).c_str());
    state.counters["actions/s"] = benchmark::Counter(double(vm.actionsRun()), benchmark::Counter::kIsRate);
    state.counters["loops/s"] = benchmark::Counter(double(state.iterations()) * 100000, benchmark::Counter::kIsRate);
}

// o = {x: 0}; loop { o.x = o.x + i }; trace(o.x)
void BM_MemberAccessLoop(benchmark::State& state)
{
    auto script = counterLoop(
        100000, {"i", "o", "x"},
        [](sw::ActionAssembler& a) {
            a.push({sw::Const{1}, sw::Const{2}, 0.0, 1.0}).op(Op::InitObject).op(Op::SetVariable);
        },
        [](sw::ActionAssembler& a) {
            a.push({sw::Const{1}}).op(Op::GetVariable).push({sw::Const{2}, sw::Const{1}}).op(Op::GetVariable);
            a.push({sw::Const{2}}).op(Op::GetMember).push({sw::Const{0}}).op(Op::GetVariable).op(Op::Add2);
            a.op(Op::SetMember);
        },
        [](sw::ActionAssembler& a) {
            a.push({sw::Const{1}}).op(Op::GetVariable).push({sw::Const{2}}).op(Op::GetMember);
        });
    runLoop(state, script, "4999950000");
}
BENCHMARK(BM_MemberAccessLoop)->Unit(benchmark::kMillisecond);

// function f(a) { return a + 1 }; s = 0; loop { s = f(s) }; trace(s)
void BM_FunctionCallLoop(benchmark::State& state)
{
    auto script = counterLoop(
        100000, {"i", "s", "f", "a"},
        [](sw::ActionAssembler& a) {
            sw::ActionAssembler body;
            body.push({"a"}).op(Op::GetVariable).push({1.0}).op(Op::Add2).op(Op::Return);
            a.defineFunction("f", {"a"}, body);
            a.push({sw::Const{1}, 0.0}).op(Op::SetVariable);
        },
        [](sw::ActionAssembler& a) {
            a.push({sw::Const{1}, sw::Const{1}}).op(Op::GetVariable).push({1.0, sw::Const{2}}).op(Op::CallFunction);
            a.op(Op::SetVariable);
        },
        [](sw::ActionAssembler& a) { a.push({sw::Const{1}}).op(Op::GetVariable); });
    runLoop(state, script, "100000");
}
BENCHMARK(BM_FunctionCallLoop)->Unit(benchmark::kMillisecond);

// list = []; loop { list.push(i) }; trace(list.length)
void BM_ArrayPushLoop(benchmark::State& state)
{
    auto script = counterLoop(
        100000, {"i", "list", "push", "length"},
        [](sw::ActionAssembler& a) {
            a.push({sw::Const{1}, 0.0}).op(Op::InitArray).op(Op::SetVariable);
        },
        [](sw::ActionAssembler& a) {
            a.push({sw::Const{0}}).op(Op::GetVariable).push({1.0, sw::Const{1}}).op(Op::GetVariable);
            a.push({sw::Const{2}}).op(Op::CallMethod).op(Op::Pop);
        },
        [](sw::ActionAssembler& a) {
            a.push({sw::Const{1}}).op(Op::GetVariable).push({sw::Const{3}}).op(Op::GetMember);
        });
    runLoop(state, script, "100000");
}
BENCHMARK(BM_ArrayPushLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
