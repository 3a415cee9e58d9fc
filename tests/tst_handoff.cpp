// A saved comparison handed from a later start to the copy that runs, over a socket in the
// user's private folder: the server that listens, the start that hands over, and who may be on
// either end.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <functional>
#include <future>
#include <vector>

#include "app/run_program.h"
#include "shell/file_handoff.h"
#include "shell/unix_socket_address.h"
#include "support/handoff.h"
#include "support/saved_files.h"
#include "support/test_services.h"

using namespace lindenmere;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(lindenmere::MessageIcon)

namespace {

// A user id that is not the one running the tests (nobody's, on Debian).
constexpr uid_t kOtherUser = 65534;

// Starts `work` in a child process that has become another user; its result is the child's
// exit status. The child only makes system calls: the test process has threads.
pid_t StartAsAnotherUser(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 ||
            ::setuid(kOtherUser) != 0) {
            ::_exit(90);
        }
        ::_exit(work());
    }
    return child;
}

// The exit status of `child`, waiting for it while this thread's event loop runs; -1 when it
// did not end within 20 s (it is then killed).
int ExitStatusOf(pid_t child) {
    int status = 0;
    if (!QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 20000)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int AsAnotherUser(const std::function<int()>& work) {
    return ExitStatusOf(StartAsAnotherUser(work));
}

// A caller connected to `socketPath`, not blocking.
Descriptor Connect(const QString& socketPath) {
    Descriptor caller(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const std::optional<sockaddr_un> address = UnixSocketAddress(QFile::encodeName(socketPath));
    if (!address || ::connect(caller.get(), reinterpret_cast<const sockaddr*>(&*address),
                              sizeof *address) != 0) {
        return Descriptor();
    }
    return caller;
}

// What the running copy did with a caller: "greeted", "closed", or "nothing" within 5 s.
QString Outcome(int caller) {
    QByteArray said;
    bool closed = false;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            char chunk[64];
            const ssize_t got = ::recv(caller, chunk, sizeof chunk, 0);
            if (got > 0) {
                said.append(chunk, got);
            }
            closed = got == 0;
            return closed || said == kHandoffGreeting;
        },
        5000));
    return said == kHandoffGreeting ? QStringLiteral("greeted")
           : closed                 ? QStringLiteral("closed")
                                    : QStringLiteral("nothing");
}

// Whether the running copy has closed `caller` (looked at without waiting).
bool IsClosed(int caller) {
    char byte = 0;
    const ssize_t got = ::recv(caller, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return got == 0 || (got < 0 && errno != EAGAIN);
}

// As many callers as the running copy serves at once, each connected and greeted; fewer when
// one is not.
std::vector<Descriptor> CallersInEveryPlace(const QString& socketPath) {
    std::vector<Descriptor> callers;
    for (int i = 0; i < kHandoffConnectionLimit; ++i) {
        Descriptor caller = Connect(socketPath);
        if (!caller.valid() || Outcome(caller.get()) != QLatin1String("greeted")) {
            break;
        }
        callers.push_back(std::move(caller));
    }
    return callers;
}

// The CPU time this process has used, in seconds.
double CpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// "lindenmere.socket" in private folders made below `base`, so that its path is `length` bytes
// long; empty when they cannot be made.
QString SocketPathOfLength(const QString& base, int length) {
    const QString name = QStringLiteral("lindenmere.socket");
    QString folder = base;
    // Each folder adds a slash and its name; none may be longer than 200 bytes, nor leave 1.
    for (int left = length - int(base.size()) - 1 - int(name.size()); left > 0;) {
        int size = qMin(left - 1, 200);
        if (left - (size + 1) == 1) {
            --size;
        }
        folder += QLatin1Char('/') + QString(size, QLatin1Char('d'));
        left -= size + 1;
        if (!QDir().mkdir(folder) || ::chmod(QFile::encodeName(folder).constData(), 0700) != 0) {
            return QString();
        }
    }
    return folder + QLatin1Char('/') + name;
}

// Sends `bytes` to the server as a later start would, without blocking the event loop, and
// collects what comes back until the connection ends or `patience` runs out.
QByteArray Exchange(const QString& socketPath, const QByteArray& bytes,
                    std::chrono::milliseconds patience = 2s) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 2000)) {
        return "(not connected)";
    }
    socket.write(bytes);
    QByteArray answer;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            answer += socket.readAll();
            return answer.endsWith("ok\n") || socket.state() == QLocalSocket::UnconnectedState;
        },
        static_cast<int>(patience.count())));
    return answer;
}

}  // namespace

class TestHandoff : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        if (!testing::WriteFixture(path, bytes)) {
            qFatal("cannot write the fixture %s", qPrintable(path));
        }
        return path;
    }

  private slots:
    void initTestCase() { QVERIFY(folder.isValid()); }

    // -- the socket between two starts -----------------------------------------------------
    void serverTakesOneAbsolutePathPerConnection() {
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("one.socket"))));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        const QByteArray path = "/home/ann/My Pairs/p\xc3\xa4ir.lnd";
        QCOMPARE(Exchange(server.socketPath(), path + "\n/second/line.lnd\n"),
                 QByteArray("lindenmere\nok\n"));
        QTRY_COMPARE(handed.size(), 1);
        QCOMPARE(handed.at(0).at(0).toString(), QString::fromUtf8(path));
        QTest::qWait(100);
        QCOMPARE(handed.size(), 1);  // the second line of the same connection is not a file
    }

    void serverRefusesWhatIsNoPath_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("relative path") << QByteArray("pair.lnd\n");
        QTest::newRow("empty line") << QByteArray("\n");
        QTest::newRow("NUL inside") << QByteArray("/tmp/a\0b.lnd\n", 13);
        QTest::newRow("not UTF-8") << QByteArray("/tmp/\xff\xfe.lnd\n");
        QTest::newRow("a path into the program's resources") << QByteArray(":/icon/16.png\n");
        QTest::newRow("no line end within the limit")
            << QByteArray("/") + QByteArray(kHandoffMessageLimit + 10, 'a');
        QTest::newRow("a URI of another machine") << QByteArray("file://host/tmp/pair.lnd\n");
        QTest::newRow("a URI of a relative path") << QByteArray("file://pair.lnd\n");
        QTest::newRow("a URI with an encoded NUL") << QByteArray("file:///tmp/a%00b.lnd\n");
    }
    void serverRefusesWhatIsNoPath() {
        QFETCH(QByteArray, message);
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("refuse.socket"))));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        QCOMPARE(Exchange(server.socketPath(), message), QByteArray("lindenmere\n"));
        QTest::qWait(100);
        QCOMPARE(handed.size(), 0);
    }

    // The line check on its own: one absolute path of UTF-8 without NUL, and with its line feed
    // no longer than a message may be; "-" for no path.
    void pathOfHandoffLine_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("path");  // in the file system's encoding; "-": none
        QTest::newRow("absolute path")
            << QByteArray("/home/ann/pair.lnd") << QByteArray("/home/ann/pair.lnd");
        QTest::newRow("blanks, a letter and a tree beyond ASCII")
            << QByteArray("/home/ann/My Pairs/p\xc3\xa4ir \xf0\x9f\x8c\xb3.lnd")
            << QByteArray("/home/ann/My Pairs/p\xc3\xa4ir \xf0\x9f\x8c\xb3.lnd");
        QTest::newRow("the root alone") << QByteArray("/") << QByteArray("/");
        QTest::newRow("as long as a line may be")
            << QByteArray(kHandoffMessageLimit - 1, 'a').replace(0, 1, "/")
            << QByteArray(kHandoffMessageLimit - 1, 'a').replace(0, 1, "/");
        QTest::newRow("one byte too long")
            << QByteArray(kHandoffMessageLimit, 'a').replace(0, 1, "/") << QByteArray("-");
        QTest::newRow("empty") << QByteArray() << QByteArray("-");
        QTest::newRow("relative path") << QByteArray("pair.lnd") << QByteArray("-");
        // A name that is not UTF-8 comes as a file:// address with its bytes percent-encoded.
        QTest::newRow("file URI of a Latin-1 name")
            << QByteArray("file:///tmp/caf%E9.lnd") << QByteArray("/tmp/caf\xe9.lnd");
        QTest::newRow("file URI of a relative name")
            << QByteArray("file://tmp/pair.lnd") << QByteArray("-");
        QTest::newRow("file URI with an encoded NUL")
            << QByteArray("file:///tmp/a%00b.lnd") << QByteArray("-");
        QTest::newRow("a path into the program's resources")
            << QByteArray(":/icon/16.png") << QByteArray("-");
        QTest::newRow("a colon alone") << QByteArray(":") << QByteArray("-");
        QTest::newRow("NUL inside") << QByteArray("/tmp/a\0b.lnd", 12) << QByteArray("-");
        QTest::newRow("a second line inside") << QByteArray("/tmp/a\n/tmp/b") << QByteArray("-");
        QTest::newRow("not UTF-8") << QByteArray("/tmp/\xff\xfe.lnd") << QByteArray("-");
        QTest::newRow("Latin-1 e acute") << QByteArray("/tmp/caf\xe9.lnd") << QByteArray("-");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaftmp/pair.lnd") << QByteArray("-");
        QTest::newRow("encoded surrogate")
            << QByteArray("/tmp/\xed\xa0\x80.lnd") << QByteArray("-");
        QTest::newRow("cut short") << QByteArray("/tmp/pair\xe2\x82") << QByteArray("-");
        QTest::newRow("byte order mark first")
            << QByteArray("\xef\xbb\xbf/tmp/pair.lnd") << QByteArray("-");
        // Control bytes come only percent-encoded.
        QTest::newRow("file URI of a line feed")
            << QByteArray("file:///tmp/t.lnd%0Ax.lnd") << QByteArray("/tmp/t.lnd\nx.lnd");
        QTest::newRow("file URI of a carriage return")
            << QByteArray("file:///tmp/t.lnd%0D") << QByteArray("/tmp/t.lnd\r");
        QTest::newRow("a carriage return as it stands")
            << QByteArray("/tmp/t.lnd\r") << QByteArray("-");
        QTest::newRow("a tab as it stands") << QByteArray("/tmp/a\tb.lnd") << QByteArray("-");
        QTest::newRow("an escape as it stands")
            << QByteArray("/tmp/\x1b[31m.lnd") << QByteArray("-");
        QTest::newRow("DEL as it stands") << QByteArray("/tmp/a\x7f.lnd") << QByteArray("-");
        QTest::newRow("the longest path, encoded")
            << "file://" + QByteArray("/") +
                   QByteArray(PATH_MAX - 2, 'x').toPercentEncoding("", "x")
            << QByteArray(PATH_MAX - 2, 'x').prepend('/');
    }
    void pathOfHandoffLine() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, path);
        QCOMPARE(PathOfHandoffLine(line).value_or(QByteArray("-")), path);
    }

    void aPathSentInPiecesArrives() {
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("pieces.socket"))));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        QLocalSocket socket;
        socket.connectToServer(server.socketPath());
        QTRY_COMPARE(socket.state(), QLocalSocket::ConnectedState);
        socket.write("/tmp/pa");
        QTest::qWait(100);
        QCOMPARE(handed.size(), 0);
        socket.write("ir.lnd\n");
        QTRY_COMPARE(handed.size(), 1);
        QCOMPARE(handed.at(0).at(0).toString(), QStringLiteral("/tmp/pair.lnd"));
    }

    void staleSocketIsReplacedAndOnlyTheUserMayConnect() {
        const QString path = folder.filePath(QStringLiteral("stale.socket"));
        {
            // What a killed copy leaves behind: a socket file nobody listens at.
            QLocalServer killed;
            killed.setSocketOptions(QLocalServer::WorldAccessOption);
            QVERIFY(killed.listen(path));
        }
        write(QStringLiteral("stale.socket"), "left over");  // or even a plain file
        FileHandoffServer server;
        QVERIFY(server.listen(path));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_mode & 077, 0u);  // neither group nor others may connect
        QCOMPARE(Exchange(path, "/tmp/pair.lnd\n"), QByteArray("lindenmere\nok\n"));
    }

    // A copy whose socket was replaced by a later copy's (after its lock was deleted) leaves
    // that socket alone when it ends.
    void aCopyThatEndsLeavesALaterCopysSocket() {
        const QString path = folder.filePath(QStringLiteral("replaced.socket"));
        auto first = std::make_unique<FileHandoffServer>();
        QVERIFY(first->listen(path));
        QVERIFY(QFile::remove(path));
        FileHandoffServer later;
        QVERIFY(later.listen(path));
        struct stat made {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &made), 0);
        first.reset();
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, made.st_ino);
        QSignalSpy handed(&later, &FileHandoffServer::fileHandedOver);
        QCOMPARE(Exchange(path, "/tmp/pair.lnd\n"), QByteArray("lindenmere\nok\n"));
        QTRY_COMPARE(handed.size(), 1);
    }

    void aCopyThatEndsLeavesNoSocket() {
        const QString path = folder.filePath(QStringLiteral("ending.socket"));
        {
            FileHandoffServer server;
            QVERIFY(server.listen(path));
            QVERIFY(QFileInfo::exists(path));
        }
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QDir(folder.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral("lindenmere"))
                    .isEmpty());  // nor the folder it was made in
    }

    void handingOverNeedsAnAnswer() {
        // No copy listens: at once.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(HandFileToRunningCopy(folder.filePath(QStringLiteral("nobody.socket")),
                                       "/tmp/pair.lnd", 2s),
                 HandoffResult::NobodyListens);
        QVERIFY(timer.elapsed() < 1000);

        // A copy that is stuck: its socket takes the connection (the system queues it) but
        // nobody answers. The start gives up after its patience and goes on without it.
        QLocalServer stuck;
        QVERIFY(stuck.listen(folder.filePath(QStringLiteral("stuck.socket"))));
        timer.restart();
        QCOMPARE(HandFileToRunningCopy(stuck.fullServerName(), "/tmp/pair.lnd", 500ms),
                 HandoffResult::NoAnswer);
        QVERIFY(timer.elapsed() >= 400);
        QVERIFY(timer.elapsed() < 3000);

        // A path longer than a message may be is not sent at all.
        QCOMPARE(HandFileToRunningCopy(stuck.fullServerName(),
                                       "/" + QByteArray(kHandoffMessageLimit, 'a'), 500ms),
                 HandoffResult::NameTooLong);
    }

    // A start finds the lock held a moment before the socket is there, or finds the socket a
    // killed copy left behind: it waits for the new one rather than drop its file.
    void socketThatAppearsLateIsWaitedFor_data() {
        QTest::addColumn<bool>("leftBehind");
        QTest::newRow("no socket yet") << false;
        QTest::newRow("the socket of a killed copy") << true;
    }
    void socketThatAppearsLateIsWaitedFor() {
        QFETCH(bool, leftBehind);
        const QString path = folder.filePath(QStringLiteral("late.socket"));
        Descriptor killed;
        if (leftBehind) {
            // Bound but not listening, as a killed copy leaves its socket: refused at once.
            killed = Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
            const std::optional<sockaddr_un> address = UnixSocketAddress(QFile::encodeName(path));
            QVERIFY(address);
            QCOMPARE(
                ::bind(killed.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address),
                0);
        }
        FileHandoffServer server;
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        auto handing = std::async(std::launch::async, [path] {
            return HandFileToRunningCopy(path, "/tmp/pair.lnd", 5s, 3s);
        });
        QTest::qWait(400);
        QVERIFY(server.listen(path));
        QVERIFY(QTest::qWaitFor([&] { return handing.wait_for(0s) == std::future_status::ready; },
                                10000));
        QCOMPARE(handing.get(), HandoffResult::Taken);
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.at(0).at(0).toByteArray(), QByteArray("/tmp/pair.lnd"));
    }

    // What a start with or without a file does when a copy already runs, and what it tells.
    void secondStart_data() {
        QTest::addColumn<QString>("copy");     // "takes", "closing", "stuck" or "none" (no socket)
        QTest::addColumn<QByteArray>("file");  // "-": none
        QTest::addColumn<QString>("message");  // empty: none
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<int>("status");  // the start's exit status
        const QByteArray anna = "/home/ann/anna.lnd";
        const QString notOpened =
            QStringLiteral("The file \"/home/ann/anna.lnd\" was not opened.\r");
        QTest::newRow("no file") << "takes" << QByteArray("-") << "Application is already running"
                                 << MessageIcon::Information << 0;
        QTest::newRow("a copy that takes the file")
            << "takes" << anna << QString() << MessageIcon::None << 0;
        QTest::newRow("a name that is not UTF-8")
            << "takes" << QByteArray("/home/ann/caf\xe9 & co.lnd") << QString() << MessageIcon::None
            << 0;
        QTest::newRow("a name with a line feed") << "takes" << QByteArray("/home/ann/t.lnd\nx.lnd")
                                                 << QString() << MessageIcon::None << 0;
        QTest::newRow("a copy that is closing")
            << "closing" << anna
            << "The file \"/home/ann/anna.lnd\" was not opened: the program is closing."
            << MessageIcon::Error << 2;
        QTest::newRow("a stuck copy")
            << "stuck" << anna
            << notOpened + "Lindenmere is already running, but it did not answer in time."
            << MessageIcon::Error << 2;
        QTest::newRow("a copy without a socket")
            << "none" << anna
            << notOpened +
                   "Lindenmere is already running, but it cannot take files from other "
                   "starts."
            << MessageIcon::Error << 2;
        // Longer than the longest path the system opens, even without percent-encoding.
        const QByteArray longName = "/" + QByteArray(kHandoffMessageLimit, 'a');
        QTest::newRow("a name too long to hand over")
            << "takes" << longName
            << "The file \"" + QString::fromLatin1(longName) +
                   "\" was not opened.\rIts name is too long to hand to the copy of Lindenmere "
                   "that is already running."
            << MessageIcon::Error << 2;
        QTest::newRow("a relative name from a start without a working folder")
            << "takes" << QByteArray("anna.lnd")
            << "The file \"anna.lnd\" was not opened.\rThe folder it was named in can no longer "
               "be found."
            << MessageIcon::Error << 2;
    }
    void secondStart() {
        QFETCH(QString, copy);
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QFETCH(MessageIcon, icon);
        QFETCH(int, status);
        const QString path = folder.filePath(QStringLiteral("second.socket"));
        FileHandoffServer server;
        QLocalServer stuck;
        if (copy == QLatin1String("takes") || copy == QLatin1String("closing")) {
            QVERIFY(server.listen(path));
            server.setTakesFiles([copy] { return copy == QLatin1String("takes"); });
        } else if (copy == QLatin1String("stuck")) {
            QVERIFY(stuck.listen(path));
        }
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        testing::ScriptedPrompts prompts;
        const std::optional<QByteArray> given =
            file == "-" ? std::nullopt : std::optional<QByteArray>(file);
        QElapsedTimer timer;
        timer.start();
        auto starting = std::async(std::launch::async, [&] {
            return DeferToRunningCopy(prompts, given, path, 300ms, 500ms);
        });
        QVERIFY(QTest::qWaitFor([&] { return starting.wait_for(0s) == std::future_status::ready; },
                                10000));
        QCOMPARE(starting.get(), status);
        if (message.isEmpty()) {
            QVERIFY(prompts.messages.isEmpty());
            QCOMPARE(handed.size(), 1);
            QCOMPARE(handed.at(0).at(0).toByteArray(), file);
            return;
        }
        QCOMPARE(prompts.messageTexts(), QStringList{message});
        QCOMPARE(prompts.messages.first().icon, icon);
        QCOMPARE(prompts.messages.first().buttons, PromptButtons::Ok);
        QCOMPARE(handed.size(), 0);
        if (copy == QLatin1String("none")) {
            QVERIFY(timer.elapsed() >= 250);  // the socket was waited for
        }
    }

    // -- who is on the other end ---------------------------------------------------------------
    void peerCheck() {
        int pair[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        const Descriptor one(pair[0]);
        const Descriptor other(pair[1]);
        QVERIFY(PeerRunsAs(one.get(), ::geteuid()));
        QVERIFY(!PeerRunsAs(one.get(), ::geteuid() + 1));  // as the check sees another user
        QVERIFY(!PeerRunsAs(-1, ::geteuid()));
        int pipe[2];
        QCOMPARE(::pipe2(pipe, O_CLOEXEC), 0);
        const Descriptor reading(pipe[0]);
        const Descriptor writing(pipe[1]);
        QVERIFY(!PeerRunsAs(reading.get(), ::geteuid()));  // no socket, no peer
    }

    // A caller of another user that reaches the socket (its folder and mode opened here on
    // purpose) is closed before it is greeted, and what it sends opens nothing.
    void callerOfAnotherUserIsNotServed() {
        if (::geteuid() != 0) {
            QSKIP("running a caller as another user needs root");
        }
        const QString path = folder.filePath(QStringLiteral("others.socket"));
        FileHandoffServer server;
        QVERIFY(server.listen(path));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        const QByteArray folderName = QFile::encodeName(folder.path());
        const QByteArray socketName = QFile::encodeName(path);
        QCOMPARE(::chmod(folderName.constData(), 0711), 0);
        QCOMPARE(::chmod(socketName.constData(), 0666), 0);
        const auto restore = qScopeGuard([&] { ::chmod(folderName.constData(), 0700); });
        const std::optional<sockaddr_un> address = UnixSocketAddress(socketName);
        QVERIFY(address);
        // 0: closed unheard; 1: greeted; 2: nothing within 5 s; 3: could not connect.
        const int status = AsAnotherUser([&address] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
                return 3;
            }
            static const char kPath[] = "/tmp/pair.lnd\n";
            ::send(fd, kPath, sizeof kPath - 1, MSG_NOSIGNAL);
            pollfd watched{fd, POLLIN, 0};
            if (::poll(&watched, 1, 5000) != 1) {
                return 2;
            }
            // Closed with the path unread, the connection may also end in a reset.
            char byte = 0;
            return ::recv(fd, &byte, 1, 0) > 0 ? 1 : 0;
        });
        QCOMPARE(status, 0);
        QTest::qWait(100);
        QCOMPARE(handed.size(), 0);
    }

    // A socket of another user where the running copy's should be: the start sends nothing to
    // it and says so.
    void listenerOfAnotherUserIsNotTold() {
        if (::geteuid() != 0) {
            QSKIP("listening as another user needs root");
        }
        QTemporaryDir theirs;
        const QByteArray theirFolder = QFile::encodeName(theirs.path());
        QCOMPARE(::chown(theirFolder.constData(), kOtherUser, kOtherUser), 0);
        const QByteArray theirSocket = theirFolder + "/s";
        const QString ours = folder.filePath(QStringLiteral("lindenmere.socket"));
        int ready[2];
        int done[2];
        QCOMPARE(::pipe2(ready, O_CLOEXEC), 0);
        QCOMPARE(::pipe2(done, O_CLOEXEC), 0);
        const std::optional<sockaddr_un> address = UnixSocketAddress(theirSocket);
        QVERIFY(address);
        // Greets whoever connects and reports what it hears: 0 nothing, 1 a path, 2 no caller.
        const pid_t child = StartAsAnotherUser([&] {
            ::close(ready[0]);
            ::close(done[1]);
            const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::bind(listening, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) !=
                    0 ||
                ::listen(listening, 4) != 0 || ::write(ready[1], "r", 1) != 1) {
                return 3;
            }
            pollfd waiting{listening, POLLIN, 0};
            if (::poll(&waiting, 1, 10000) != 1) {
                return 2;
            }
            const int caller = ::accept(listening, nullptr, nullptr);
            ::send(caller, kHandoffGreeting, sizeof kHandoffGreeting - 1, MSG_NOSIGNAL);
            pollfd hearing{caller, POLLIN, 0};
            char byte = 0;
            const bool heard = ::poll(&hearing, 1, 2000) == 1 && ::recv(caller, &byte, 1, 0) == 1;
            ::read(done[0], &byte, 1);  // until the test has looked
            return heard ? 1 : 0;
        });
        QVERIFY(child > 0);
        ::close(ready[1]);
        ::close(done[0]);
        char byte = 0;
        QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
        ::close(ready[0]);
        // Put where the running copy's socket would be, in the user's own folder.
        QCOMPARE(::rename(theirSocket.constData(), QFile::encodeName(ours).constData()), 0);
        testing::ScriptedPrompts prompts;
        DeferToRunningCopy(prompts, QByteArray("/home/ann/anna.lnd"), ours, 300ms, 2s);
        ::close(done[1]);
        QCOMPARE(ExitStatusOf(child), 0);
        QCOMPARE(prompts.messageTexts(),
                 QStringList{QStringLiteral(
                     "The file \"/home/ann/anna.lnd\" was not opened.\rThe program waiting for "
                     "files from other starts belongs to another user.")});
    }

    // -- the running copy's limits -------------------------------------------------------------
    // Callers beyond the eight served at once are not turned away: they wait in the socket's
    // queue, and a caller that has been quiet for a second gives way to one that waits.
    void callersBeyondTheLimitWaitTheirTurn() {
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("cap.socket"))));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        const std::vector<Descriptor> idle = CallersInEveryPlace(server.socketPath());
        QCOMPARE(idle.size(), std::size_t(kHandoffConnectionLimit));
        // One more while all eight say nothing: it waits, and is greeted once the quietest has
        // been quiet for a second, which is closed for it.
        QElapsedTimer waited;
        waited.start();
        const Descriptor next = Connect(server.socketPath());
        QVERIFY(next.valid());
        QCOMPARE(Outcome(next.get()), QStringLiteral("greeted"));
        QVERIFY2(waited.elapsed() < 2500, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(Outcome(idle.front().get()), QStringLiteral("closed"));
        for (std::size_t i = 1; i < idle.size(); ++i) {
            QVERIFY2(!IsClosed(idle[i].get()), qPrintable(QString::number(i)));
        }
        QCOMPARE(::send(next.get(), "/tmp/pair.lnd\n", 14, MSG_NOSIGNAL), ssize_t(14));
        QTRY_COMPARE(handed.size(), 1);
    }

    // A caller that is busy handing over is never closed for another; the one that waits is
    // served once a place is free.
    void aCallerThatIsHandingOverKeepsItsPlace() {
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("busy.socket"))));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        const std::vector<Descriptor> busy = CallersInEveryPlace(server.socketPath());
        QCOMPARE(busy.size(), std::size_t(kHandoffConnectionLimit));
        const Descriptor next = Connect(server.socketPath());
        QVERIFY(next.valid());
        // Each of the eight sends a piece of its path every 300 ms: none is ever quiet a second.
        for (int round = 0; round < 6; ++round) {
            for (const Descriptor& caller : busy) {
                QCOMPARE(::send(caller.get(), "/a", 2, MSG_NOSIGNAL), ssize_t(2));
            }
            QTest::qWait(300);
            for (const Descriptor& caller : busy) {
                QVERIFY(!IsClosed(caller.get()));
            }
            QVERIFY(!IsClosed(next.get()));
            char byte = 0;
            QCOMPARE(::recv(next.get(), &byte, 1, MSG_DONTWAIT), ssize_t(-1));  // not greeted
        }
        QCOMPARE(::send(busy.front().get(), ".lnd\n", 5, MSG_NOSIGNAL), ssize_t(5));
        QCOMPARE(Outcome(next.get()), QStringLiteral("greeted"));
        QTRY_COMPARE(handed.size(), 1);
        QCOMPARE(handed.at(0).at(0).toByteArray(), QByteArray("/a/a/a/a/a/a.lnd"));
    }

    // Twenty callers at the same moment, before the running copy has had a chance to look: the
    // system queues every one of them (a queue of the eight served would refuse the rest), and
    // each is greeted in its turn.
    void callersAtOnceAreQueued() {
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("queue.socket"))));
        std::vector<Descriptor> callers;
        for (int i = 0; i < 20; ++i) {
            callers.push_back(Connect(server.socketPath()));
            QVERIFY2(callers.back().valid(), qPrintable(QString::number(i)));
        }
        for (const Descriptor& caller : callers) {
            QCOMPARE(Outcome(caller.get()), QStringLiteral("greeted"));
        }
    }

    // A start with a file while eight idle callers hold the socket hands it over.
    void aStartBesideEightIdleCallersHandsOver() {
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("idle.socket"))));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        const std::vector<Descriptor> idle = CallersInEveryPlace(server.socketPath());
        QCOMPARE(idle.size(), std::size_t(kHandoffConnectionLimit));
        QCOMPARE(testing::HandOverMeanwhile(server.socketPath(), "/tmp/pair.lnd", 3s),
                 HandoffResult::Taken);
        QCOMPARE(handed.size(), 1);
    }

    // Twenty starts at the same moment: every file is handed over, each exactly once.
    void twentyStartsAtOnceAllHandOver() {
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("twenty.socket"))));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        std::vector<std::future<HandoffResult>> starts;
        QSet<QByteArray> sent;
        for (int i = 0; i < 20; ++i) {
            const QByteArray path = "/tmp/pair-" + QByteArray::number(i) + ".lnd";
            sent.insert(path);
            const QString socketPath = server.socketPath();
            starts.push_back(std::async(std::launch::async, [socketPath, path] {
                return HandFileToRunningCopy(socketPath, path, 3s, 1s);
            }));
        }
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::all_of(starts.begin(), starts.end(), [](auto& start) {
                    return start.wait_for(0s) == std::future_status::ready;
                });
            },
            30000));
        for (auto& start : starts) {
            QCOMPARE(start.get(), HandoffResult::Taken);
        }
        QSet<QByteArray> arrived;
        for (const QList<QVariant>& signal : handed) {
            arrived.insert(signal.at(0).toByteArray());
        }
        QCOMPARE(handed.size(), 20);
        QCOMPARE(arrived, sent);
    }

    // Out of descriptors, the running copy can take no caller; it must not spin on the socket
    // that stays readable, and it serves the caller once it can.
    void runningOutOfDescriptorsDoesNotSpin() {
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("emfile.socket"))));
        const Descriptor caller = Connect(server.socketPath());
        QVERIFY(caller.valid());
        rlimit before{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        QVERIFY(lowestFree >= 0);
        ::close(lowestFree);
        // No descriptor below the limit is free: the next one cannot be had.
        const rlimit tight{rlim_t(lowestFree), before.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        const double cpuBefore = CpuSeconds();
        QTest::qWait(1000);
        const double busy = CpuSeconds() - cpuBefore;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &before), 0);
        QVERIFY2(busy < 0.3, qPrintable(QStringLiteral("%1 s of CPU in 1 s").arg(busy)));
        QCOMPARE(Outcome(caller.get()), QStringLiteral("greeted"));
    }

    // Any path that fits into a socket address works, and a longer one through the folder's
    // descriptor.
    void socketPathsOfAnyLength_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("107 bytes, the longest address") << 107;
        QTest::newRow("108 bytes, one too many for an address") << 108;
        QTest::newRow("400 bytes") << 400;
    }
    void socketPathsOfAnyLength() {
        QFETCH(int, length);
        const QString path = SocketPathOfLength(folder.path(), length);
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFile::encodeName(path).size(), qsizetype(length));
        FileHandoffServer server;
        QVERIFY(server.listen(path));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        auto handing = std::async(std::launch::async, [path] {
            return HandFileToRunningCopy(path, "/tmp/pair.lnd", 5s);
        });
        QVERIFY(QTest::qWaitFor([&] { return handing.wait_for(0s) == std::future_status::ready; },
                                10000));
        QCOMPARE(handing.get(), HandoffResult::Taken);
        QCOMPARE(handed.size(), 1);
    }

    // -- names that are not UTF-8 ----------------------------------------------------------------
    void serverTakesAPercentEncodedName() {
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("encoded.socket"))));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        QCOMPARE(Exchange(server.socketPath(), "file:///tmp/caf%E9%20%26%20co.lnd\n"),
                 QByteArray("lindenmere\nok\n"));
        QTRY_COMPARE(handed.size(), 1);
        QCOMPARE(handed.at(0).at(0).toByteArray(), QByteArray("/tmp/caf\xe9 & co.lnd"));
    }

    // A copy that is stuck takes the connection but never greets. The start gives up and has
    // sent it nothing: once it wakes, it finds no file to open that the person was told is not
    // being opened.
    void aCopyThatNeverGreetsIsSentNothing() {
        QLocalServer stuck;
        QVERIFY(stuck.listen(folder.filePath(QStringLiteral("silent.socket"))));
        QList<QLocalSocket*> taken;
        connect(&stuck, &QLocalServer::newConnection, this, [&] {
            while (QLocalSocket* caller = stuck.nextPendingConnection()) {
                taken.append(caller);
            }
        });
        QCOMPARE(testing::HandOverMeanwhile(stuck.fullServerName(), "/tmp/pair.lnd", 500ms),
                 HandoffResult::NoAnswer);
        QCOMPARE(taken.size(), 1);
        // Everything the start sent has arrived once the connection is seen to end.
        QTRY_COMPARE(taken.first()->state(), QLocalSocket::UnconnectedState);
        QCOMPARE(taken.first()->readAll(), QByteArray());
    }

    // Both ends in one process: the path arrives exactly, once, and the start hears "ok".
    void aHandOverArrivesWhole_data() {
        QTest::addColumn<QByteArray>("path");  // in the file system's encoding
        QTest::newRow("plain path") << QByteArray("/home/ann/pair.lnd");
        QTest::newRow("blanks, a letter and a tree beyond ASCII")
            << QByteArray("/home/ann/My Pairs/p\xc3\xa4ir \xf0\x9f\x8c\xb3.lnd");
        QTest::newRow("a Latin-1 name") << QByteArray("/home/ann/caf\xe9.lnd");
        // With its line feed, exactly as long as a message may be.
        QTest::newRow("as long as a message may be")
            << QByteArray(kHandoffMessageLimit - 1, 'a').replace(0, 1, "/");
        // Control bytes travel percent-encoded: a line feed must not end the line early.
        QTest::newRow("a line feed") << QByteArray("/home/ann/t.lnd\nx.lnd");
        QTest::newRow("a carriage return") << QByteArray("/home/ann/t.lnd\r");
        QTest::newRow("a carriage return and a line feed") << QByteArray("/home/ann/t\r\n.lnd");
        QTest::newRow("a tab, an escape and DEL") << QByteArray("/home/ann/a\tb\x1b[31m\x7f.lnd");
        QTest::newRow("every control byte") << QByteArray(
            "/\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"
            "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x7f");
        QTest::newRow("a line feed and Latin-1") << QByteArray("/home/ann/caf\xe9\n.lnd");
        QTest::newRow("a line feed and a percent sign") << QByteArray("/home/ann/100%\n.lnd");
        // The longest path the system opens (PATH_MAX less its NUL), every byte encoded.
        QTest::newRow("the longest path, in Latin-1")
            << QByteArray(PATH_MAX - 1, '\xe9').replace(0, 1, "/");
        QTest::newRow("the longest path, of line feeds")
            << QByteArray(PATH_MAX - 1, '\n').replace(0, 1, "/");
    }
    void aHandOverArrivesWhole() {
        QFETCH(QByteArray, path);
        FileHandoffServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("arrives.socket"))));
        QSignalSpy handed(&server, &FileHandoffServer::fileHandedOver);
        QCOMPARE(testing::HandOverMeanwhile(server.socketPath(), path, 5s), HandoffResult::Taken);
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.at(0).at(0).toByteArray(), path);
    }
};

QTEST_MAIN(TestHandoff)
#include "tst_handoff.moc"
