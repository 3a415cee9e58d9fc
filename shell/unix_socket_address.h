#pragma once

#include <sys/un.h>
#include <QByteArray>
#include <optional>

namespace lindenmere {

// The Unix-domain socket address of the file at `path` (in the file system's encoding), or
// nothing when the path is empty or too long for a socket address.
std::optional<sockaddr_un> UnixSocketAddress(const QByteArray& path);

}  // namespace lindenmere
