#include "lists/ListRandom.h"

namespace velumo {

int ListRandom::draw(int count)
{
    m_seed = m_seed * 134775813u + 1u;
    return static_cast<int>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(count)) * m_seed) >> 32);
}

int ListRandom::randomIndex(int current, int count)
{
    if (count <= 1)
        return 0;
    int r = draw(count);
    while (r == current)
        r = draw(count);
    return r;
}

int nextFileTarget(int selected, int count, bool random, ListRandom& generator)
{
    if (random && count > 2)
        return generator.randomIndex(selected, count);
    return selected < count - 1 ? selected + 1 : 0;
}

int prevFileTarget(int selected, int count, bool random, ListRandom& generator)
{
    if (random && count > 2)
        return generator.randomIndex(selected, count);
    return selected > 0 ? selected - 1 : count - 1;
}

} // namespace velumo
