#pragma once

#include "engine/core/ScriptValue.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velumo::engine {

class Player;

// The one place where the host and the movie's scripts meet: variables set and read from
// outside, external-interface calls, and FSCommands the movie sends out.
class HostBridge {
public:
    using FsCommandHandler = std::function<void(const QString& command, const QString& args)>;

    explicit HostBridge(Player& player)
        : m_player(player)
    {
    }

    // SetVariable: the host's texts are strings to the movie. False when the path leads nowhere.
    bool setVariable(const QString& path, const QString& value);
    // GetVariable: the value as text; empty when the variable does not exist.
    std::optional<QString> getVariable(const QString& path) const;
    // CallFunction: an external-interface XML request; the reply, empty when nothing answers.
    QString callFunction(const QString& request);

    // Where FSCommands go (the widget's OnFSCommand). The first frame runs while the player is
    // made, before a handler can be set: what it sent is handed over when the handler comes.
    void setFsCommandHandler(FsCommandHandler handler);
    // The interpreter calls this for getURL("FSCommand:command", args).
    void fsCommand(const QString& command, const QString& args) const;

private:
    Player& m_player;
    FsCommandHandler m_fsCommand;
    // Sent while no handler was set; at most MaxPending, the rest dropped.
    static constexpr std::size_t MaxPending = 64;
    mutable std::vector<std::pair<QString, QString>> m_pending;
};

} // namespace velumo::engine
