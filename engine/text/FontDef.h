#pragma once

#include "engine/core/CharacterDef.h"
#include "engine/text/FontData.h"

#include <memory>

namespace velumo::engine {

// DefineFont 1-3, possibly completed by DefineFontInfo 1-2.
class FontDef : public CharacterDef {
public:
    explicit FontDef(std::shared_ptr<const FontData> data)
        : m_data(std::move(data))
    {
    }
    CharacterKind kind() const override { return CharacterKind::Font; }
    const FontData& data() const { return *m_data; }
    std::shared_ptr<const FontData> sharedData() const { return m_data; }

private:
    std::shared_ptr<const FontData> m_data;
};

} // namespace velumo::engine
