#include "engine/core/Dictionary.h"

namespace velumo::engine {

const CharacterDef* Dictionary::character(std::uint16_t id) const
{
    auto it = m_characters.find(id);
    return it == m_characters.end() ? nullptr : it->second.get();
}

std::shared_ptr<const CharacterDef> Dictionary::shared(std::uint16_t id) const
{
    auto it = m_characters.find(id);
    return it == m_characters.end() ? nullptr : it->second;
}

void Dictionary::add(std::uint16_t id, std::shared_ptr<const CharacterDef> def)
{
    if (def)
        m_characters[id] = std::move(def);
}

} // namespace velumo::engine
