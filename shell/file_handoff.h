#pragma once

#include <linux/limits.h>
#include <sys/types.h>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include "shell/unix_socket_address.h"

class QSocketNotifier;

namespace lindenmere {

// Where the running copy listens for files handed to it by later starts: beside the
// single-instance lock, in the instance folder.
QString HandoffSocketPath(const QString& folder);

// The running copy greets each connection with this line. The start then hands its file over as
// one line ended by a line feed and no longer than kHandoffMessageLimit: the absolute path in
// UTF-8, or, for a name that is not UTF-8 or holds a control byte (a line feed, a carriage
// return, a tab, DEL), "file://" and the path's bytes percent-encoded. The running copy answers
// "ok" and a line feed when it opens the file, or kHandoffClosing once it is ending.
inline constexpr char kHandoffGreeting[] = "lindenmere\n";
inline constexpr char kHandoffTaken[] = "ok\n";
inline constexpr char kHandoffClosing[] = "closing\n";
// Room for the longest path the system opens (PATH_MAX less its NUL) with every byte
// percent-encoded, after "file://", and the line feed.
inline constexpr qsizetype kHandoffMessageLimit =
    qsizetype(sizeof "file://" - 1) + 3 * (PATH_MAX - 1) + 1;

// How many callers the running copy serves at once. Those beyond wait in the socket's queue
// until a caller is done, or until one has been quiet for kHandoffQuietCaller, which then
// makes room for them.
inline constexpr int kHandoffConnectionLimit = 8;
inline constexpr std::chrono::milliseconds kHandoffQuietCaller{1000};

// Whether the process at the other end of the connected Unix-domain socket `fd` runs as `uid`
// (as it did when it connected, or when it began to listen).
bool PeerRunsAs(int fd, uid_t uid);

enum class HandoffResult {
    Taken,          // the running copy answered that it takes the file
    NobodyListens,  // no socket, or nobody listening at it, within the time allowed
    NoAnswer,       // connected, but no greeting or no answer in time (a stopped or stuck copy)
    OtherUser,      // the socket belongs to a process of another user: nothing was sent
    NameTooLong,    // the path does not fit into one message
    Closing,        // the running copy is ending (its farewell dialog is up) and opens nothing
};

// Hands `nativePath` (absolute, in the file system's encoding) to the copy that listens at
// `socketPath`. Waits at most `appearing` for a socket that is not there yet (its copy may have
// taken the lock a moment ago), and at most `patience` for each of the greeting and the answer.
// The path is sent only to a process of the same user, and only once it has greeted, so that a
// copy that wakes up later finds nothing to open that the person has been told was not opened.
HandoffResult HandFileToRunningCopy(const QString& socketPath, const QByteArray& nativePath,
                                    std::chrono::milliseconds patience,
                                    std::chrono::milliseconds appearing = {});

// The path, in the file system's encoding, that a hand-over line carries (`line`: the bytes
// before its line feed), or nothing unless the line is one absolute path without a NUL byte
// that, with its line feed, stays within kHandoffMessageLimit: valid UTF-8 without control bytes
// as it stands, or a file:// URI whose percent-encoded bytes spell the path (for a name that is
// not UTF-8 or holds a control byte).
std::optional<QByteArray> PathOfHandoffLine(QByteArrayView line);

class HandoffConnection;

// The running copy's end: listens at a socket only the same user can reach, and reports each
// well-formed path handed to it. Anything else (no line end within the limit, a path that is not
// absolute, a NUL byte) is dropped with the connection, and so is a caller that runs as another
// user. Plain Unix-domain sockets: Qt's network module would bring the proxy and Kerberos
// libraries into every start for this one socket.
class FileHandoffServer final : public QObject {
    Q_OBJECT

  public:
    explicit FileHandoffServer(QObject* parent = nullptr);
    ~FileHandoffServer() override;

    // Replaces whatever a copy that was killed left at `socketPath`; call only while holding the
    // single-instance lock, which proves no live copy listens there. The folder must be private
    // (OpenPrivateFolder). A path too long for a socket address is reached through the folder's
    // descriptor.
    bool listen(const QString& socketPath);
    QString socketPath() const { return path_; }
    // Asked before each path is taken; while it says no, callers hear kHandoffClosing and
    // nothing is reported. Without one, every path is taken.
    void setTakesFiles(std::function<bool()> takesFiles) { takesFiles_ = std::move(takesFiles); }

  signals:
    // The path in the file system's encoding, which need not be valid UTF-8.
    void fileHandedOver(const QByteArray& nativePath);

  private:
    friend class HandoffConnection;

    void accept();
    bool callerWaits() const;
    bool dropQuietestCaller();
    void pauseAccepting(std::optional<std::chrono::milliseconds> resumeAfter);
    void callerDone(HandoffConnection* caller);

    Descriptor folder_;
    Descriptor socket_;
    QString path_;
    // The socket file as this copy made it: removed at the end only while it is still this one.
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
    QSocketNotifier* incoming_ = nullptr;
    QList<HandoffConnection*> callers_;  // in the order they came
    std::function<bool()> takesFiles_;
};

}  // namespace lindenmere
