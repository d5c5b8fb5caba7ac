#include "engine/avm1/NumberToString.h"

#include "engine/avm1/ValueConvert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace velumo::engine::avm1 {

namespace {

constexpr int SignificantDigits = 15;
// Decimal exponents in (MinPlainExponent, MaxPlainExponent) print without an exponent.
constexpr int MinPlainExponent = -5;
constexpr int MaxPlainExponent = 15;

class TextBuilder {
public:
    explicit TextBuilder(NumberText& text)
        : m_text(text)
    {
    }
    void put(char c) { m_text.chars[m_text.size++] = c; }
    void put(std::string_view s)
    {
        std::memcpy(m_text.chars.data() + m_text.size, s.data(), s.size());
        m_text.size = static_cast<std::uint8_t>(m_text.size + s.size());
    }
    void putZeros(int count)
    {
        for (int i = 0; i < count; ++i)
            put('0');
    }

private:
    NumberText& m_text;
};

void putInteger(TextBuilder& out, long long value)
{
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.put(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

} // namespace

NumberText formatNumber(double value)
{
    NumberText text;
    TextBuilder out(text);
    if (std::isnan(value)) {
        out.put("NaN");
        return text;
    }
    if (std::isinf(value)) {
        out.put(value < 0 ? "-Infinity" : "Infinity");
        return text;
    }
    if (value == 0) {
        out.put('0');
        return text;
    }
    // Integers below 10^15 have at most 15 digits: print them exactly.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value) {
        putInteger(out, static_cast<long long>(value));
        return text;
    }

    // Round once to 15 significant digits; "d.dddddddddddddde[+-]x" is exact and locale-free.
    char sci[40];
    auto result
        = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, SignificantDigits - 1);
    std::string_view s(sci, static_cast<std::size_t>(result.ptr - sci));
    // A rounding that would name a number past the largest double (read back it would be
    // Infinity) cuts the digits instead: Number.MAX_VALUE prints as 1.79769313486231e+308.
    double readBack = 0;
    auto parsed = std::from_chars(s.data(), s.data() + s.size(), readBack);
    if (std::fabs(value) > 1 && (parsed.ec == std::errc::result_out_of_range || std::isinf(readBack))) {
        result = std::to_chars(
            sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, SignificantDigits + 2);
        char* e = std::find(sci, result.ptr, 'e');
        std::copy(e, result.ptr, sci + SignificantDigits + 1);
        result.ptr = sci + SignificantDigits + 1 + (result.ptr - e);
        s = std::string_view(sci, static_cast<std::size_t>(result.ptr - sci));
    }
    std::size_t ePos = s.find('e');
    char digits[SignificantDigits];
    int digitCount = 0;
    for (std::size_t i = 0; i < ePos; ++i) {
        if (s[i] != '.')
            digits[digitCount++] = s[i];
    }
    while (digitCount > 1 && digits[digitCount - 1] == '0')
        --digitCount;
    int exponent = 0;
    std::from_chars(s.data() + ePos + (s[ePos + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);

    if (value < 0)
        out.put('-');
    std::string_view all(digits, static_cast<std::size_t>(digitCount));
    if (exponent <= MinPlainExponent || exponent >= MaxPlainExponent) {
        out.put(digits[0]);
        if (digitCount > 1) {
            out.put('.');
            out.put(all.substr(1));
        }
        out.put('e');
        out.put(exponent < 0 ? '-' : '+');
        putInteger(out, exponent < 0 ? -exponent : exponent);
    } else if (exponent < 0) {
        out.put("0.");
        out.putZeros(-exponent - 1);
        out.put(all);
    } else {
        int integerDigits = exponent + 1;
        if (digitCount <= integerDigits) {
            out.put(all);
            out.putZeros(integerDigits - digitCount);
        } else {
            out.put(all.substr(0, static_cast<std::size_t>(integerDigits)));
            out.put('.');
            out.put(all.substr(static_cast<std::size_t>(integerDigits)));
        }
    }
    return text;
}

std::string numberToString(double value)
{
    return std::string(formatNumber(value).view());
}

void appendNumber(std::string& out, double value)
{
    out.append(formatNumber(value).view());
}

std::string numberToStringRadix(double value, int radix)
{
    if (radix < 2 || radix > 36 || radix == 10)
        return numberToString(value);
    static constexpr char digitChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // NaN and the infinities are the integer -2^31, as the reference converts them. Its
    // negation overflows there, so its digits come from negative remainders: characters below
    // '0' ("-/000..." in base 2), as the reference prints them.
    if (!std::isfinite(value)) {
        const std::int32_t integer = std::numeric_limits<std::int32_t>::min();
        std::string reversed;
        for (std::int32_t n = integer; n != 0; n /= radix) {
            int digit = n % radix;
            reversed += char(digit < 10 ? '0' + digit : 'a' + digit - 10);
        }
        return "-" + std::string(reversed.rbegin(), reversed.rend());
    }
    std::int32_t integer = toInt32(value);
    std::uint32_t magnitude
        = integer < 0 ? 0u - static_cast<std::uint32_t>(integer) : static_cast<std::uint32_t>(integer);
    char buffer[34];
    char* end = buffer + sizeof buffer;
    char* p = end;
    do {
        *--p = digitChars[magnitude % static_cast<std::uint32_t>(radix)];
        magnitude /= static_cast<std::uint32_t>(radix);
    } while (magnitude != 0);
    if (integer < 0)
        *--p = '-';
    return std::string(p, end);
}

} // namespace velumo::engine::avm1
