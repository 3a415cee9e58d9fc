#include "shell/file_handoff.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace lindenmere {

std::optional<QString> FileFromArguments(const QStringList& arguments,
                                         const QString& workingFolder) {
    if (arguments.isEmpty()) {
        return std::nullopt;
    }
    // Several files: the first is opened, as a window holds one comparison at a time.
    QString file = arguments.constFirst();
    if (file.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        const QUrl url(file);
        if (url.isLocalFile()) {
            file = url.toLocalFile();
        }
    }
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(file));
}

QString HandoffSocketPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return QDir(folder).filePath(QStringLiteral("lindenmere.socket"));
}

namespace {

// One short line from `socket`, or nothing when none comes within `waitMs`.
QByteArray ReadLine(QLocalSocket& socket, int waitMs) {
    QByteArray line;
    while (!line.endsWith('\n')) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(waitMs)) {
            return {};
        }
        line += socket.read(1);
        if (line.size() > 32) {
            return {};
        }
    }
    return line;
}

}  // namespace

bool HandFileToRunningCopy(const QString& socketPath, const QString& path,
                           std::chrono::milliseconds patience) {
    const QByteArray message = path.toUtf8() + '\n';
    if (message.size() > kHandoffMessageLimit) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    const int waitMs = static_cast<int>(patience.count());
    if (!socket.waitForConnected(waitMs)) {
        return false;
    }
    // The system accepts a connection even for a copy that is stopped; only a copy that greets
    // is alive. The path is sent only then, so that a copy that wakes up later finds nothing to
    // open that the person has since been told is not being opened.
    if (ReadLine(socket, waitMs) != kHandoffGreeting) {
        return false;
    }
    socket.write(message);
    if (!socket.waitForBytesWritten(waitMs)) {
        return false;
    }
    return ReadLine(socket, waitMs) == "ok\n";
}

FileHandoffServer::FileHandoffServer(QObject* parent) : QObject(parent) {
    // Only the same user may hand this program files to open.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &FileHandoffServer::accept);
}

bool FileHandoffServer::listen(const QString& socketPath) {
    QLocalServer::removeServer(socketPath);
    return server_.listen(socketPath);
}

void FileHandoffServer::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A start hands its path over at once; a connection that says nothing is not kept.
        QTimer::singleShot(std::chrono::seconds(10), socket, &QLocalSocket::abort);
        socket->write(kHandoffGreeting);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->property("answered").toBool()) {
                socket->readAll();  // one path per connection; the rest is not listened to
                return;
            }
            const qsizetype end = socket->peek(kHandoffMessageLimit).indexOf('\n');
            if (end < 0) {
                if (socket->bytesAvailable() >= kHandoffMessageLimit) {
                    socket
                        ->disconnectFromServer();  // no line end within the limit: no path of ours
                }
                return;  // the rest of the line is still on its way
            }
            const QByteArray line = socket->read(end + 1).chopped(1);
            const QString path = QString::fromUtf8(line);
            if (line.isEmpty() || line.contains('\0') || !QDir::isAbsolutePath(path) ||
                path.toUtf8() != line) {
                socket->disconnectFromServer();
                return;
            }
            socket->setProperty("answered", true);
            socket->write("ok\n");
            socket->flush();
            emit fileHandedOver(path);
        });
    }
}

}  // namespace lindenmere
