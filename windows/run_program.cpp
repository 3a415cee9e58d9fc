#include "windows/run_program.h"

#include <QApplication>
#include <QSettings>

#include "shell/clock.h"
#include "shell/services.h"
#include "shell/single_instance.h"
#include "shell/web_opener.h"
#include "windows/dialog_prompts.h"
#include "windows/look.h"
#include "windows/program.h"

namespace lindenmere {

int RunProgram(int& argc, char** argv, const std::function<void(Program&)>& afterStart) {
    const std::jthread fontConfiguration = look::PreloadFontConfiguration();
    const bool styleChosen = look::StyleChosenOnCommandLine(argc, argv);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lindenmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Lindenmere"));
    // Only the farewell dialog ends the program; closing a window on the way must not.
    application.setQuitOnLastWindowClosed(false);
    look::InstallProgramLook(styleChosen);
    look::ProgramIcon();  // becomes the application's icon

    DialogPrompts prompts;
    SingleInstanceGuard instance;
    if (!instance.acquire()) {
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
    program.Start();
    if (afterStart) {
        afterStart(program);
    }
    return application.exec();
}

}  // namespace lindenmere
