#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace lindenmere {

// Where the running copy listens for files handed to it by later starts: beside the
// single-instance lock, in the user's runtime folder.
QString HandoffSocketPath();

// The running copy greets each connection with this line. The start then hands its file over as
// one line: the absolute path in UTF-8, ended by a line feed, and no longer than
// kHandoffMessageLimit. The running copy answers "ok" and a line feed.
inline constexpr char kHandoffGreeting[] = "lindenmere\n";
inline constexpr qsizetype kHandoffMessageLimit = 4096;

// The path a hand-over line carries (`line`: the bytes before its line feed), or nothing unless
// the line is one absolute path in valid UTF-8 without a NUL byte that, with its line feed,
// stays within kHandoffMessageLimit.
std::optional<QString> PathOfHandoffLine(QByteArrayView line);

// Hands `path` to the copy that listens at `socketPath`, waiting at most `patience` for each of
// its greeting and its answer. False when no copy listens there or it did not answer in time; the
// caller then goes on as though no file had been given.
bool HandFileToRunningCopy(const QString& socketPath, const QString& path,
                           std::chrono::milliseconds patience);

// The running copy's end: listens at a socket only the same user can reach, and reports each
// well-formed path handed to it. Anything else (no line end within the limit, a path that is not
// absolute, a NUL byte) is dropped with the connection. Plain Unix-domain sockets: Qt's network
// module would bring the proxy and Kerberos libraries into every start for this one socket.
class FileHandoffServer final : public QObject {
    Q_OBJECT

  public:
    explicit FileHandoffServer(QObject* parent = nullptr);
    ~FileHandoffServer() override;

    // Replaces whatever a copy that was killed left at `socketPath`; call only while holding the
    // single-instance lock, which proves no live copy listens there.
    bool listen(const QString& socketPath);
    QString socketPath() const { return path_; }

  signals:
    void fileHandedOver(const QString& path);

  private:
    void accept();

    int socket_ = -1;
    QString path_;
};

}  // namespace lindenmere
