#include "engine/core/ChildList.h"

#include "engine/core/ButtonInstance.h"
#include "engine/core/SpriteInstance.h"

namespace velumo::engine {

const DisplayList* childrenOf(const DisplayObject& object)
{
    switch (object.kind()) {
    case DisplayKind::Sprite:
        return &static_cast<const SpriteInstance&>(object).children();
    case DisplayKind::Button:
        return &static_cast<const ButtonInstance&>(object).children();
    default:
        return nullptr;
    }
}

} // namespace velumo::engine
