#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velumo::test;
using sw::Op;

namespace {

// trace(a <op> b) in a movie of `version`.
struct BinaryCase {
    const char* name;
    int version;
    sw::PushItem a;
    sw::PushItem b;
    Op op;
    const char* expected;
};

class BinaryOperators : public ::testing::TestWithParam<BinaryCase> { };

TEST_P(BinaryOperators, TraceTheResult)
{
    const auto& c = GetParam();
    sw::ActionAssembler script;
    script.push({c.a, c.b}).op(c.op).op(Op::Trace);
    EXPECT_EQ(traces(script, c.version), std::vector<std::string>{c.expected});
}

INSTANTIATE_TEST_SUITE_P(Table, BinaryOperators,
    ::testing::Values(BinaryCase{"addNumbers", 8, 1.0, 2.0, Op::Add2, "3"},
        BinaryCase{"addFractions", 8, 0.1, 0.2, Op::Add2, "0.3"},
        BinaryCase{"addStringAndNumber", 8, "a", 1.0, Op::Add2, "a1"},
        BinaryCase{"addNumberAndString", 8, 1.0, "2", Op::Add2, "12"},
        BinaryCase{"addBooleanAndNumber", 8, true, 1.0, Op::Add2, "2"},
        BinaryCase{"addNullSwf7", 7, sw::Null{}, 1.0, Op::Add2, "NaN"},
        BinaryCase{"addNullSwf6", 6, sw::Null{}, 1.0, Op::Add2, "1"},
        BinaryCase{"addUndefinedStringSwf7", 7, sw::Undefined{}, "x", Op::Add2, "undefinedx"},
        BinaryCase{"addUndefinedStringSwf6", 6, sw::Undefined{}, "x", Op::Add2, "x"},
        BinaryCase{"subtractString", 8, "5", 2.0, Op::Subtract, "3"},
        BinaryCase{"divideByZero", 8, 1.0, 0.0, Op::Divide, "Infinity"},
        BinaryCase{"divideNegativeByZero", 8, -1.0, 0.0, Op::Divide, "-Infinity"},
        BinaryCase{"zeroByZero", 8, 0.0, 0.0, Op::Divide, "NaN"},
        BinaryCase{"moduloPositive", 8, 7.0, 3.0, Op::Modulo, "1"},
        BinaryCase{"moduloNegative", 8, -7.0, 3.0, Op::Modulo, "-1"},
        BinaryCase{"bitAnd", 8, 5.0, 3.0, Op::BitAnd, "1"}, BinaryCase{"bitOr", 8, 5.0, 3.0, Op::BitOr, "7"},
        BinaryCase{"bitXor", 8, 5.0, 3.0, Op::BitXor, "6"},
        BinaryCase{"shiftIntoSign", 8, 1.0, 31.0, Op::BitLShift, "-2147483648"},
        BinaryCase{"shiftCountWraps", 8, 1.0, 33.0, Op::BitLShift, "2"},
        BinaryCase{"signedShiftRight", 8, -8.0, 1.0, Op::BitRShift, "-4"},
        BinaryCase{"unsignedShiftRight", 8, -1.0, 0.0, Op::BitURShift, "4294967295"},
        BinaryCase{"orWrapsTo32Bits", 8, 4294967296.0, 0.0, Op::BitOr, "0"},
        BinaryCase{"orWrapsToNegative", 8, 2147483648.0, 0.0, Op::BitOr, "-2147483648"},
        BinaryCase{"looseNumberString", 8, 1.0, "1", Op::Equals2, "true"},
        BinaryCase{"looseNullUndefined", 8, sw::Null{}, sw::Undefined{}, Op::Equals2, "true"},
        BinaryCase{"looseNullZero", 8, sw::Null{}, 0.0, Op::Equals2, "false"},
        BinaryCase{"looseBooleanNumber", 8, true, 1.0, Op::Equals2, "true"},
        BinaryCase{"strictNumberString", 8, 1.0, "1", Op::StrictEquals, "false"},
        BinaryCase{"strictStrings", 8, "ab", "ab", Op::StrictEquals, "true"},
        BinaryCase{"lessNumbers", 8, 1.0, 2.0, Op::Less2, "true"},
        BinaryCase{"lessStringsCompareText", 8, "10", "9", Op::Less2, "true"},
        BinaryCase{"lessMixedComparesNumbers", 8, "10", 9.0, Op::Less2, "false"},
        BinaryCase{"lessNaNIsUndefined", 8, "x", 1.0, Op::Less2, "undefined"},
        BinaryCase{"greaterNumbers", 8, 2.0, 1.0, Op::Greater, "true"},
        BinaryCase{"stringGreater", 8, "b", "a", Op::StringGreater, "true"},
        BinaryCase{"stringAdd", 8, "ab", "cd", Op::StringAdd, "abcd"},
        BinaryCase{"stringEqualsIsText", 8, "1.0", "1", Op::StringEquals, "false"},
        BinaryCase{"looseNaNEqualsNaN", 8, std::nan(""), std::nan(""), Op::Equals2, "true"},
        BinaryCase{"looseTextNaNIsNotNaN", 8, "x", std::nan(""), Op::Equals2, "false"},
        BinaryCase{"swf4EqualsIsNumeric", 4, "1.0", "1", Op::Equals, "1"},
        BinaryCase{"swf4LessGivesNumber", 4, 1.0, 2.0, Op::Less, "1"},
        BinaryCase{"swf4AndGivesNumber", 4, 1.0, 0.0, Op::And, "0"},
        BinaryCase{"largeNumberExponent", 8, 1e20, 10.0, Op::Multiply, "1e+21"},
        BinaryCase{"smallNumberExponent", 8, 1.5e-6, 10.0, Op::Divide, "1.5e-7"}),
    [](const auto& info) { return info.param.name; });

// trace(<op> a)
struct UnaryCase {
    const char* name;
    int version;
    sw::PushItem a;
    Op op;
    const char* expected;
};

class UnaryOperators : public ::testing::TestWithParam<UnaryCase> { };

TEST_P(UnaryOperators, TraceTheResult)
{
    const auto& c = GetParam();
    sw::ActionAssembler script;
    script.push({c.a}).op(c.op).op(Op::Trace);
    EXPECT_EQ(traces(script, c.version), std::vector<std::string>{c.expected});
}

INSTANTIATE_TEST_SUITE_P(Table, UnaryOperators,
    ::testing::Values(UnaryCase{"typeofNumber", 8, 1.0, Op::TypeOf, "number"},
        UnaryCase{"typeofString", 8, "", Op::TypeOf, "string"},
        UnaryCase{"typeofNull", 8, sw::Null{}, Op::TypeOf, "null"},
        UnaryCase{"typeofUndefined", 8, sw::Undefined{}, Op::TypeOf, "undefined"},
        UnaryCase{"typeofBoolean", 8, false, Op::TypeOf, "boolean"},
        UnaryCase{"notEmptyStringSwf7", 7, "", Op::Not, "true"}, UnaryCase{"notTextSwf7", 7, "a", Op::Not, "false"},
        UnaryCase{"notTextSwf6IsNumeric", 6, "a", Op::Not, "true"},
        UnaryCase{"increment", 8, 1.5, Op::Increment, "2.5"}, UnaryCase{"decrementString", 8, "3", Op::Decrement, "2"},
        UnaryCase{"toIntegerTruncates", 8, -2.7, Op::ToInteger, "-2"},
        UnaryCase{"toNumberOfText", 8, "12", Op::ToNumber, "12"},
        UnaryCase{"toStringOfTrue", 8, true, Op::ToString, "true"},
        UnaryCase{"negativeZeroPrintsZero", 8, -0.0, Op::ToString, "0"},
        UnaryCase{"charCode", 8, "A", Op::CharToAscii, "65"}, UnaryCase{"charFromCode", 8, 66.0, Op::AsciiToChar, "B"},
        UnaryCase{"stringLength", 8, "abc", Op::StringLength, "3"}),
    [](const auto& info) { return info.param.name; });

} // namespace

TEST(Operators, StringExtractCountsFromOne)
{
    sw::ActionAssembler script;
    script.push({"abcdef", 2.0, 3.0}).op(Op::StringExtract).op(Op::Trace);
    script.push({"abcdef", 5.0, -1.0}).op(Op::StringExtract).op(Op::Trace);
    EXPECT_EQ(traces(script), (std::vector<std::string>{"bcd", "ef"}));
}

TEST(Operators, ObjectOperandsConvertThroughValueOfAndToString)
{
    // o = {valueOf: function() { return 5 }}; trace(o + 1); trace(o + "x")
    sw::ActionAssembler five;
    five.push({5.0}).op(Op::Return);
    sw::ActionAssembler script;
    script.push({"o", "valueOf"}).defineFunction("", {}, five).push({1.0}).op(Op::InitObject).op(Op::SetVariable);
    script.push({"o"}).op(Op::GetVariable).push({1.0}).op(Op::Add2).op(Op::Trace);
    script.push({"o"}).op(Op::GetVariable).push({"x"}).op(Op::Add2).op(Op::Trace);
    EXPECT_EQ(traces(script), (std::vector<std::string>{"6", "5x"}));
}

TEST(Operators, AThrowInsideValueOfReachesTheScriptsCatch)
{
    // o = {valueOf: function() { throw "from valueOf" }};
    // try { trace(o * 2) } catch (e) { trace("caught " + e) }
    sw::ActionAssembler thrower;
    thrower.push({"from valueOf"}).op(Op::Throw);
    sw::ActionAssembler body;
    body.push({"o"}).op(Op::GetVariable).push({2.0}).op(Op::Multiply).op(Op::Trace);
    sw::ActionAssembler handler;
    handler.push({"caught ", "e"}).op(Op::GetVariable).op(Op::Add2).op(Op::Trace);
    sw::ActionAssembler script;
    script.push({"o", "valueOf"}).defineFunction("", {}, thrower).push({1.0}).op(Op::InitObject).op(Op::SetVariable);
    script.tryCatch(body, "e", &handler, nullptr);
    EXPECT_EQ(traces(script), std::vector<std::string>{"caught from valueOf"});
}

TEST(Operators, ConversionsDoNotAskResolveAndAnObjectWithoutMethodsHasNoPrimitive)
{
    // o = {__proto__: null, __resolve: f}: trace(String(o)); trace(o == undefined)
    sw::ActionAssembler resolver;
    resolver.push({"resolved"}).op(Op::Return);
    sw::ActionAssembler script;
    script.push({"o", "__proto__", sw::Null{}, "__resolve"}).defineFunction("", {}, resolver);
    script.push({2.0}).op(Op::InitObject).op(Op::SetVariable);
    script.push({"o"}).op(Op::GetVariable).op(Op::ToString).op(Op::Trace);
    script.push({"o"}).op(Op::GetVariable).push({sw::Undefined{}}).op(Op::Equals2).op(Op::Trace);
    EXPECT_EQ(traces(script), (std::vector<std::string>{"[type Object]", "true"}));
}

TEST(Operators, Swf4CodeSeesNoGlobalsAndComparesToBooleans)
{
    // trace(typeof NaN); trace(typeof (1 < 2)); trace(1 < 2)
    sw::ActionAssembler a;
    a.push({"NaN"}).op(Op::GetVariable).op(Op::TypeOf).op(Op::Trace);
    a.push({1.0, 2.0}).op(Op::Less).op(Op::TypeOf).op(Op::Trace);
    a.push({1.0, 2.0}).op(Op::Less).op(Op::Trace);
    EXPECT_EQ(traces(a, 4), (std::vector<std::string>{"undefined", "boolean", "1"}));
    EXPECT_EQ(traces(a, 5), (std::vector<std::string>{"number", "boolean", "true"}));
}

TEST(Operators, APlainObjectInAComparisonIsFalseAndStopsTheConversions)
{
    // o = {valueOf: function() { trace("valueOf"); return 1 }}; trace({} < 0); trace({} < o)
    sw::ActionAssembler valueOf;
    valueOf.push({"valueOf"}).op(Op::Trace).push({1.0}).op(Op::Return);
    sw::ActionAssembler a;
    a.push({"o", "valueOf"}).defineFunction("", {}, valueOf).push({1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({0.0}).op(Op::InitObject).push({0.0}).op(Op::Less2).op(Op::Trace);
    a.push({0.0}).op(Op::InitObject).push({"o"}).op(Op::GetVariable).op(Op::Less2).op(Op::Trace);
    a.push({0.0, "o"}).op(Op::GetVariable).op(Op::Less2).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"false", "false", "valueOf", "true"}));
}

TEST(Operators, ObjectsWhoseMethodsGiveObjectsPrintTheirType)
{
    // o = {toString: f, valueOf: f} with f returning this; trace(o + "c")
    sw::ActionAssembler self;
    self.push({"this"}).op(Op::GetVariable).op(Op::Return);
    sw::ActionAssembler a;
    a.push({"o", "toString"}).defineFunction("", {}, self).push({"valueOf"}).defineFunction("", {}, self);
    a.push({2.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({"o"}).op(Op::GetVariable).push({"c"}).op(Op::Add2).op(Op::Trace);
    EXPECT_EQ(traces(a), std::vector<std::string>{"[type Object]c"});
}

TEST(Operators, AddConvertsTheSecondOperandFirstAndAPlainObjectIsNaNBesideANumber)
{
    // a = {valueOf: () => { trace("a"); return 1 }}; b likewise with 2; trace(a + b);
    // trace({} + 1); trace({} + "x")
    sw::ActionAssembler one;
    one.push({"a"}).op(Op::Trace).push({1.0}).op(Op::Return);
    sw::ActionAssembler two;
    two.push({"b"}).op(Op::Trace).push({2.0}).op(Op::Return);
    sw::ActionAssembler a;
    a.push({"a", "valueOf"}).defineFunction("", {}, one).push({1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({"b", "valueOf"}).defineFunction("", {}, two).push({1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({"a"}).op(Op::GetVariable).push({"b"}).op(Op::GetVariable).op(Op::Add2).op(Op::Trace);
    a.push({0.0}).op(Op::InitObject).push({1.0}).op(Op::Add2).op(Op::Trace);
    a.push({0.0}).op(Op::InitObject).push({"x"}).op(Op::Add2).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"b", "a", "3", "NaN", "[object Object]x"}));
}

TEST(Operators, StringConversionAcceptsOnlyAStringFromToString)
{
    // o = {toString: () => { trace("t"); return 4 }}; trace(o); trace("4" == o); t = {toString: () => "x"}
    // trace(t + "y")
    sw::ActionAssembler four;
    four.push({"t"}).op(Op::Trace).push({4.0}).op(Op::Return);
    sw::ActionAssembler text;
    text.push({"x"}).op(Op::Return);
    sw::ActionAssembler a;
    a.push({"o", "toString"}).defineFunction("", {}, four).push({1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({"o"}).op(Op::GetVariable).op(Op::Trace);
    a.push({"4", "o"}).op(Op::GetVariable).op(Op::Equals2).op(Op::Trace);
    a.push({"t", "toString"}).defineFunction("", {}, text).push({1.0}).op(Op::InitObject).op(Op::SetVariable);
    a.push({"t"}).op(Op::GetVariable).push({"y"}).op(Op::Add2).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"t", "[type Object]", "false", "xy"}));
}

TEST(Operators, UpToSwf5TwoObjectsCompareByTheirValueOf)
{
    // a = new Object(1); b = new Object(1); trace(a == b); trace({} == {}); trace(a == a)
    sw::ActionAssembler a;
    a.push({"a", 1.0, 1.0, "Object"}).op(Op::NewObject).op(Op::SetVariable);
    a.push({"b", 1.0, 1.0, "Object"}).op(Op::NewObject).op(Op::SetVariable);
    a.push({"a"}).op(Op::GetVariable).push({"b"}).op(Op::GetVariable).op(Op::Equals2).op(Op::Trace);
    a.push({0.0}).op(Op::InitObject).push({0.0}).op(Op::InitObject).op(Op::Equals2).op(Op::Trace);
    a.push({"a"}).op(Op::GetVariable).push({"a"}).op(Op::GetVariable).op(Op::Equals2).op(Op::Trace);
    EXPECT_EQ(traces(a, 5), (std::vector<std::string>{"true", "false", "true"}));
    EXPECT_EQ(traces(a, 6), (std::vector<std::string>{"false", "false", "true"}));
}
