#pragma once

#include "engine/avm1/ScriptSounds.h"

namespace velumo::engine::avm1 {

class Avm1ScriptHost;

// ScriptSounds answered from the player the script host runs.
class PlayerSounds final : public ScriptSounds {
public:
    explicit PlayerSounds(Avm1ScriptHost& host)
        : m_host(host)
    {
    }

    std::optional<Exported> exportedSound(std::string_view linkage) override;
    std::vector<std::uint64_t> ownerChain(ScriptTimeline* owner) override;
    AudioSink* sink() override;
    std::shared_ptr<MemoryBudget> memoryBudget() override;

private:
    Avm1ScriptHost& m_host;
};

} // namespace velumo::engine::avm1
