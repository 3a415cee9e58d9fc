#include "shell/file_handoff.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <optional>
#include <thread>
#include <utility>

#include "shell/single_instance.h"

namespace lindenmere {

QString HandoffSocketPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("lindenmere.socket"));
}

bool PeerRunsAs(int fd, uid_t uid) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == uid;
}

namespace {

using Clock = std::chrono::steady_clock;

// How long the running copy stops watching for callers when it has no descriptor left for one.
constexpr std::chrono::milliseconds kOutOfDescriptorsPause{200};
// How often a start looks again for a socket that is not there yet.
constexpr std::chrono::milliseconds kAppearingStep{20};

int NewSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// A socket's folder, opened once it passed as private, and the socket's name in it.
struct SocketPlace {
    Descriptor folder;
    QByteArray folderName;
    QByteArray name;

    std::optional<sockaddr_un> address(const QByteArray& nameInFolder) const {
        return UnixSocketAddressIn(folderName, folder.get(), nameInFolder);
    }
};

std::optional<SocketPlace> PlaceOf(const QString& socketPath) {
    const QFileInfo info(socketPath);
    SocketPlace place{OpenPrivateFolder(info.absolutePath(), ::geteuid()),
                      QFile::encodeName(info.absolutePath()), QFile::encodeName(info.fileName())};
    if (!place.folder.valid() || place.name.isEmpty()) {
        return std::nullopt;
    }
    return place;
}

// The one line that hands `nativePath` over.
QByteArray HandoffMessage(const QByteArray& nativePath) {
    if (QString::fromUtf8(nativePath).toUtf8() == nativePath) {
        return nativePath + '\n';
    }
    return "file://" + nativePath.toPercentEncoding("/") + '\n';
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
        const std::optional<QByteArray> path = PathOfHandoffLine(QByteArrayView(line_).first(end));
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

std::optional<QByteArray> PathOfHandoffLine(QByteArrayView line) {
    if (line.size() >= kHandoffMessageLimit || line.contains('\n')) {
        return std::nullopt;
    }
    // A name that is not UTF-8 comes percent-encoded in a file:// URI; any other line must be
    // UTF-8 as it stands, for bytes that are not would come back changed.
    const bool encoded = line.startsWith("file://");
    const QByteArray path = encoded ? QByteArray::fromPercentEncoding(line.sliced(7).toByteArray())
                                    : line.toByteArray();
    // Absolute on the file system: QDir would take ":name", a path into the program's own
    // resources, for absolute too.
    if (!path.startsWith('/') || path.contains('\0') ||
        (!encoded && QString::fromUtf8(path).toUtf8() != path)) {
        return std::nullopt;
    }
    return path;
}

Handover HandFileToRunningCopy(const QString& socketPath, const QByteArray& nativePath,
                               std::chrono::milliseconds patience,
                               std::chrono::milliseconds appearing) {
    const QByteArray message = HandoffMessage(nativePath);
    if (message.size() > kHandoffMessageLimit) {
        return Handover::NameTooLong;
    }
    const std::optional<SocketPlace> place = PlaceOf(socketPath);
    const std::optional<sockaddr_un> address = place ? place->address(place->name) : std::nullopt;
    if (!address) {
        return Handover::NobodyListens;
    }
    const Clock::time_point giveUp = Clock::now() + appearing;
    Descriptor socket;
    for (;;) {
        socket = Descriptor(NewSocket());
        if (!socket.valid()) {
            return Handover::NobodyListens;
        }
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address),
                      sizeof *address) == 0) {
            break;
        }
        // No socket yet, or the one a killed copy left behind: the copy that holds the lock may
        // be about to put its own there. A full queue: the callers ahead are being served.
        const bool worthWaiting = errno == ENOENT || errno == ECONNREFUSED || errno == EAGAIN;
        if (!worthWaiting || Clock::now() >= giveUp) {
            return Handover::NobodyListens;
        }
        std::this_thread::sleep_for(kAppearingStep);
    }
    if (!PeerRunsAs(socket.get(), ::geteuid())) {
        return Handover::OtherUser;
    }
    // The system accepts a connection even for a copy that is stopped; only a copy that greets
    // is alive. The path is sent only then, so that a copy that wakes up later finds nothing to
    // open that the person has since been told is not being opened.
    if (ReadLine(socket.get(), Clock::now() + patience) != kHandoffGreeting) {
        return Handover::NoAnswer;
    }
    const bool taken = WriteAll(socket.get(), message, Clock::now() + patience) &&
                       ReadLine(socket.get(), Clock::now() + patience) == "ok\n";
    return taken ? Handover::Taken : Handover::NoAnswer;
}

FileHandoffServer::FileHandoffServer(QObject* parent) : QObject(parent) {}

FileHandoffServer::~FileHandoffServer() {
    delete incoming_;  // before the socket it watches is closed
    if (socket_.valid()) {
        // A copy that ends normally leaves nothing behind.
        ::unlinkat(folder_.get(), QFile::encodeName(QFileInfo(path_).fileName()).constData(), 0);
    }
}

bool FileHandoffServer::listen(const QString& socketPath) {
    std::optional<SocketPlace> place = PlaceOf(socketPath);
    if (socket_.valid() || !place) {
        return false;
    }
    // The socket is made in a folder of its own that only this user can enter, narrowed to the
    // user alone there, and only then moved into place: at no moment can another user connect.
    // Its name there is shorter than the final one, so wherever the final path fits into a
    // socket address, so does this one.
    const QTemporaryDir made(QFile::decodeName(place->folderName) + QStringLiteral("/.lm-XXXXXX"));
    const QByteArray madeName = QFile::encodeName(QFileInfo(made.path()).fileName()) + "/s";
    const std::optional<sockaddr_un> madeAddress = place->address(madeName);
    const int folder = place->folder.get();
    Descriptor socket(NewSocket());
    if (!made.isValid() || !madeAddress || !socket.valid() ||
        ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*madeAddress),
               sizeof *madeAddress) != 0 ||
        ::fchmodat(folder, madeName.constData(), S_IRUSR | S_IWUSR, 0) != 0 ||
        ::listen(socket.get(), kHandoffConnectionLimit) != 0 ||
        ::renameat(folder, madeName.constData(), folder, place->name.constData()) != 0) {
        return false;
    }
    folder_ = std::move(place->folder);
    socket_ = std::move(socket);
    path_ = socketPath;
    incoming_ = new QSocketNotifier(socket_.get(), QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, &FileHandoffServer::accept);
    return true;
}

void FileHandoffServer::accept() {
    for (;;) {
        Descriptor caller(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!caller.valid()) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // No descriptor for the caller: it stays queued and the socket stays readable, so
                // watching it now would only wake this thread again at once, over and over.
                incoming_->setEnabled(false);
                QTimer::singleShot(kOutOfDescriptorsPause, incoming_,
                                   [notifier = incoming_] { notifier->setEnabled(true); });
            }
            return;
        }
        // A caller of another user is not served, nor one beyond the few served at once: a flood
        // of idle connections must not use up the descriptors of this process.
        if (connections_ >= kHandoffConnectionLimit || !PeerRunsAs(caller.get(), ::geteuid())) {
            continue;
        }
        auto* connection = new HandoffConnection(caller.release(), *this);
        ++connections_;
        connect(connection, &QObject::destroyed, this, [this] { --connections_; });
    }
}

}  // namespace lindenmere
