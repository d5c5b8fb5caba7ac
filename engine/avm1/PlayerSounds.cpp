#include "engine/avm1/PlayerSounds.h"

#include "engine/avm1/Avm1ScriptHost.h"
#include "engine/core/Player.h"
#include "engine/core/SoundDef.h"
#include "engine/core/SoundOwners.h"

namespace velumo::engine::avm1 {

std::optional<ScriptSounds::Exported> PlayerSounds::exportedSound(std::string_view linkage)
{
    Player* player = m_host.player();
    if (!player)
        return std::nullopt;
    const auto exported = player->movie().exported(linkage);
    if (!exported)
        return std::nullopt;
    const auto* def
        = dynamic_cast<const SoundDef*>(player->movie().dictionary().character(exported->id, exported->version));
    if (!def)
        return std::nullopt;
    return Exported{exported->id, &def->sound()};
}

std::vector<std::uint64_t> PlayerSounds::ownerChain(ScriptTimeline* owner)
{
    if (!owner)
        return {0};
    auto* timeline = dynamic_cast<SpriteTimeline*>(owner);
    SpriteInstance* sprite = timeline ? timeline->sprite() : nullptr;
    if (!sprite || !m_host.reachable(*sprite))
        return {};
    return soundOwnerChain(sprite);
}

AudioSink* PlayerSounds::sink()
{
    Player* player = m_host.player();
    return player ? player->audioSink() : nullptr;
}

std::shared_ptr<MemoryBudget> PlayerSounds::memoryBudget()
{
    Player* player = m_host.player();
    if (!player)
        return nullptr;
    const auto& movie = player->sharedMovie();
    return std::shared_ptr<MemoryBudget>(movie, &movie->budget());
}

} // namespace velumo::engine::avm1
