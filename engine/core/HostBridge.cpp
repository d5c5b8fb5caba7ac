#include "engine/core/HostBridge.h"

#include "engine/core/Player.h"

namespace velumo::engine {

// With a script host the movie's variables are the scripts' own; without one the player keeps
// them.
bool HostBridge::setVariable(const QString& path, const QString& value)
{
    ScriptHost* host = m_player.scriptHost();
    if (host && host->answersHostVariables())
        return host->hostSetVariablePath(m_player, path, value);
    return m_player.setVariable(path, ScriptValue(value));
}

std::optional<QString> HostBridge::getVariable(const QString& path) const
{
    ScriptHost* host = m_player.scriptHost();
    if (host && host->answersHostVariables())
        return host->hostGetVariable(m_player, path);
    auto value = m_player.variableValue(path);
    if (!value)
        return std::nullopt;
    return value->toString();
}

QString HostBridge::callFunction(const QString& request)
{
    ScriptHost* host = m_player.scriptHost();
    return host ? host->callFunction(m_player, request) : QString();
}

void HostBridge::setFsCommandHandler(FsCommandHandler handler)
{
    m_fsCommand = std::move(handler);
    if (!m_fsCommand)
        return;
    const auto pending = std::exchange(m_pending, {});
    for (const auto& [command, args] : pending)
        m_fsCommand(command, args);
}

void HostBridge::fsCommand(const QString& command, const QString& args) const
{
    if (m_fsCommand)
        m_fsCommand(command, args);
    else if (m_pending.size() < MaxPending)
        m_pending.emplace_back(command, args);
}

} // namespace velumo::engine
