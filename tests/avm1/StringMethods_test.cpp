#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

using namespace velumo::test;
using sw::Op;

namespace {

// trace(text.method(args...)) in a movie of `version`, as the reference prints it.
struct StringCase {
    const char* name;
    int version;
    const char* text;
    const char* method;
    std::vector<sw::PushItem> args;
    const char* expected;
};

class StringMethods : public ::testing::TestWithParam<StringCase> { };

TEST_P(StringMethods, TraceTheResult)
{
    const auto& c = GetParam();
    sw::ActionAssembler a;
    a.push({"s", c.text}).op(Op::SetVariable);
    for (auto it = c.args.rbegin(); it != c.args.rend(); ++it)
        a.push({*it});
    a.push({double(c.args.size()), "s"}).op(Op::GetVariable).push({c.method}).op(Op::CallMethod).op(Op::Trace);
    EXPECT_EQ(traces(a, c.version), std::vector<std::string>{c.expected});
}

INSTANTIATE_TEST_SUITE_P(Table, StringMethods,
    ::testing::Values(StringCase{"charAtWrapsIndexTo32Bits", 8, "Hello", "charAt", {4294967297.0}, "e"},
        StringCase{"indexOfWrapsStart", 8, "aaatestFOOtest", "indexOf", {"test", 4294967300.0}, "10"},
        StringCase{"indexOfEmptyPastTheEnd", 8, "abc", "indexOf", {"", 100.0}, "-1"},
        StringCase{"indexOfWithoutArguments", 8, "abc", "indexOf", {}, "undefined"},
        StringCase{
            "lastIndexOfUndefinedStartIsTheEnd", 8, "aaatestFOOtest", "lastIndexOf", {"test", sw::Undefined{}}, "10"},
        StringCase{"lastIndexOfNullStartIsZero", 8, "aaatestFOOtest", "lastIndexOf", {"test", sw::Null{}}, "-1"},
        StringCase{"sliceWithoutArguments", 8, "abc", "slice", {}, "undefined"},
        StringCase{"sliceWrapsBothEnds", 8, "Hello", "slice", {4294967296.0, 4294967298.0}, "He"},
        StringCase{"substrNegativeCountFromTheEnd", 8, "abcd", "substr", {-2.0, -3.0}, "c"},
        StringCase{"substrNegativeCountReachingTheEnd", 8, "abcd", "substr", {-2.0, -2.0}, ""},
        StringCase{"substrNegativeCountLong", 8, "hello world", "substr", {3.0, -4.0}, "lo worl"},
        StringCase{"substrWithoutArguments", 8, "abc", "substr", {}, "undefined"},
        StringCase{"charCodeAtPastTheEndSwf5", 5, "foo", "charCodeAt", {9.0}, "0"},
        StringCase{"charCodeAtPastTheEndSwf6", 6, "foo", "charCodeAt", {9.0}, "NaN"},
        StringCase{"toUpperCaseLatin", 8, "\u00e9\u00ff", "toUpperCase", {}, "\u00c9\u0178"},
        StringCase{"toUpperCaseFinalSigmaByPosition", 8, "\u03c2", "toUpperCase", {}, "\u03a2"},
        StringCase{"toUpperCaseYpogegrammeniTitleForm", 8, "\u1f80", "toUpperCase", {}, "\u1f88"},
        StringCase{"toLowerCaseDottedCapitalI", 8, "\u0130", "toLowerCase", {}, "i"},
        StringCase{"toLowerCaseGeorgian", 8, "\u10a0", "toLowerCase", {}, "\u10d0"},
        StringCase{"toLowerCaseLaterLettersStay", 8, "\u023a", "toLowerCase", {}, "\u023a"}),
    [](const auto& info) { return info.param.name; });

// s.split(args...): the count and the elements joined with "|".
struct SplitCase {
    const char* name;
    int version;
    std::vector<sw::PushItem> args;
    const char* expected;
};

class StringSplit : public ::testing::TestWithParam<SplitCase> { };

TEST_P(StringSplit, CountAndElements)
{
    const auto& c = GetParam();
    sw::ActionAssembler a;
    a.push({"s", "a,b,c"}).op(Op::SetVariable);
    a.push({"parts"});
    for (auto it = c.args.rbegin(); it != c.args.rend(); ++it)
        a.push({*it});
    a.push({double(c.args.size()), "s"}).op(Op::GetVariable).push({"split"}).op(Op::CallMethod).op(Op::SetVariable);
    a.push({"|", 1.0, "parts"}).op(Op::GetVariable).push({"join"}).op(Op::CallMethod);
    a.push({":", "parts"}).op(Op::GetVariable).push({"length"}).op(Op::GetMember);
    a.op(Op::StackSwap).op(Op::Add2).op(Op::StackSwap).op(Op::Add2).op(Op::Trace);
    EXPECT_EQ(traces(a, c.version), std::vector<std::string>{c.expected});
}

INSTANTIATE_TEST_SUITE_P(Table, StringSplit,
    ::testing::Values(SplitCase{"comma", 8, {","}, "3:a|b|c"},
        SplitCase{"negativeLimitGivesNothing", 8, {",", -100.0}, "0:"},
        SplitCase{"nullLimitGivesNothing", 8, {",", sw::Null{}}, "0:"},
        SplitCase{"emptySeparatorSplitsUnits", 8, {""}, "5:a|,|b|,|c"},
        SplitCase{"noSeparatorIsTheWhole", 8, {}, "1:a,b,c"},
        SplitCase{"noSeparatorSplitsAtCommasInSwf5", 5, {}, "3:a|b|c"},
        SplitCase{"emptySeparatorSplitsNothingInSwf5", 5, {""}, "1:a,b,c"}),
    [](const auto& info) { return info.param.name; });

} // namespace

TEST(StringMethods, ComparisonsAndTraceFollowCodePoints)
{
    // A surrogate pair written as two 3-byte sequences compares above U+FF61 (by code point),
    // and a lone half prints as U+FFFD; a trace line ends at a NUL.
    sw::ActionAssembler a;
    a.push({"\uff61", "\xed\xa0\x80\xed\xb0\x82"}).op(Op::Less2).op(Op::Trace);
    a.push({"x\xed\xa0\x80y"}).op(Op::Trace);
    a.push({"P", 0.0}).op(Op::AsciiToChar).op(Op::Add2).push({"R"}).op(Op::Add2).op(Op::Trace);
    a.push({82.0, 0.0, 80.0, 3.0, "String"}).op(Op::GetVariable).push({"fromCharCode"});
    a.op(Op::CallMethod).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"true", "x\xef\xbf\xbdy", "PR", "P"}));
}
