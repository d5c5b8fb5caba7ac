#pragma once

#include <cstdint>

namespace velumo {

// The random generator of random play: a 32-bit linear congruential generator that starts at 0
// and is never reseeded, so every run picks the same sequence of rows.
class ListRandom {
public:
    // seed := seed * 134775813 + 1 (mod 2^32); r := (count * seed) div 2^32.
    int draw(int count);
    // RandomIndex: draws until the row differs from `current`.
    int randomIndex(int current, int count);

    std::uint32_t seed() const { return m_seed; }

private:
    std::uint32_t m_seed = 0;
};

// The target row of NextFile and PrevFile for `selected` (-1 when none) among `count` items.
// Random play needs more than two items; with one or two it steps in order.
int nextFileTarget(int selected, int count, bool random, ListRandom& generator);
int prevFileTarget(int selected, int count, bool random, ListRandom& generator);

} // namespace velumo
