// flash.filters: each filter class keeps its parameters in a native state attached to the
// object the constructor runs on (so a subclass's super() call makes it a filter), read and
// written through accessors that convert as the reference does. A second construction of the
// same object converts its arguments but changes nothing.
#include "engine/avm1/FilterClasses.h"

#include "engine/avm1/ArrayObject.h"
#include "engine/avm1/Builtins.h"
#include "engine/avm1/Interpreter.h"
#include "engine/avm1/NativeAccessor.h"
#include "engine/avm1/ScriptPackage.h"
#include "engine/avm1/Tracer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace velumo::engine::avm1 {

namespace {

enum class Kind { Number, Integer, Quality, Boolean, Color, Alpha, Text, Point, Any };

struct Parameter {
    const char* name;
    Kind kind;
    double number; // the default of numeric kinds and booleans
    const char* text = nullptr; // the default of Text
};

struct FilterClass {
    const char* name;
    std::vector<Parameter> parameters; // in constructor order
};

const std::vector<FilterClass>& filterClasses()
{
    static const std::vector<FilterClass> classes = {
        {"BlurFilter", {{"blurX", Kind::Number, 4}, {"blurY", Kind::Number, 4}, {"quality", Kind::Quality, 1}}},
        {"GlowFilter",
            {{"color", Kind::Color, 0xFF0000}, {"alpha", Kind::Alpha, 1}, {"blurX", Kind::Number, 6},
                {"blurY", Kind::Number, 6}, {"strength", Kind::Number, 2}, {"quality", Kind::Quality, 1},
                {"inner", Kind::Boolean, 0}, {"knockout", Kind::Boolean, 0}}},
        {"DropShadowFilter",
            {{"distance", Kind::Number, 4}, {"angle", Kind::Number, 45}, {"color", Kind::Color, 0},
                {"alpha", Kind::Alpha, 1}, {"blurX", Kind::Number, 4}, {"blurY", Kind::Number, 4},
                {"strength", Kind::Number, 1}, {"quality", Kind::Quality, 1}, {"inner", Kind::Boolean, 0},
                {"knockout", Kind::Boolean, 0}, {"hideObject", Kind::Boolean, 0}}},
        {"BevelFilter",
            {{"distance", Kind::Number, 4}, {"angle", Kind::Number, 45}, {"highlightColor", Kind::Color, 0xFFFFFF},
                {"highlightAlpha", Kind::Alpha, 1}, {"shadowColor", Kind::Color, 0}, {"shadowAlpha", Kind::Alpha, 1},
                {"blurX", Kind::Number, 4}, {"blurY", Kind::Number, 4}, {"strength", Kind::Number, 1},
                {"quality", Kind::Quality, 1}, {"type", Kind::Text, 0, "inner"}, {"knockout", Kind::Boolean, 0}}},
        {"GradientGlowFilter",
            {{"distance", Kind::Number, 4}, {"angle", Kind::Number, 45}, {"colors", Kind::Any, 0},
                {"alphas", Kind::Any, 0}, {"ratios", Kind::Any, 0}, {"blurX", Kind::Number, 4},
                {"blurY", Kind::Number, 4}, {"strength", Kind::Number, 1}, {"quality", Kind::Quality, 1},
                {"type", Kind::Text, 0, "inner"}, {"knockout", Kind::Boolean, 0}}},
        {"GradientBevelFilter",
            {{"distance", Kind::Number, 4}, {"angle", Kind::Number, 45}, {"colors", Kind::Any, 0},
                {"alphas", Kind::Any, 0}, {"ratios", Kind::Any, 0}, {"blurX", Kind::Number, 4},
                {"blurY", Kind::Number, 4}, {"strength", Kind::Number, 1}, {"quality", Kind::Quality, 1},
                {"type", Kind::Text, 0, "inner"}, {"knockout", Kind::Boolean, 0}}},
        {"ColorMatrixFilter", {{"matrix", Kind::Any, 0}}},
        {"ConvolutionFilter",
            {{"matrixX", Kind::Integer, 0}, {"matrixY", Kind::Integer, 0}, {"matrix", Kind::Any, 0},
                {"divisor", Kind::Number, 1}, {"bias", Kind::Number, 0}, {"preserveAlpha", Kind::Boolean, 1},
                {"clamp", Kind::Boolean, 1}, {"color", Kind::Color, 0}, {"alpha", Kind::Alpha, 0}}},
        {"DisplacementMapFilter",
            {{"mapBitmap", Kind::Any, 0}, {"mapPoint", Kind::Point, 0}, {"componentX", Kind::Integer, 0},
                {"componentY", Kind::Integer, 0}, {"scaleX", Kind::Number, 0}, {"scaleY", Kind::Number, 0},
                {"mode", Kind::Text, 0, "wrap"}, {"color", Kind::Color, 0}, {"alpha", Kind::Alpha, 0}}},
    };
    return classes;
}

// The parameters of one filter object.
class FilterState final : public Object {
public:
    FilterState(Object* proto, std::size_t filterClass)
        : Object(proto)
        , filterClass(filterClass)
    {
    }
    void trace(Tracer& tracer) const override
    {
        Object::trace(tracer);
        for (const Value& v : values)
            tracer.mark(v);
    }
    std::size_t filterClass;
    std::vector<Value> values;
};

constexpr std::string_view kSlot = "\x01filter";

FilterState* stateOf(Interpreter& vm, Value object)
{
    if (!object.isObject())
        return nullptr;
    const Property* slot = object.asObject()->findOwn(vm.heap().keyOf(kSlot));
    return slot && slot->value.isObject() ? dynamic_cast<FilterState*>(slot->value.asObject()) : nullptr;
}

// A coordinate of a point parameter: its whole part, or -2^31 when it is not a number in range
// or its conversion threw (the exception goes on after the whole point is read).
double pointCoordinate(Interpreter& vm, Value value)
{
    const bool wasThrowing = vm.throwing();
    const double number = vm.toNumber(value);
    if ((vm.throwing() && !wasThrowing) || !std::isfinite(number) || number <= -2147483649.0 || number >= 2147483648.0)
        return -2147483648.0;
    return std::trunc(number);
}

// A point parameter: a new Point from the value's x and y; (0, 0) when either is missing.
Value pointOf(Interpreter& vm, Value value)
{
    Value xy[2] = {Value::number(0), Value::number(0)};
    if (value.isObject()) {
        const Value x = memberOf(vm, value, "x");
        const Value y = memberOf(vm, value, "y");
        const double px = pointCoordinate(vm, x);
        const double py = pointCoordinate(vm, y);
        if (!x.isUndefined() && !y.isUndefined())
            xy[0] = Value::number(px), xy[1] = Value::number(py);
    }
    return constructBuiltin(vm, "Point", xy);
}

Value convert(Interpreter& vm, const Parameter& parameter, Value value)
{
    switch (parameter.kind) {
    case Kind::Number:
        return Value::number(vm.toNumber(value));
    case Kind::Integer:
        return Value::number(vm.toInt32(value));
    case Kind::Quality:
        return Value::number(std::clamp(vm.toInt32(value), 0, 15));
    case Kind::Boolean:
        return Value::boolean(vm.toBoolean(value));
    case Kind::Color:
        return Value::number(double(vm.toUint32(value) & 0xFFFFFF));
    case Kind::Alpha: {
        double alpha = vm.toNumber(value);
        return Value::number(std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0));
    }
    case Kind::Text:
        return Value::string(vm.toString(value));
    case Kind::Point:
        return pointOf(vm, value);
    case Kind::Any:
        return value;
    }
    return value;
}

Value defaultOf(Interpreter& vm, const Parameter& parameter)
{
    switch (parameter.kind) {
    case Kind::Boolean:
        return Value::boolean(parameter.number != 0);
    case Kind::Text:
        return vm.str(parameter.text);
    case Kind::Any:
        return Value();
    case Kind::Point:
        return pointOf(vm, Value());
    default:
        return Value::number(parameter.number);
    }
}

template <std::size_t Class> Value construct(NativeCall& call)
{
    const FilterClass& filter = filterClasses()[Class];
    std::vector<Value> values;
    for (std::size_t i = 0; i < filter.parameters.size(); ++i) {
        const Parameter& parameter = filter.parameters[i];
        values.push_back(i < call.args.size() && !call.args[i].isUndefined() ? convert(call.vm, parameter, call.args[i])
                                                                             : defaultOf(call.vm, parameter));
    }
    Object* self = call.thisObject();
    if (!self || stateOf(call.vm, call.thisValue))
        return call.thisValue;
    auto* state = call.vm.heap().make<FilterState>(nullptr, Class);
    state->values = std::move(values);
    const StringCell* slot = call.vm.heap().pinned(kSlot);
    self->putOwn(call.vm.heap().keyOf(slot), slot, Value::object(state), DontEnum | DontDelete);
    return call.thisValue;
}

// Accessors by class and parameter index, made from one template.
template <std::size_t Class, std::size_t Index> Value getParameter(NativeCall& call)
{
    FilterState* state = stateOf(call.vm, call.thisValue);
    return state && Index < state->values.size() ? state->values[Index] : Value();
}

template <std::size_t Class, std::size_t Index> Value setParameter(NativeCall& call)
{
    FilterState* state = stateOf(call.vm, call.thisValue);
    if (state && Index < state->values.size())
        state->values[Index] = convert(call.vm, filterClasses()[Class].parameters[Index], call.arg(0));
    return Value();
}

Value clone(NativeCall& call)
{
    return cloneFilter(call.vm, call.thisValue);
}

Value bitmapFilterConstructor(NativeCall& call)
{
    return call.thisValue;
}

template <std::size_t Class, std::size_t... Index>
void defineParameters(Interpreter& vm, Object* proto, std::index_sequence<Index...>)
{
    const FilterClass& filter = filterClasses()[Class];
    ((Index < filter.parameters.size() ? defineAccessor(
          vm, proto, filter.parameters[Index].name, getParameter<Class, Index>, setParameter<Class, Index>)
                                       : void()),
        ...);
}

template <std::size_t Class> void installFilter(Interpreter& vm, Object* package, Object* baseProto)
{
    Object* proto = vm.newObject(baseProto);
    FunctionObject* constructor = vm.newNative(construct<Class>, proto);
    vm.defineValue(package, filterClasses()[Class].name, Value::object(constructor));
    defineParameters<Class>(vm, proto, std::make_index_sequence<12>());
}

template <std::size_t... Class>
void installFilters(Interpreter& vm, Object* package, Object* baseProto, std::index_sequence<Class...>)
{
    (installFilter<Class>(vm, package, baseProto), ...);
}

} // namespace

Value cloneFilter(Interpreter& vm, Value filter)
{
    FilterState* state = stateOf(vm, filter);
    if (!state)
        return Value();
    Object* self = filter.asObject();
    Value copy = Value::object(vm.newObject(self->proto()));
    auto* copied = vm.heap().make<FilterState>(nullptr, state->filterClass);
    copied->values = state->values;
    // Arrays are copied, not shared.
    for (Value& v : copied->values) {
        if (v.isObject() && v.asObject()->kind() == ObjectKind::Array)
            v = Value::object(vm.newArray(static_cast<ArrayObject*>(v.asObject())->values(vm)));
    }
    const StringCell* slot = vm.heap().pinned(kSlot);
    copy.asObject()->putOwn(vm.heap().keyOf(slot), slot, Value::object(copied), DontEnum | DontDelete);
    return copy;
}

namespace {

double numberAt(Interpreter& vm, const std::vector<Value>& values, std::size_t i)
{
    const double v = i < values.size() ? vm.toNumber(values[i]) : 0;
    return std::isfinite(v) ? v : 0;
}

Rgba colorAt(Interpreter& vm, const std::vector<Value>& values, std::size_t color, std::size_t alpha)
{
    const std::uint32_t rgb = std::uint32_t(vm.toUint32(color < values.size() ? values[color] : Value()));
    const double a = std::clamp(numberAt(vm, values, alpha), 0.0, 1.0);
    return Rgba{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), std::uint8_t(std::lround(a * 255))};
}

// Numbers of an array value, at most `limit` of them.
std::vector<double> numbersOf(Interpreter& vm, Value array, std::size_t limit)
{
    std::vector<double> out;
    if (!array.isObject())
        return out;
    const double length = vm.toNumber(vm.getMember(array, "length"));
    const std::size_t count = std::isfinite(length) ? std::size_t(std::clamp(length, 0.0, double(limit))) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = vm.toNumber(vm.getMember(array, std::to_string(i)));
        out.push_back(std::isfinite(v) ? v : 0);
    }
    return out;
}

// distance, angle (degrees), ..., in the order the classes list them.
void offsetOf(Interpreter& vm, const std::vector<Value>& v, Filter& f)
{
    f.distance = numberAt(vm, v, 0);
    f.angle = numberAt(vm, v, 1) * std::numbers::pi / 180.0;
}

} // namespace

std::optional<Filter> nativeFilter(Interpreter& vm, Value filter)
{
    FilterState* state = stateOf(vm, filter);
    if (!state)
        return std::nullopt;
    const std::vector<Value>& v = state->values;
    const std::string name = filterClasses()[state->filterClass].name;
    auto number = [&](std::size_t i) { return numberAt(vm, v, i); };
    auto flag = [&](std::size_t i) { return i < v.size() && vm.toBoolean(v[i]); };
    auto passes = [&](std::size_t i) { return std::clamp(int(number(i)), 0, 15); };
    auto blur = [&](double value) { return std::clamp(value, 0.0, 255.0); };
    Filter f;
    if (name == "BlurFilter") {
        f.type = Filter::Type::Blur;
        f.blurX = blur(number(0));
        f.blurY = blur(number(1));
        f.passes = passes(2);
    } else if (name == "GlowFilter") {
        f.type = Filter::Type::Glow;
        f.color = colorAt(vm, v, 0, 1);
        f.blurX = blur(number(2));
        f.blurY = blur(number(3));
        f.strength = std::clamp(number(4), 0.0, 255.0);
        f.passes = passes(5);
        f.inner = flag(6);
        f.knockout = flag(7);
        f.compositeSource = !f.knockout;
    } else if (name == "DropShadowFilter") {
        f.type = Filter::Type::DropShadow;
        offsetOf(vm, v, f);
        f.color = colorAt(vm, v, 2, 3);
        f.blurX = blur(number(4));
        f.blurY = blur(number(5));
        f.strength = std::clamp(number(6), 0.0, 255.0);
        f.passes = passes(7);
        f.inner = flag(8);
        f.knockout = flag(9);
        f.compositeSource = !flag(10) && !f.knockout;
    } else if (name == "BevelFilter" || name == "GradientGlowFilter" || name == "GradientBevelFilter") {
        const bool bevel = name == "BevelFilter";
        f.type = bevel                     ? Filter::Type::Bevel
            : name == "GradientGlowFilter" ? Filter::Type::GradientGlow
                                           : Filter::Type::GradientBevel;
        offsetOf(vm, v, f);
        if (bevel) {
            f.highlight = colorAt(vm, v, 2, 3);
            f.color = colorAt(vm, v, 4, 5);
        } else {
            const std::vector<double> colors = numbersOf(vm, v[2], 16);
            const std::vector<double> alphas = numbersOf(vm, v[3], 16);
            const std::vector<double> ratios = numbersOf(vm, v[4], 16);
            const std::size_t count = std::min({colors.size(), alphas.size(), ratios.size()});
            for (std::size_t i = 0; i < count; ++i) {
                const auto rgb = std::uint32_t(std::int64_t(colors[i]));
                f.gradientColors.push_back(Rgba{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb),
                    std::uint8_t(std::lround(std::clamp(alphas[i], 0.0, 1.0) * 255))});
                f.gradientRatios.push_back(std::uint8_t(std::clamp(ratios[i], 0.0, 255.0)));
            }
            if (count == 0)
                return std::nullopt;
        }
        f.blurX = blur(number(bevel ? 6 : 5));
        f.blurY = blur(number(bevel ? 7 : 6));
        f.strength = std::clamp(number(bevel ? 8 : 7), 0.0, 255.0);
        f.passes = passes(bevel ? 9 : 8);
        const std::string type = vm.toStdString(v[bevel ? 10 : 9]);
        f.inner = type == "inner";
        f.onTop = type == "full";
        f.knockout = flag(bevel ? 11 : 10);
        f.compositeSource = !f.knockout;
    } else if (name == "ColorMatrixFilter") {
        f.type = Filter::Type::ColorMatrix;
        const std::vector<double> matrix = numbersOf(vm, v[0], 20);
        for (std::size_t i = 0; i < 20; ++i)
            f.matrix[i] = i < matrix.size() ? float(matrix[i]) : (i % 6 == 0 ? 1.0f : 0.0f);
    } else if (name == "ConvolutionFilter") {
        f.type = Filter::Type::Convolution;
        f.matrixX = std::clamp(int(number(0)), 0, 15);
        f.matrixY = std::clamp(int(number(1)), 0, 15);
        const std::vector<double> matrix = numbersOf(vm, v[2], std::size_t(f.matrixX * f.matrixY));
        for (std::size_t i = 0; i < std::size_t(f.matrixX * f.matrixY); ++i)
            f.convolution.push_back(i < matrix.size() ? float(matrix[i]) : 0.0f);
        f.divisor = float(number(3));
        f.bias = float(number(4));
        f.preserveAlpha = flag(5);
        f.clamp = flag(6);
        f.color = colorAt(vm, v, 7, 8);
    } else {
        // DisplacementMapFilter: not drawn.
        return std::nullopt;
    }
    return f;
}

void installFilterClasses(Interpreter& vm, Object* global)
{
    Object* package = scriptPackage(vm, global, "flash.filters");
    Object* baseProto = vm.newObject();
    vm.defineValue(package, "BitmapFilter", Value::object(vm.newNative(bitmapFilterConstructor, baseProto)));
    vm.defineMethod(baseProto, "clone", clone);
    installFilters(vm, package, baseProto, std::make_index_sequence<9>());
}

} // namespace velumo::engine::avm1
