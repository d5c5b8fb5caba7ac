#include "engine/avm1/NumberToString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace velumo::engine::avm1;

struct NumberCase {
    double value;
    const char* text;
};

TEST(NumberToString, PrintsAsTheReferenceTraces)
{
    const double inf = std::numeric_limits<double>::infinity();
    const NumberCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {std::nan(""), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
        {12345, "12345"},
        {-10, "-10"},
        {4294967295.0, "4294967295"},
        {1594844387653.0, "1594844387653"},
        {-1594844340001.0, "-1594844340001"},
        {5.5, "5.5"},
        {12345.6789, "12345.6789"},
        {99999.99999, "99999.99999"},
        {0.9, "0.9"},
        {-0.1, "-0.1"},
        {12.3, "12.3"},
        {-22222222222222222.0, "-2.22222222222222e+16"},
        {-22222222.222222222, "-22222222.2222222"},
        {5e-25, "5e-25"},
        {1e-98, "1e-98"},
        {-1.23234e68, "-1.23234e+68"},
        {2e19, "2e+19"},
        {-2.123123123219e20, "-2.123123123219e+20"},
        {1.010101e107, "1.010101e+107"},
        {1.010101e-13, "1.010101e-13"},
        {8.64e15, "8.64e+15"},
        {8.64e15 + 1, "8.64e+15"},
        {-8.64e15 + 59999, "-8.63999999994e+15"},
        {-8.64e15 + 23, "-8.63999999999998e+15"},
        {-std::numeric_limits<double>::min(), "-2.2250738585072e-308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247e-324"},
        // Rounding up would name a number past the largest double: the digits are cut.
        {std::numeric_limits<double>::max(), "1.79769313486231e+308"},
        {-std::numeric_limits<double>::max(), "-1.79769313486231e+308"},
        {1.79769313486231e308, "1.79769313486231e+308"},
        {1.7976931348622e308, "1.7976931348622e+308"},
        {std::sin(1.0), "0.841470984807897"},
        {std::cos(1.0), "0.54030230586814"},
        {std::tan(1.0), "1.5574077246549"},
        {std::sqrt(2.0), "1.4142135623731"},
        {std::exp(1.0), "2.71828182845905"},
        {std::log(2.0), "0.693147180559945"},
        {-std::atan(1.0), "-0.785398163397448"},
        {std::acos(-1.0), "3.14159265358979"},
        {-345.0 - 160.0 / 60000.0, "-345.002666666667"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberToString(c.value), c.text) << c.text;
        EXPECT_EQ(formatNumber(c.value).view(), c.text) << c.text;
    }
}

// Where the plain decimal form ends: 15 integer digits, and four zeros after the point.
TEST(NumberToString, SwitchesToExponentFormAtTheEdges)
{
    const NumberCase cases[] = {
        {999999999999999.0, "999999999999999"},
        {1e15, "1e+15"},
        {123456789012345.6, "123456789012346"},
        {999999999999999.9, "1e+15"},
        {1e21, "1e+21"},
        {0.0001, "0.0001"},
        {0.000123456789012345678, "0.000123456789012346"},
        {0.00001, "1e-5"},
        {1.5e-7, "1.5e-7"},
        {-0.0000999999999999999999, "-0.0001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberToString(c.value), c.text) << c.text;
}

TEST(NumberToString, AppendsWithoutReplacing)
{
    std::string out = "x = ";
    appendNumber(out, -2.5);
    appendNumber(out, 1e300);
    EXPECT_EQ(out, "x = -2.51e+300");
}

TEST(NumberToString, RadixPrintsTheSignedIntegerValue)
{
    struct RadixCase {
        double value;
        int radix;
        const char* text;
    };
    const RadixCase cases[] = {
        {255, 16, "ff"},
        {0xaabbccdc, 16, "-55443324"},
        {5, 2, "101"},
        {-255, 16, "-ff"},
        {35, 36, "z"},
        {1296, 36, "100"},
        {7.9, 8, "7"},
        {-7.9, 2, "-111"},
        {0, 2, "0"},
        {-2147483648.0, 2, "-10000000000000000000000000000000"},
        {std::nan(""), 16, "-(0000000"},
        {12.5, 10, "12.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberToStringRadix(c.value, c.radix), c.text) << c.value << " radix " << c.radix;
}

} // namespace

TEST(NumberToString, RadixOfNaNIsTheIndefiniteInteger)
{
    using velumo::engine::avm1::numberToStringRadix;
    const double nan = std::nan("");
    EXPECT_EQ(numberToStringRadix(nan, 2), "-/0000000000000000000000000000000");
    EXPECT_EQ(numberToStringRadix(nan, 4), "-.000000000000000");
    EXPECT_EQ(numberToStringRadix(nan, 16), "-(0000000");
    EXPECT_EQ(numberToStringRadix(nan, 10), "NaN");
    EXPECT_EQ(numberToStringRadix(255, 16), "ff");
    EXPECT_EQ(numberToStringRadix(-255, 2), "-11111111");
}
