#include "tests/engine/ScriptedPlayerFixture.h"

#include <gtest/gtest.h>

namespace velumo::test {

ScriptedPlayer::ScriptedPlayer(sw::SwfWriter& writer)
{
    auto loaded = engine::Movie::load(Bytes(writer.finish()));
    EXPECT_TRUE(loaded.ok());
    if (!loaded.ok())
        return;
    std::shared_ptr<const engine::Movie> movie = *loaded;
    m_host = std::make_unique<engine::avm1::Avm1ScriptHost>(movie->header().version);
    m_host->setTraceSink([this](std::string_view line) { m_lines.emplace_back(line); });
    engine::PlayerBackends backends;
    backends.scripts = m_host.get();
    m_player = std::make_unique<engine::Player>(movie, backends);
}

void ScriptedPlayer::run(int frames)
{
    if (!m_player)
        return;
    for (int i = 0; i < frames; ++i) {
        m_host->advanceClock(*m_player, 1000.0 / m_player->movie().frameRate());
        m_player->tick();
    }
}

std::vector<std::string> ScriptedPlayer::take()
{
    std::vector<std::string> lines;
    lines.swap(m_lines);
    return lines;
}

void callMethod(
    sw::ActionAssembler& a, const std::string& target, const std::string& method, const std::vector<sw::PushItem>& args)
{
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        a.push({*it});
    a.push({double(args.size()), target}).op(sw::Op::GetVariable);
    a.push({method}).op(sw::Op::CallMethod);
}

void callMethodAndPop(
    sw::ActionAssembler& a, const std::string& target, const std::string& method, const std::vector<sw::PushItem>& args)
{
    callMethod(a, target, method, args);
    a.op(sw::Op::Pop);
}

} // namespace velumo::test
