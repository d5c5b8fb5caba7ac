#include "engine/core/SoundOwners.h"

#include "engine/core/SpriteInstance.h"

namespace velumo::engine {

std::uint64_t soundOwnerKey(const DisplayObject& timeline)
{
    if (timeline.kind() != DisplayKind::Sprite)
        return 0;
    return static_cast<const SpriteInstance&>(timeline).serial() + 1;
}

std::vector<std::uint64_t> soundOwnerChain(const DisplayObject* timeline)
{
    std::vector<std::uint64_t> chain;
    // Bounded like every walk up the display list: a cycle cannot happen, a deep tree can.
    for (int depthLeft = 256; timeline && depthLeft > 0; timeline = timeline->parent(), --depthLeft) {
        if (const std::uint64_t key = soundOwnerKey(*timeline))
            chain.push_back(key);
    }
    chain.push_back(0);
    return chain;
}

} // namespace velumo::engine
