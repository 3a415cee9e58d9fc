// Wires the real services to the program and runs it. The program reads no command line and no
// environment variable of its own.

#include <QApplication>
#include <QSettings>

#include "shell/clock.h"
#include "shell/services.h"
#include "shell/single_instance.h"
#include "shell/web_opener.h"
#include "windows/dialog_prompts.h"
#include "windows/look.h"
#include "windows/program.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lindenmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Lindenmere"));
    // Only the farewell dialog ends the program; closing a window on the way must not.
    application.setQuitOnLastWindowClosed(false);
    lindenmere::look::InstallProgramFonts();
    application.setWindowIcon(lindenmere::look::ProgramIcon());

    lindenmere::DialogPrompts prompts;
    lindenmere::SingleInstanceGuard instance;
    if (!instance.acquire()) {
        // The first copy is left exactly as it is.
        prompts.message(nullptr, QStringLiteral("Application is already running"),
                        lindenmere::MessageIcon::Information, lindenmere::PromptButtons::Ok);
        return 0;
    }
    lindenmere::DesktopWebOpener web;
    lindenmere::SystemClock clock;
    lindenmere::RandomSource random;
    QSettings settings;
    lindenmere::Services services{prompts, web,      clock,
                                  random,  settings, [] { QCoreApplication::exit(0); }};

    lindenmere::Program program(services);
    program.Start();
    return application.exec();
}
