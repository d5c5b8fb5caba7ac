// Math: constants and functions.
#include "engine/avm1/Builtins.h"
#include "engine/avm1/FunctionObject.h"
#include "engine/avm1/Interpreter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace velumo::engine::avm1 {

namespace {

double number(NativeCall& call, std::size_t i)
{
    return i < call.args.size() ? call.vm.toNumber(call.args[i]) : std::nan("");
}

// The one-argument functions convert a second argument too (its valueOf runs) and ignore it.
template <double (*F)(double)> Value unary(NativeCall& call)
{
    double x = number(call, 0);
    if (call.args.size() > 1)
        number(call, 1);
    return Value::number(F(x));
}

double absOf(double x)
{
    return std::fabs(x);
}
double acosOf(double x)
{
    return std::acos(x);
}
double asinOf(double x)
{
    return std::asin(x);
}
double atanOf(double x)
{
    return std::atan(x);
}
double ceilOf(double x)
{
    return std::ceil(x);
}
double cosOf(double x)
{
    return std::cos(x);
}
double expOf(double x)
{
    return std::exp(x);
}
double floorOf(double x)
{
    return std::floor(x);
}
double logOf(double x)
{
    return std::log(x);
}
double sinOf(double x)
{
    return std::sin(x);
}
double sqrtOf(double x)
{
    return std::sqrt(x);
}
double tanOf(double x)
{
    return std::tan(x);
}
// Halves go up: -2.5 rounds to -2.
double roundOf(double x)
{
    return std::floor(x + 0.5);
}

// The two-argument functions convert their arguments in order, first to second.
Value atan2Of(NativeCall& call)
{
    double y = number(call, 0);
    double x = number(call, 1);
    return Value::number(std::atan2(y, x));
}
Value powOf(NativeCall& call)
{
    double base = number(call, 0);
    double exponent = number(call, 1);
    return Value::number(std::pow(base, exponent));
}

Value maxOf(NativeCall& call)
{
    if (call.args.empty())
        return Value::number(-std::numeric_limits<double>::infinity());
    double best = -std::numeric_limits<double>::infinity();
    // Only the first two arguments count; a single one is compared with undefined (NaN).
    double a = number(call, 0);
    double b = number(call, 1);
    if (std::isnan(a) || std::isnan(b))
        return Value::number(std::nan(""));
    best = std::max({best, a, b});
    return Value::number(best);
}

Value minOf(NativeCall& call)
{
    if (call.args.empty())
        return Value::number(std::numeric_limits<double>::infinity());
    double best = std::numeric_limits<double>::infinity();
    // Only the first two arguments count; a single one is compared with undefined (NaN).
    double a = number(call, 0);
    double b = number(call, 1);
    if (std::isnan(a) || std::isnan(b))
        return Value::number(std::nan(""));
    best = std::min({best, a, b});
    return Value::number(best);
}

Value randomOf(NativeCall& call)
{
    // The arguments are converted and ignored, as for the other functions.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, call.args.size()); ++i)
        number(call, i);
    static thread_local std::mt19937_64 generator(std::random_device{}());
    return Value::number(std::uniform_real_distribution<double>(0.0, 1.0)(generator));
}

// A Math native the table has no function for: it converts its arguments as the others do and
// gives NaN.
Value missingMathNative(NativeCall& call)
{
    for (std::size_t i = 0; i < std::min<std::size_t>(2, call.args.size()); ++i)
        number(call, i);
    return Value::number(std::nan(""));
}

// ASnative(2, 0): whether the script function calling it was called by `new`.
Value asNew(NativeCall& call)
{
    return Value::boolean(call.vm.runningConstructor());
}

// ASnative(class, index): the player's native table. Class 200 is Math in the order of its
// table; class 2, 0 is ASnew. Anything else is undefined.
Value asNative(NativeCall& call)
{
    static constexpr NativeFunction math[] = {unary<absOf>, minOf, maxOf, unary<sinOf>, unary<cosOf>, atan2Of,
        unary<tanOf>, unary<expOf>, unary<logOf>, unary<sqrtOf>, unary<roundOf>, randomOf, unary<floorOf>,
        unary<ceilOf>, unary<atanOf>, unary<asinOf>, unary<acosOf>, powOf};
    double group = call.vm.toNumber(call.arg(0));
    double index = call.vm.toNumber(call.arg(1));
    if (!std::isfinite(group) || !std::isfinite(index) || index < 0)
        return Value();
    if (group == 200) {
        auto i = std::size_t(index);
        return Value::object(call.vm.newNative(i < std::size(math) ? math[i] : missingMathNative));
    }
    if (group == 2 && index == 0)
        return Value::object(call.vm.newNative(asNew));
    return Value();
}

} // namespace

void installMathObject(Interpreter& vm, Object* global)
{
    Object* math = vm.newObject();
    vm.defineValue(global, "Math", Value::object(math));
    constexpr auto kFixed = DontEnum | DontDelete | ReadOnly;
    vm.defineValue(math, "E", Value::number(2.718281828459045), kFixed);
    vm.defineValue(math, "LN10", Value::number(2.302585092994046), kFixed);
    vm.defineValue(math, "LN2", Value::number(0.6931471805599453), kFixed);
    vm.defineValue(math, "LOG10E", Value::number(0.4342944819032518), kFixed);
    vm.defineValue(math, "LOG2E", Value::number(1.442695040888963387), kFixed);
    vm.defineValue(math, "PI", Value::number(3.141592653589793), kFixed);
    vm.defineValue(math, "SQRT1_2", Value::number(0.7071067811865476), kFixed);
    vm.defineValue(math, "SQRT2", Value::number(1.4142135623730951), kFixed);
    vm.defineMethod(math, "abs", unary<absOf>);
    vm.defineMethod(math, "acos", unary<acosOf>);
    vm.defineMethod(math, "asin", unary<asinOf>);
    vm.defineMethod(math, "atan", unary<atanOf>);
    vm.defineMethod(math, "atan2", atan2Of);
    vm.defineMethod(math, "ceil", unary<ceilOf>);
    vm.defineMethod(math, "cos", unary<cosOf>);
    vm.defineMethod(math, "exp", unary<expOf>);
    vm.defineMethod(math, "floor", unary<floorOf>);
    vm.defineMethod(math, "log", unary<logOf>);
    vm.defineMethod(math, "max", maxOf);
    vm.defineMethod(math, "min", minOf);
    vm.defineMethod(math, "pow", powOf);
    vm.defineMethod(math, "random", randomOf);
    vm.defineMethod(math, "round", unary<roundOf>);
    vm.defineMethod(math, "sin", unary<sinOf>);
    vm.defineMethod(math, "sqrt", unary<sqrtOf>);
    vm.defineMethod(math, "tan", unary<tanOf>);
    vm.defineMethod(global, "ASnative", asNative);
}

} // namespace velumo::engine::avm1
