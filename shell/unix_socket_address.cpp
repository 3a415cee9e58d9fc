#include "shell/unix_socket_address.h"

#include <sys/socket.h>

#include <cstring>

namespace lindenmere {

std::optional<sockaddr_un> UnixSocketAddress(const QByteArray& path) {
    sockaddr_un address{};
    // The path and its terminating NUL must fit.
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return address;
}

}  // namespace lindenmere
