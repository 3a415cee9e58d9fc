#include "shell/file_handoff.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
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

// Whether `bytes` hold a control byte (C0 or DEL): a line feed would end the line early, and
// any of them is kept from a line read as plain text.
bool HasControlByte(QByteArrayView bytes) {
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20 || code == 0x7f) {
            return true;
        }
    }
    return false;
}

// The one line that hands `nativePath` over.
QByteArray HandoffMessage(const QByteArray& nativePath) {
    if (!HasControlByte(nativePath) && QString::fromUtf8(nativePath).toUtf8() == nativePath) {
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

}  // namespace

// One caller of the running copy: greeted at once, then read until its line is whole.
class HandoffConnection final : public QObject {
  public:
    HandoffConnection(int fd, FileHandoffServer& server)
        : QObject(&server), server_(server), fd_(fd), notifier_(fd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, &HandoffConnection::read);
        // A start hands its path over at once; a connection that says nothing is not kept.
        QTimer::singleShot(std::chrono::seconds(10), this, &HandoffConnection::finish);
        quiet_.start();
        // The greeting is a few bytes on a fresh connection: it goes out whole or not at all.
        ::send(fd_.get(), kHandoffGreeting, sizeof kHandoffGreeting - 1, MSG_NOSIGNAL);
    }

    // How long nothing has come from this caller.
    std::chrono::milliseconds quietFor() const {
        return std::chrono::milliseconds(quiet_.elapsed());
    }

    // Closes the connection at once and gives its place to the next caller.
    void finish() {
        if (!fd_.valid()) {
            return;
        }
        notifier_.setEnabled(false);
        fd_.reset();
        deleteLater();
        server_.callerDone(this);
    }

  private:
    void read() {
        char chunk[1024];
        const ssize_t got = ::recv(fd_.get(), chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        }
        if (got <= 0) {
            finish();  // the caller gave up or went away
            return;
        }
        quiet_.start();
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
        const bool taken = !server_.takesFiles_ || server_.takesFiles_();
        WriteAll(fd_.get(), taken ? kHandoffTaken : kHandoffClosing,
                 Clock::now() + std::chrono::seconds(1));
        FileHandoffServer& server = server_;
        finish();
        if (taken) {
            emit server.fileHandedOver(*path);
        }
    }

    FileHandoffServer& server_;
    Descriptor fd_;
    QSocketNotifier notifier_;
    QByteArray line_;
    QElapsedTimer quiet_;
};

std::optional<QByteArray> PathOfHandoffLine(QByteArrayView line) {
    if (line.size() >= kHandoffMessageLimit || line.contains('\n')) {
        return std::nullopt;
    }
    // A name that is not UTF-8, or holds a control byte, comes percent-encoded in a file:// URI;
    // any other line must be UTF-8 without control bytes as it stands, for bytes that are not
    // would come back changed, and a line feed would have cut the name short.
    const bool encoded = line.startsWith("file://");
    const QByteArray path = encoded ? QByteArray::fromPercentEncoding(line.sliced(7).toByteArray())
                                    : line.toByteArray();
    // Absolute on the file system: QDir would take ":name", a path into the program's own
    // resources, for absolute too.
    if (!path.startsWith('/') || path.contains('\0') ||
        (!encoded && (HasControlByte(path) || QString::fromUtf8(path).toUtf8() != path))) {
        return std::nullopt;
    }
    return path;
}

HandoffResult HandFileToRunningCopy(const QString& socketPath, const QByteArray& nativePath,
                                    std::chrono::milliseconds patience,
                                    std::chrono::milliseconds appearing) {
    const QByteArray message = HandoffMessage(nativePath);
    if (message.size() > kHandoffMessageLimit) {
        return HandoffResult::NameTooLong;
    }
    const std::optional<SocketPlace> place = PlaceOf(socketPath);
    const std::optional<sockaddr_un> address = place ? place->address(place->name) : std::nullopt;
    if (!address) {
        return HandoffResult::NobodyListens;
    }
    const Clock::time_point giveUp = Clock::now() + appearing;
    Descriptor socket;
    for (;;) {
        socket = Descriptor(NewSocket());
        if (!socket.valid()) {
            return HandoffResult::NobodyListens;
        }
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address),
                      sizeof *address) == 0) {
            break;
        }
        // No socket yet, or the one a killed copy left behind: the copy that holds the lock may
        // be about to put its own there. A full queue: the callers ahead are being served.
        const bool worthWaiting = errno == ENOENT || errno == ECONNREFUSED || errno == EAGAIN;
        if (!worthWaiting || Clock::now() >= giveUp) {
            return HandoffResult::NobodyListens;
        }
        std::this_thread::sleep_for(kAppearingStep);
    }
    if (!PeerRunsAs(socket.get(), ::geteuid())) {
        return HandoffResult::OtherUser;
    }
    // The system accepts a connection even for a copy that is stopped; only a copy that greets
    // is alive. The path is sent only then, so that a copy that wakes up later finds nothing to
    // open that the person has since been told is not being opened.
    if (ReadLine(socket.get(), Clock::now() + patience) != kHandoffGreeting) {
        return HandoffResult::NoAnswer;
    }
    if (!WriteAll(socket.get(), message, Clock::now() + patience)) {
        return HandoffResult::NoAnswer;
    }
    const QByteArray answer = ReadLine(socket.get(), Clock::now() + patience);
    return answer == kHandoffTaken     ? HandoffResult::Taken
           : answer == kHandoffClosing ? HandoffResult::Closing
                                       : HandoffResult::NoAnswer;
}

FileHandoffServer::FileHandoffServer(QObject* parent) : QObject(parent) {}

FileHandoffServer::~FileHandoffServer() {
    delete incoming_;  // before the socket it watches is closed
    incoming_ = nullptr;
    if (!socket_.valid()) {
        return;
    }
    // A copy that ends normally leaves nothing behind; but a socket at that name that is not the
    // one this copy made belongs to a copy started since (after this copy's lock was deleted),
    // and stays.
    const QByteArray name = QFile::encodeName(QFileInfo(path_).fileName());
    struct stat info {};
    if (::fstatat(folder_.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        info.st_dev == socketDevice_ && info.st_ino == socketInode_) {
        ::unlinkat(folder_.get(), name.constData(), 0);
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
    struct stat madeInfo {};
    // The system's longest queue: callers beyond those served wait there, not turned away.
    if (!made.isValid() || !madeAddress || !socket.valid() ||
        ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*madeAddress),
               sizeof *madeAddress) != 0 ||
        ::fchmodat(folder, madeName.constData(), S_IRUSR | S_IWUSR, 0) != 0 ||
        ::fstatat(folder, madeName.constData(), &madeInfo, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::listen(socket.get(), SOMAXCONN) != 0 ||
        ::renameat(folder, madeName.constData(), folder, place->name.constData()) != 0) {
        return false;
    }
    socketDevice_ = madeInfo.st_dev;
    socketInode_ = madeInfo.st_ino;
    folder_ = std::move(place->folder);
    socket_ = std::move(socket);
    path_ = socketPath;
    incoming_ = new QSocketNotifier(socket_.get(), QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, &FileHandoffServer::accept);
    return true;
}

void FileHandoffServer::accept() {
    for (;;) {
        // All places taken: the callers beyond wait in the socket's queue, within their own
        // patience, until one is done or has been quiet long enough to give way.
        if (callers_.size() >= kHandoffConnectionLimit && !dropQuietestCaller()) {
            std::optional<std::chrono::milliseconds> giveWayIn;
            for (const HandoffConnection* caller : std::as_const(callers_)) {
                const auto left = kHandoffQuietCaller - caller->quietFor();
                giveWayIn = std::min(giveWayIn.value_or(left), left);
            }
            pauseAccepting(
                std::max(giveWayIn.value_or(kHandoffQuietCaller), std::chrono::milliseconds(10)));
            return;
        }
        Descriptor caller(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!caller.valid()) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // No descriptor for the caller: it stays queued and the socket stays readable, so
                // watching it now would only wake this thread again at once, over and over.
                pauseAccepting(kOutOfDescriptorsPause);
            }
            return;
        }
        // A caller of another user is not served.
        if (!PeerRunsAs(caller.get(), ::geteuid())) {
            continue;
        }
        callers_.append(new HandoffConnection(caller.release(), *this));
    }
}

bool FileHandoffServer::callerWaits() const {
    pollfd listening{socket_.get(), POLLIN, 0};
    return ::poll(&listening, 1, 0) == 1 && (listening.revents & POLLIN) != 0;
}

bool FileHandoffServer::dropQuietestCaller() {
    // Only for a caller that waits: a quiet one is otherwise let be until its own time is up.
    if (!callerWaits()) {
        return false;
    }
    HandoffConnection* quietest = nullptr;
    for (HandoffConnection* caller : std::as_const(callers_)) {
        if (caller->quietFor() >= kHandoffQuietCaller &&
            (quietest == nullptr || caller->quietFor() > quietest->quietFor())) {
            quietest = caller;
        }
    }
    if (quietest == nullptr) {
        return false;
    }
    quietest->finish();
    return true;
}

void FileHandoffServer::pauseAccepting(std::optional<std::chrono::milliseconds> resumeAfter) {
    incoming_->setEnabled(false);
    if (resumeAfter) {
        QTimer::singleShot(*resumeAfter, incoming_,
                           [notifier = incoming_] { notifier->setEnabled(true); });
    }
}

void FileHandoffServer::callerDone(HandoffConnection* caller) {
    callers_.removeOne(caller);
    if (incoming_ != nullptr) {
        // A place is free: a caller waiting in the queue makes the socket readable again.
        incoming_->setEnabled(true);
    }
}

}  // namespace lindenmere
