#pragma once

#include <sys/un.h>
#include <QByteArray>
#include <optional>
#include <utility>

namespace lindenmere {

// The Unix-domain socket address of the file at `path` (in the file system's encoding), or
// nothing when the path is empty or too long for a socket address.
std::optional<sockaddr_un> UnixSocketAddress(const QByteArray& path);

// The address of `name` inside `folder`, which is open as `folderDescriptor`: the path itself
// when it fits into an address, else the same file reached through the descriptor
// (/proc/self/fd/N/name), which fits however long the folder's path is. Nothing when not even
// that fits.
std::optional<sockaddr_un> UnixSocketAddressIn(const QByteArray& folder, int folderDescriptor,
                                               const QByteArray& name);

// A descriptor that is closed when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1);

  private:
    int fd_;
};

}  // namespace lindenmere
