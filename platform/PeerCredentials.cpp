#include "platform/PeerCredentials.h"

#include <sys/socket.h>

namespace velumo::platform {

std::optional<uid_t> peerUid(int socketDescriptor)
{
    if (socketDescriptor < 0)
        return std::nullopt;
    struct ucred credentials { };
    socklen_t length = sizeof credentials;
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool isSameUserPeer(std::optional<uid_t> peer, uid_t self)
{
    return peer.has_value() && *peer == self;
}

} // namespace velumo::platform
