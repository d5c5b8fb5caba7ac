#include "engine/text/FontData.h"

namespace velumo::engine {

int FontData::glyphFor(char16_t code) const
{
    const auto found = m_byCode.find(code);
    return found == m_byCode.end() ? -1 : found->second;
}

double FontData::kerningBetween(char16_t left, char16_t right) const
{
    if (kerning.empty())
        return 0;
    const auto found = kerning.find((std::uint32_t(left) << 16) | right);
    return found == kerning.end() ? 0 : found->second;
}

void FontData::indexCodes()
{
    m_byCode.clear();
    m_byCode.reserve(glyphs.size());
    // The first glyph for a code wins, as duplicate codes are a writer's mistake.
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        m_byCode.emplace(glyphs[i].code, int(i));
}

} // namespace velumo::engine
