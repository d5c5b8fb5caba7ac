#include "tests/avm1/Avm1Fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velumo::test;
using sw::Op;

namespace {

// trace(new Date(time).method(args...)), in UTC so the machine's time zone does not matter;
// the results are the reference's.
struct SetterCase {
    const char* name;
    double time;
    const char* method;
    std::vector<sw::PushItem> args;
    const char* expected;
};

class DateSetters : public ::testing::TestWithParam<SetterCase> { };

TEST_P(DateSetters, AsTheReferenceSetsThem)
{
    const auto& c = GetParam();
    sw::ActionAssembler a;
    for (auto it = c.args.rbegin(); it != c.args.rend(); ++it)
        a.push({*it});
    a.push({double(c.args.size()), c.time, 1.0, "Date"}).op(Op::NewObject);
    a.push({c.method}).op(Op::CallMethod).op(Op::Trace);
    EXPECT_EQ(traces(a), std::vector<std::string>{c.expected});
}

constexpr double kSummer2020 = 1594844387653; // 2020-07-15 20:19:47.653 UTC
const double kNaN = std::nan("");
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Table, DateSetters,
    ::testing::Values(
        // setMinutes takes NaN and the infinities as -2^31, for each of its arguments.
        SetterCase{"minutesNaN", kSummer2020, "setUTCMinutes", {kNaN}, "-127254175632347"},
        SetterCase{"minutesInfinity", kSummer2020, "setUTCMinutes", {kInf}, "-127254175632347"},
        SetterCase{"minutesMissing", kSummer2020, "setUTCMinutes", {}, "-127254175632347"},
        SetterCase{"secondsOfMinutesNaN", kSummer2020, "setUTCMinutes", {0.0, kNaN}, "-552640447347"},
        SetterCase{"millisecondsOfMinutesNaN", kSummer2020, "setUTCMinutes", {0.0, 0.0, -kInf}, "1592695716352"},
        // setMonth reads a NaN month as January; an infinite one is invalid.
        SetterCase{"monthNaN", kSummer2020, "setUTCMonth", {kNaN}, "1579119587653"},
        SetterCase{"monthNaNWithDate", kSummer2020, "setUTCMonth", {kNaN, 0.0}, "1577823587653"},
        SetterCase{"monthInfinity", kSummer2020, "setUTCMonth", {kInf}, "NaN"},
        SetterCase{"dateOfMonthNaN", kSummer2020, "setUTCMonth", {0.0, kNaN}, "NaN"},
        // The other setters make the date invalid.
        SetterCase{"hoursNaN", kSummer2020, "setUTCHours", {kNaN}, "NaN"},
        SetterCase{"secondsNaN", kSummer2020, "setUTCSeconds", {kNaN}, "NaN"},
        // An invalid or infinite date stays invalid when its year is set.
        SetterCase{"yearOfInvalid", kNaN, "setUTCFullYear", {2000.0}, "NaN"},
        SetterCase{"yearOfInfinite", kInf, "setUTCFullYear", {2000.0, 11.0, 31.0}, "NaN"},
        SetterCase{"yearOfValid", 0.0, "setUTCFullYear", {2000.0, 11.0, 31.0}, "978220800000"}),
    [](const auto& info) { return info.param.name; });

} // namespace

TEST(Date, UtcNeedsAYearAndAMonth)
{
    // trace(Date.UTC()); trace(Date.UTC(1)); trace(Date.UTC(2000, 0))
    sw::ActionAssembler a;
    for (std::vector<double> args : {std::vector<double>{}, {1.0}, {0.0, 2000.0}}) {
        for (double arg : args)
            a.push({arg});
        a.push({double(args.size()), "Date"}).op(Op::GetVariable).push({"UTC"}).op(Op::CallMethod).op(Op::Trace);
    }
    EXPECT_EQ(traces(a), (std::vector<std::string>{"undefined", "undefined", "946684800000"}));
}

TEST(Date, SetYearIsSetFullYearWithTwoDigitYears)
{
    // d = new Date(1594844387653); e = new Date(1594844387653);
    // trace(d.setYear(99, 11, 31) == e.setFullYear(1999, 11, 31)); trace(d.setYear(2000, 1) == e.setFullYear(2000, 1))
    sw::ActionAssembler a;
    for (const char* name : {"d", "e"})
        a.push({name, kSummer2020, 1.0, "Date"}).op(Op::NewObject).op(Op::SetVariable);
    auto call = [&](const char* object, const char* method, std::vector<double> args) {
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            a.push({*it});
        a.push({double(args.size()), object}).op(Op::GetVariable).push({method}).op(Op::CallMethod);
    };
    call("d", "setYear", {99.0, 11.0, 31.0});
    call("e", "setFullYear", {1999.0, 11.0, 31.0});
    a.op(Op::Equals2).op(Op::Trace);
    call("d", "setYear", {2000.0, 1.0});
    call("e", "setFullYear", {2000.0, 1.0});
    a.op(Op::Equals2).op(Op::Trace);
    EXPECT_EQ(traces(a), (std::vector<std::string>{"true", "true"}));
}
