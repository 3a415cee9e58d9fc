#include "shell/unix_socket_address.h"

#include <sys/socket.h>
#include <unistd.h>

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

std::optional<sockaddr_un> UnixSocketAddressIn(const QByteArray& folder, int folderDescriptor,
                                               const QByteArray& name) {
    if (std::optional<sockaddr_un> direct = UnixSocketAddress(folder + '/' + name)) {
        return direct;
    }
    if (folderDescriptor < 0) {
        return std::nullopt;
    }
    // The kernel follows the descriptor's link in /proc to the folder itself, for bind() as for
    // connect(), so a folder deep below a long home folder still takes the socket.
    return UnixSocketAddress("/proc/self/fd/" + QByteArray::number(folderDescriptor) + '/' + name);
}

void Descriptor::reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

}  // namespace lindenmere
