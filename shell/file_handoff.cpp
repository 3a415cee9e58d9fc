#include "shell/file_handoff.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <utility>

#include "shell/single_instance.h"
#include "shell/unix_socket_address.h"

namespace lindenmere {

QString HandoffSocketPath() {
    return QFileInfo(SingleInstanceGuard::defaultLockPath())
        .dir()
        .filePath(QStringLiteral("lindenmere.socket"));
}

namespace {

using Clock = std::chrono::steady_clock;

// A socket descriptor that is closed when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

int NewSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// The address of the socket file at `path`.
std::optional<sockaddr_un> AddressOf(const QString& path) {
    return UnixSocketAddress(QFile::encodeName(path));
}

// Waits until `fd` is ready for `events`; false once `deadline` has passed.
bool WaitUntilReady(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

// One short line from `fd`, or nothing when none comes before `deadline`.
QByteArray ReadLine(int fd, Clock::time_point deadline) {
    QByteArray line;
    while (!line.endsWith('\n')) {
        char c = 0;
        const ssize_t got = ::recv(fd, &c, 1, 0);
        if (got == 1) {
            line += c;
            if (line.size() > 32) {
                return {};
            }
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR) ||
                   !WaitUntilReady(fd, POLLIN, deadline)) {
            return {};
        }
    }
    return line;
}

bool WriteAll(int fd, QByteArray bytes, Clock::time_point deadline) {
    while (!bytes.isEmpty()) {
        // MSG_NOSIGNAL: a peer that went away is a failed write, not the end of this process.
        const ssize_t sent =
            ::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove(0, sent);
        } else if ((sent < 0 && errno != EAGAIN && errno != EINTR) ||
                   !WaitUntilReady(fd, POLLOUT, deadline)) {
            return false;
        }
    }
    return true;
}

// One caller of the running copy: greeted at once, then read until its line is whole.
class HandoffConnection final : public QObject {
  public:
    HandoffConnection(int fd, FileHandoffServer& server)
        : QObject(&server), fd_(fd), notifier_(fd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this, &server] { read(server); });
        // A start hands its path over at once; a connection that says nothing is not kept.
        QTimer::singleShot(std::chrono::seconds(10), this, &QObject::deleteLater);
        // The greeting is a few bytes on a fresh connection: it goes out whole or not at all.
        ::send(fd_.get(), kHandoffGreeting, sizeof kHandoffGreeting - 1, MSG_NOSIGNAL);
    }

  private:
    void read(FileHandoffServer& server) {
        char chunk[1024];
        const ssize_t got = ::recv(fd_.get(), chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        }
        if (got <= 0) {
            finish();  // the caller gave up or went away
            return;
        }
        line_.append(chunk, got);
        const qsizetype end = line_.indexOf('\n');
        if (end < 0) {
            if (line_.size() >= kHandoffMessageLimit) {
                finish();  // no line end within the limit: no path of ours
            }
            return;
        }
        const std::optional<QString> path = PathOfHandoffLine(QByteArrayView(line_).first(end));
        if (!path) {
            finish();
            return;
        }
        // Whatever follows the line is not listened to: one path per connection.
        WriteAll(fd_.get(), "ok\n", Clock::now() + std::chrono::seconds(1));
        finish();
        emit server.fileHandedOver(*path);
    }

    void finish() {
        notifier_.setEnabled(false);
        deleteLater();
    }

    Descriptor fd_;
    QSocketNotifier notifier_;
    QByteArray line_;
};

}  // namespace

std::optional<QString> PathOfHandoffLine(QByteArrayView line) {
    // Absolute on the file system: QDir would take ":name", a path into the program's own
    // resources, for absolute too.
    if (line.size() >= kHandoffMessageLimit || !line.startsWith('/') || line.contains('\0') ||
        line.contains('\n')) {
        return std::nullopt;
    }
    const QString path = QString::fromUtf8(line);
    // Bytes that are not UTF-8 would come back changed.
    if (path.toUtf8() != line) {
        return std::nullopt;
    }
    return path;
}

bool HandFileToRunningCopy(const QString& socketPath, const QString& path,
                           std::chrono::milliseconds patience) {
    const QByteArray message = path.toUtf8() + '\n';
    const std::optional<sockaddr_un> address = AddressOf(socketPath);
    if (message.size() > kHandoffMessageLimit || !address) {
        return false;
    }
    const Descriptor socket(NewSocket());
    if (socket.get() < 0 || ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address),
                                      sizeof *address) != 0) {
        return false;  // nobody listens there, or its queue is full: no copy that can take it
    }
    // The system accepts a connection even for a copy that is stopped; only a copy that greets
    // is alive. The path is sent only then, so that a copy that wakes up later finds nothing to
    // open that the person has since been told is not being opened.
    if (ReadLine(socket.get(), Clock::now() + patience) != kHandoffGreeting) {
        return false;
    }
    return WriteAll(socket.get(), message, Clock::now() + patience) &&
           ReadLine(socket.get(), Clock::now() + patience) == "ok\n";
}

FileHandoffServer::FileHandoffServer(QObject* parent) : QObject(parent) {}

FileHandoffServer::~FileHandoffServer() {
    if (socket_ >= 0) {
        ::close(socket_);
        QFile::remove(path_);  // a copy that ends normally leaves nothing behind
    }
}

bool FileHandoffServer::listen(const QString& socketPath) {
    const std::optional<sockaddr_un> address = AddressOf(socketPath);
    if (socket_ >= 0 || !address) {
        return false;
    }
    // The socket is made in a folder of its own that only this user can enter, narrowed to the
    // user alone there, and only then moved into place: at no moment can another user connect.
    const QFileInfo target(socketPath);
    QTemporaryDir folder(target.absolutePath() + QStringLiteral("/.lindenmere-XXXXXX"));
    const QString made = folder.filePath(QStringLiteral("s"));
    const std::optional<sockaddr_un> madeAddress = AddressOf(made);
    Descriptor socket(NewSocket());
    if (!folder.isValid() || !madeAddress || socket.get() < 0 ||
        ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*madeAddress),
               sizeof *madeAddress) != 0 ||
        ::chmod(QFile::encodeName(made).constData(), S_IRUSR | S_IWUSR) != 0 ||
        ::listen(socket.get(), 8) != 0 ||
        ::rename(QFile::encodeName(made).constData(), address->sun_path) != 0) {
        return false;
    }
    socket_ = socket.release();
    path_ = socketPath;
    auto* incoming = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
    connect(incoming, &QSocketNotifier::activated, this, &FileHandoffServer::accept);
    return true;
}

void FileHandoffServer::accept() {
    for (;;) {
        const int caller = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (caller < 0) {
            return;
        }
        new HandoffConnection(caller, *this);
    }
}

}  // namespace lindenmere
