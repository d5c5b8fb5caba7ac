#pragma once

#include "engine/avm1/Avm1ScriptHost.h"
#include "engine/core/Player.h"
#include "tools/swfwriter/ActionAssembler.h"
#include "tools/swfwriter/SwfWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace velumo::test {

namespace sw = velumo::swfwriter;

// A movie played by the real player with the interpreter as its script host, collecting the
// lines its scripts trace. The first frame runs when it is made.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(sw::SwfWriter& writer);

    // Runs `frames` more frames (the clock moves on by one interval before each).
    void run(int frames);
    // The lines traced since the last call.
    std::vector<std::string> take();

    engine::Player& player() { return *m_player; }
    engine::avm1::Avm1ScriptHost& host() { return *m_host; }

private:
    std::vector<std::string> m_lines;
    std::unique_ptr<engine::avm1::Avm1ScriptHost> m_host;
    std::unique_ptr<engine::Player> m_player;
};

// Script helpers: `target.method(args...)` with the result left on the stack, and
// `trace(expression)` of a member path read with GetVariable ("a.b._x").
void callMethod(sw::ActionAssembler& a, const std::string& target, const std::string& method,
    const std::vector<sw::PushItem>& args);
void callMethodAndPop(sw::ActionAssembler& a, const std::string& target, const std::string& method,
    const std::vector<sw::PushItem>& args);

} // namespace velumo::test
