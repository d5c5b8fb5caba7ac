#include "engine/codec/H263Deblocking.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace velumo::engine {

namespace {

// The filter's strength for quantizers 1 to 31.
constexpr std::array<int, 32> Strength{
    0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12};

// A step of `x` is followed up to the strength, then less and less, and not at all from twice it.
int upDownRamp(int x, int strength)
{
    const int magnitude = std::abs(x);
    const int kept = std::max(0, magnitude - std::max(0, 2 * (magnitude - strength)));
    return x < 0 ? -kept : kept;
}

// Four pixels across an edge, a and b on one side, c and d on the other.
void filterAcross(std::uint8_t& a, std::uint8_t& b, std::uint8_t& c, std::uint8_t& d, int strength)
{
    const int A = a, B = b, C = c, D = d;
    const int step = (A - 4 * B + 4 * C - D) / 8;
    const int d1 = upDownRamp(step, strength);
    b = std::uint8_t(std::clamp(B + d1, 0, 255));
    c = std::uint8_t(std::clamp(C - d1, 0, 255));
    const int limit = std::abs(d1 / 2);
    const int d2 = std::clamp((A - D) / 4, -limit, limit);
    a = std::uint8_t(std::clamp(A - d2, 0, 255));
    d = std::uint8_t(std::clamp(D + d2, 0, 255));
}

} // namespace

std::optional<int> sorensonDeblockingQuantizer(Bytes picture)
{
    // PictureStartCode (17), Version (5), TemporalReference (8), PictureSize (3), the custom
    // size (8 + 8 or 16 + 16 bits for sizes 0 and 1), PictureType (2), DeblockingFlag (1),
    // Quantizer (5).
    std::size_t bit = 0;
    const auto read = [&](int count) -> std::optional<int> {
        if ((bit + std::size_t(count) + 7) / 8 > picture.size())
            return std::nullopt;
        int value = 0;
        for (int i = 0; i < count; ++i, ++bit)
            value = value << 1 | ((picture[bit / 8] >> (7 - bit % 8)) & 1);
        return value;
    };
    bit = 30;
    const auto size = read(3);
    if (!size)
        return std::nullopt;
    if (*size == 0)
        bit += 16;
    else if (*size == 1)
        bit += 32;
    bit += 2;
    const auto flag = read(1);
    const auto quantizer = read(5);
    if (!flag || !quantizer || *flag == 0 || *quantizer == 0)
        return std::nullopt;
    return *quantizer;
}

void deblockH263Plane(std::uint8_t* plane, int width, int height, int stride, int quantizer)
{
    if (!plane || width <= 0 || height <= 0 || quantizer <= 0)
        return;
    const int strength = Strength[std::size_t(std::min(quantizer, 31))];
    for (int y = 8; y + 1 < height; y += 8) {
        std::uint8_t* above = plane + std::ptrdiff_t(y - 2) * stride;
        for (int x = 0; x < width; ++x)
            filterAcross(above[x], above[x + stride], above[x + 2 * stride], above[x + 3 * stride], strength);
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = plane + std::ptrdiff_t(y) * stride;
        for (int x = 8; x + 1 < width; x += 8)
            filterAcross(row[x - 2], row[x - 1], row[x], row[x + 1], strength);
    }
}

} // namespace velumo::engine
