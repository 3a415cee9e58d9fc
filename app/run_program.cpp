#include "app/run_program.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTimer>
#include <chrono>

#include "app/command_line.h"
#include "app/display_platform.h"
#include "app/program.h"
#include "shell/clock.h"
#include "shell/file_handoff.h"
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

}  // namespace

int RunProgram(int& argc, char** argv, const std::function<void(Program&)>& afterStart) {
    if (!PrepareDisplayPlatform(argc, argv)) {
        return 1;
    }
    const std::jthread fontConfiguration = look::PreloadFontConfiguration();
    const bool styleChosen = look::StyleChosenOnCommandLine(argc, argv);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lindenmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Lindenmere"));
    // Names the menu entry the windows belong to; on Wayland it is the windows' application id,
    // by which the desktop finds their icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.fernhollowsoftwares.Lindenmere"));
    // Only the farewell dialog ends the program; closing a window on the way must not.
    application.setQuitOnLastWindowClosed(false);
    look::InstallProgramLook(styleChosen);
    look::ProgramIcon();  // becomes the application's icon

    const std::optional<QString> file =
        FileFromArguments(QCoreApplication::arguments().mid(1), QDir::currentPath());
    DialogPrompts prompts;
    SingleInstanceGuard instance;
    if (!instance.acquire()) {
        // A file to open goes to the copy that runs, as a double click in a file manager means;
        // a copy that does not take it in time is treated as though no file had been given.
        if (file && HandFileToRunningCopy(HandoffSocketPath(), *file, kHandoffPatience)) {
            return 0;
        }
        // The first copy is left exactly as it is.
        prompts.message(nullptr, QStringLiteral("Application is already running"),
                        MessageIcon::Information, PromptButtons::Ok);
        return 0;
    }
    DesktopWebOpener web;
    SystemClock clock;
    RandomSource random;
    QSettings settings;
    Services services{prompts, web, clock, random, settings, [] { QCoreApplication::exit(0); }};

    Program program(services);
    FileHandoffServer handoff;
    QObject::connect(&handoff, &FileHandoffServer::fileHandedOver, &application,
                     [&program](const QString& path) { program.openFileFromOutside(path); });
    handoff.listen(HandoffSocketPath());  // without it the program still runs, just alone
    program.start();
    if (file) {
        // Once the main window is up, as a person would open it from there.
        QTimer::singleShot(0, &application,
                           [&program, path = *file] { program.openFileFromOutside(path); });
    }
    if (afterStart) {
        afterStart(program);
    }
    return application.exec();
}

}  // namespace lindenmere
