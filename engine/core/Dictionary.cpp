#include "engine/core/Dictionary.h"

#include <algorithm>

namespace velumo::engine {

const CharacterDef* Dictionary::character(std::uint16_t id) const
{
    auto it = m_characters.find(id);
    return it == m_characters.end() ? nullptr : it->second.back().def.get();
}

const CharacterDef* Dictionary::character(std::uint16_t id, DictionaryVersion version) const
{
    auto it = m_characters.find(id);
    if (it == m_characters.end())
        return nullptr;
    const std::vector<Entry>& history = it->second;
    if (history.back().since <= version)
        return history.back().def.get();
    // The last entry made at or before `version`.
    auto after = std::upper_bound(history.begin(), history.end(), version,
        [](DictionaryVersion v, const Entry& entry) { return v < entry.since; });
    return after == history.begin() ? nullptr : std::prev(after)->def.get();
}

std::shared_ptr<const CharacterDef> Dictionary::shared(std::uint16_t id) const
{
    auto it = m_characters.find(id);
    return it == m_characters.end() ? nullptr : it->second.back().def;
}

void Dictionary::add(std::uint16_t id, std::shared_ptr<const CharacterDef> def)
{
    if (def)
        push(id, std::move(def));
}

void Dictionary::free(std::uint16_t id)
{
    auto it = m_characters.find(id);
    if (it != m_characters.end() && it->second.back().def)
        push(id, nullptr);
}

void Dictionary::push(std::uint16_t id, std::shared_ptr<const CharacterDef> def)
{
    std::vector<Entry>& history = m_characters[id];
    const bool wasLive = !history.empty() && history.back().def;
    if (wasLive && !def)
        --m_live;
    else if (!wasLive && def)
        ++m_live;
    history.push_back(Entry{++m_version, std::move(def)});
}

} // namespace velumo::engine
