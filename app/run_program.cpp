#include "app/run_program.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <vector>

#include "app/command_line.h"
#include "app/console.h"
#include "app/display_platform.h"
#include "app/program.h"
#include "shell/file_handoff.h"
#include "shell/random_source.h"
#include "shell/services.h"
#include "shell/single_instance.h"
#include "shell/web_opener.h"
#include "windows/dialog_prompts.h"
#include "windows/look.h"

namespace lindenmere {
namespace {

// How long a second start waits for the running copy to take its file. A copy that is stuck
// (stopped, or busy beyond this) must not leave the person waiting on nothing.
constexpr std::chrono::milliseconds kHandoffPatience{3000};
// How long a second start waits for the socket of a copy that took the lock a moment ago.
constexpr std::chrono::milliseconds kSocketAppearing{1000};

// Why a file given to a later start was not handed over, for the person.
QString WhyNotHandedOver(HandoffResult result) {
    switch (result) {
        case HandoffResult::NobodyListens:
            return QStringLiteral(
                "Lindenmere is already running, but it cannot take files from other starts.");
        case HandoffResult::OtherUser:
            return QStringLiteral(
                "The program waiting for files from other starts belongs to another user.");
        case HandoffResult::NameTooLong:
            return QStringLiteral(
                "Its name is too long to hand to the copy of Lindenmere that is already running.");
        case HandoffResult::Closing:  // said in a message of its own
        case HandoffResult::NoAnswer:
        case HandoffResult::Taken:
            break;
    }
    return QStringLiteral("Lindenmere is already running, but it did not answer in time.");
}

// The stderr line of a start that runs without the single-instance lock and the hand-over.
QString RunningAloneLine(const QString& why) {
    return QStringLiteral(
               "lindenmere: %1; this copy runs on its own and cannot take files from later starts")
        .arg(why);
}

}  // namespace

int DeferToRunningCopy(Prompts& prompts, const std::optional<QByteArray>& file,
                       const QString& socketPath, std::chrono::milliseconds appearing,
                       std::chrono::milliseconds patience) {
    if (!file) {
        prompts.message(nullptr, QStringLiteral("Application is already running"),
                        MessageIcon::Information, PromptButtons::Ok);
        return 0;
    }
    const QString name = Quoted(QFile::decodeName(*file));
    QString message;
    if (!file->startsWith('/')) {
        // A relative name from a start whose working folder is gone: no file to hand over.
        message = QStringLiteral(
                      "The file %1 was not opened.\rThe folder it was named in can no "
                      "longer be found.")
                      .arg(name);
    } else {
        // As a double click in a file manager means: the file goes to the copy that runs.
        const HandoffResult result = HandFileToRunningCopy(socketPath, *file, patience, appearing);
        if (result == HandoffResult::Taken) {
            return 0;
        }
        message =
            result == HandoffResult::Closing
                ? QStringLiteral("The file %1 was not opened: the program is closing.").arg(name)
                : QStringLiteral("The file %1 was not opened.\r%2")
                      .arg(name, WhyNotHandedOver(result));
    }
    prompts.message(nullptr, message, MessageIcon::Error, PromptButtons::Ok);
    return kFileNotOpenedStatus;
}

int RunProgram(int& argc, char** argv, const std::function<void(Program&)>& afterStart) {
    // The help and the version need no display: they are answered first, while Qt's own options
    // are still among the arguments.
    const CommandLine early = ReadCommandLine(ArgumentsOf(argc, argv), QByteArray());
    if (early.request == CommandLine::Request::Help) {
        Print(UsageText());
        return 0;
    }
    if (early.request == CommandLine::Request::Version) {
        Print(VersionLine() + QLatin1Char('\n'));
        return 0;
    }
    // The toolkit is given only the arguments before "--": what follows names files, even one
    // called "-title" or "-reverse", which it would take for its own options and remove.
    const int ownArguments = ToolkitArgumentCount(argc, argv);
    int toolkitArgc = ownArguments;
    std::vector<char*> toolkitArgv(argv, argv + ownArguments);
    toolkitArgv.push_back(nullptr);
    if (!PrepareDisplayPlatform(toolkitArgc, toolkitArgv.data())) {
        return 1;
    }
    const std::jthread fontConfiguration = look::PreloadFontConfiguration();
    const bool styleChosen = look::StyleChosenOnCommandLine(toolkitArgc, toolkitArgv.data());
    QApplication application(toolkitArgc, toolkitArgv.data());
    QCoreApplication::setOrganizationName(QStringLiteral("Lindenmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Lindenmere"));
    // Names the menu entry the windows belong to; on Wayland it is the windows' application id,
    // by which the desktop finds their icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.fernhollowsoftwares.Lindenmere"));
    // Only the farewell dialog ends the program; closing a window on the way must not.
    application.setQuitOnLastWindowClosed(false);
    look::InstallProgramLook(styleChosen);
    look::ProgramIcon();  // becomes the application's icon

    // Qt has taken its own options out of its arguments by now; "--" and what follows are added
    // back as they came.
    const CommandLine commandLine = ReadCommandLine(
        ArgumentsOf(toolkitArgc, toolkitArgv.data()) + ArgumentsOf(argc, argv, ownArguments),
        WorkingFolder());
    if (commandLine.request == CommandLine::Request::Mistake) {
        SayLine(QStringLiteral("lindenmere: ") + commandLine.mistake);
        return 1;
    }
    if (!commandLine.notOpened.isEmpty()) {
        QStringList names;
        for (const QString& name : commandLine.notOpened) {
            names.append(Quoted(name));
        }
        SayLine(QStringLiteral("lindenmere: one comparison is opened at a time, so only the first "
                               "file is opened; not opened: %1")
                    .arg(names.join(QStringLiteral(", "))));
    }

    DialogPrompts prompts;
    const InstanceFolderChoice folder = ChooseInstanceFolder();
    std::optional<SingleInstanceGuard> instance;
    bool single = false;
    if (!folder.folder) {
        QStringList tried;
        for (const QString& name : folder.tried) {
            tried.append(Quoted(name));
        }
        SayLine(RunningAloneLine(
            QStringLiteral("no private folder for the single-instance lock could be had (%1)")
                .arg(tried.isEmpty() ? QStringLiteral("none is known")
                                     : tried.join(QStringLiteral(", ")))));
    } else {
        const QString lockPath = InstanceLockPath(*folder.folder);
        switch (instance.emplace(lockPath).acquire()) {
            case InstanceLock::Held:
                single = true;
                break;
            case InstanceLock::HeldByRunningCopy:
                return DeferToRunningCopy(prompts, commandLine.file,
                                          HandoffSocketPath(*folder.folder), kSocketAppearing,
                                          kHandoffPatience);
            case InstanceLock::Unavailable:
                SayLine(
                    RunningAloneLine(QStringLiteral("the single-instance lock %1 could not be made")
                                         .arg(Quoted(lockPath))));
                break;
        }
    }
    // Listening at once after taking the lock: a later start that finds the lock held finds the
    // socket too, or waits the moment it takes to appear.
    FileHandoffServer handoff;
    if (single && !handoff.listen(HandoffSocketPath(*folder.folder))) {
        SayLine(QStringLiteral("lindenmere: the socket %1 could not be made; this copy cannot "
                               "take files from later starts")
                    .arg(Quoted(HandoffSocketPath(*folder.folder))));
    }

    DesktopWebOpener web;
    SystemClock clock;
    RandomSource random;
    QSettings settings;
    Services services{prompts, web, clock, random, settings, [] { QCoreApplication::exit(0); }};

    Program program(services);
    // Once the farewell dialog is up the program is ending: a later start is told so.
    handoff.setTakesFiles([&program] { return program.takesFiles(); });
    QObject::connect(&handoff, &FileHandoffServer::fileHandedOver, &application,
                     [&program](const QByteArray& path) { program.openFileFromOutside(path); });
    if (commandLine.file) {
        // Waits for start() to show the main window, ahead of any file handed over meanwhile. A
        // relative name without a working folder is refused there as a file that cannot be used.
        program.openFileFromOutside(*commandLine.file);
    }
    program.start();
    if (afterStart) {
        afterStart(program);
    }
    return application.exec();
}

}  // namespace lindenmere
