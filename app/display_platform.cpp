#include "app/display_platform.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "app/console.h"
#include "shell/unix_socket_address.h"

namespace lindenmere {
namespace {

// What the program calls itself on stderr.
constexpr char kProgramName[] = "lindenmere";

// A message of Qt's held back while the platform starts: if no platform can be started, the
// program says so in one line of its own instead; once one has started they are passed on.
struct HeldMessage {
    QtMsgType type;
    std::optional<QByteArray> category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::atomic<bool> platformStarted{false};
std::mutex heldLock;
std::vector<HeldMessage> held;

[[noreturn]] void EndWithLine(const QString& line) {
    SayLine(line);
    // At once: the display is gone or was never there, so nothing that would run on the way
    // out (closing windows, destructors talking to the display server) can do any good.
    _exit(1);
}

// The socket a Wayland client connects to: WAYLAND_DISPLAY (wayland-0 when unset) inside
// XDG_RUNTIME_DIR, or WAYLAND_DISPLAY itself when it is a full path. Empty when the runtime
// folder is not known.
QByteArray WaylandSocketPath() {
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty()) {
        name = "wayland-0";
    }
    if (name.startsWith('/')) {
        return name;
    }
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QByteArray() : runtime + '/' + name;
}

// Whether a Wayland compositor takes connections. A compositor too busy to take one at once
// still counts: it is there.
bool WaylandCompositorAnswers() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) {
        return true;  // a connection handed over by whoever started the program
    }
    const std::optional<sockaddr_un> address = UnixSocketAddress(WaylandSocketPath());
    if (!address) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0 ||
        errno == EAGAIN;
    ::close(fd);
    return answers;
}

QString NoCompositorReason() {
    const QByteArray path = WaylandSocketPath();
    if (path.isEmpty()) {
        return QStringLiteral("no Wayland compositor can be found (XDG_RUNTIME_DIR is not set)");
    }
    return QStringLiteral("no Wayland compositor answers at ") +
           Quoted(QString::fromLocal8Bit(path));
}

QString NoXServerReason() {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        return QStringLiteral("DISPLAY is not set");
    }
    return QStringLiteral("no X server answers at DISPLAY=") +
           Quoted(QString::fromLocal8Bit(display));
}

bool PlatformNamedByUser(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-platform" || argument == "--platform") {
            return true;
        }
    }
    return false;
}

// Why no platform could be started, in the words of a person's desktop rather than Qt's, from
// the messages Qt gave on the way.
QString StartFailure(const QString& fatal) {
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldLock);
        messages = held;
    }
    static const QRegularExpression notFound(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]+)\""));
    static const QRegularExpression notLoaded(
        QStringLiteral("Could not load the Qt platform plugin \"([^\"]+)\""));
    QStringList reasons;
    QStringList explained;  // platforms whose failure has a reason already
    for (const HeldMessage& message : messages) {
        if (const auto match = notFound.match(message.text); match.hasMatch()) {
            const QString platform = match.captured(1);
            QString reason =
                QStringLiteral("Qt's platform plugin \"%1\" is not installed").arg(platform);
            if (platform.startsWith(QLatin1String("wayland"))) {
                reason += QStringLiteral(" (package qt6-wayland)");
            }
            reasons.append(reason);
            explained.append(platform);
        } else if (message.category == "qt.qpa.xcb" &&
                   message.text.contains(QLatin1String("could not connect to display"))) {
            reasons.append(NoXServerReason());
            explained.append(QStringLiteral("xcb"));
        } else if (message.category.value_or(QByteArray()).startsWith("qt.qpa.wayland") ||
                   message.text.contains(QLatin1String("wl_display"))) {
            if (!explained.contains(QStringLiteral("wayland"))) {
                reasons.append(NoCompositorReason());
                explained.append(QStringLiteral("wayland"));
            }
        } else if (const auto match = notLoaded.match(message.text); match.hasMatch()) {
            const QString platform = match.captured(1);
            if (!explained.contains(platform)) {
                reasons.append(QStringLiteral("the \"%1\" platform could not start").arg(platform));
                explained.append(platform);
            }
        }
    }
    if (reasons.isEmpty()) {
        reasons.append(fatal.section(QLatin1Char('\n'), 0, 0).trimmed());
    }
    return QStringLiteral("%1: no display to show the windows on: %2")
        .arg(QLatin1String(kProgramName), reasons.join(QStringLiteral("; ")));
}

bool ConnectionBroke(const QString& text) {
    return text.startsWith(QLatin1String("The Wayland connection broke")) ||
           text.startsWith(QLatin1String("The Wayland connection experienced a fatal error")) ||
           text.startsWith(QLatin1String("The X11 connection broke"));
}

void HandleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt's own reaction to a display server that went away is to end the process with a
    // warning; what the person needs to know is that the program ended, and why.
    if (ConnectionBroke(text)) {
        EndWithLine(QStringLiteral("%1: the connection to the display was lost (%2); the program "
                                   "ends")
                        .arg(QLatin1String(kProgramName), text.section(QLatin1Char('.'), 0, 0)));
    }
    if (!platformStarted.load()) {
        if (type == QtFatalMsg) {
            // Qt would abort here (a core dump) after a page about reinstalling.
            EndWithLine(StartFailure(text));
        }
        // Nothing but the platform's start speaks before the platform is there.
        const std::lock_guard lock(heldLock);
        held.push_back(
            {type, QByteArray(context.category != nullptr ? context.category : ""), text});
        return;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, text);
    }
}

// Runs once the application object has its platform; the platforms that were tried and failed
// on the way (a fallback to X) are reported as Qt reports them.
void PlatformStarted() {
    platformStarted.store(true);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldLock);
        messages.swap(held);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(
            nullptr, 0, nullptr, message.category ? message.category->constData() : nullptr);
        if (previousHandler != nullptr) {
            previousHandler(message.type, context, message.text);
        }
    }
}

}  // namespace

bool PrepareDisplayPlatform(int argc, char** argv) {
    previousHandler = qInstallMessageHandler(HandleMessage);
    qAddPreRoutine(PlatformStarted);
    if (PlatformNamedByUser(argc, argv)) {
        return true;  // failures still end in one line, through the message handler
    }
    const bool waylandAnswers = WaylandCompositorAnswers();
    const bool xGiven = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!waylandAnswers && !xGiven) {
        SayLine(QStringLiteral("%1: no display to show the windows on: %2, and %3")
                    .arg(QLatin1String(kProgramName), NoCompositorReason(), NoXServerReason()));
        return false;
    }
    const QByteArray session = qgetenv("XDG_SESSION_TYPE");
    const bool waylandSession =
        session == "wayland" ||
        (session != "x11" && waylandAnswers && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) ||
        !xGiven;
    // Set for the whole process: a Qt program it starts (a browser) would choose the same.
    qputenv("QT_QPA_PLATFORM", waylandSession ? "wayland;xcb" : "xcb;wayland");
    return true;
}

}  // namespace lindenmere
