#pragma once

#include <sys/types.h>

#include <optional>

namespace velumo::platform {

// The user id of the process at the other end of a connected Unix socket (SO_PEERCRED).
std::optional<uid_t> peerUid(int socketDescriptor);

// A peer may talk to us only when its user id is known and equals ours.
bool isSameUserPeer(std::optional<uid_t> peer, uid_t self);

} // namespace velumo::platform
