// SpriteTimeline: the named buttons a timeline holds, as script objects.
#include "engine/avm1/SpriteTimeline.h"

#include "engine/avm1/Avm1ScriptHost.h"
#include "engine/avm1/ButtonObject.h"
#include "engine/core/ButtonInstance.h"
#include "engine/core/SpriteInstance.h"

#include <algorithm>
#include <cctype>

namespace velumo::engine::avm1 {

Object* SpriteTimeline::button(std::string_view name, bool caseSensitive)
{
    SpriteInstance* self = sprite();
    if (!self)
        return nullptr;
    auto same = [&](std::string_view other) {
        if (caseSensitive)
            return other == name;
        return other.size() == name.size() && std::equal(other.begin(), other.end(), name.begin(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    for (const auto& [depth, object] : self->children()) {
        if (object->kind() == DisplayKind::Button && same(object->properties().name))
            return m_host.buttons().objectFor(static_cast<ButtonInstance&>(*object));
    }
    return nullptr;
}

} // namespace velumo::engine::avm1
