#pragma once

#include "engine/core/CharacterDef.h"

#include <memory>
#include <unordered_map>

namespace velumo::engine {

// The movie's characters by id. Filled while the movie loads, read-only afterwards.
class Dictionary : public CharacterLookup {
public:
    const CharacterDef* character(std::uint16_t id) const override;
    std::shared_ptr<const CharacterDef> shared(std::uint16_t id) const;
    // A later definition under the same id replaces the earlier one (DefineFontInfo does this).
    void add(std::uint16_t id, std::shared_ptr<const CharacterDef> def);
    std::size_t size() const { return m_characters.size(); }

private:
    std::unordered_map<std::uint16_t, std::shared_ptr<const CharacterDef>> m_characters;
};

} // namespace velumo::engine
