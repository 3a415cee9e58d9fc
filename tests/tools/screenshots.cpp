// Pictures of the windows for a person to look at. Nothing compares them, so this is a tool and
// no test: CTest does not run it. It saves the main window as it first appears, the result
// window empty and on each of its three tabs after ANNA (15 June 1980) is compared with CLEO
// (12 December 1988), and the about, report and farewell windows, into the folder named on its
// command line:
//
//   QT_QPA_PLATFORM=offscreen build/test/tests/lindenmere_screenshots /tmp/pictures

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "app/program.h"
#include "comparison/comparison_run.h"
#include "support/entries.h"
#include "support/screenshots.h"
#include "support/test_services.h"
#include "windows/frmAbout.h"
#include "windows/frmDisplay.h"
#include "windows/frmFarewell.h"
#include "windows/frmMain.h"
#include "windows/frmSave.h"
#include "windows/look.h"

using namespace lindenmere;

namespace {

// Shows `window` and saves its picture as `name` in `folder`; false when either fails.
bool Save(QWidget& window, const QDir& folder, const QString& name) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) ||
        !testing::SaveScreenshot(window.grab().toImage(), folder.path(), name)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(folder.filePath(name)));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2 || !QDir().mkpath(arguments[1])) {
        std::fprintf(stderr, "usage: lindenmere_screenshots FOLDER (a folder it can make)\n");
        return 2;
    }
    const QDir folder(arguments[1]);
    look::InstallProgramLook();
    testing::TestServices t;
    Program program(t.services);

    frmMain& main = program.mainWindow();
    main.CoBrand_Randomize();
    bool saved = Save(main, folder, QStringLiteral("frmMain.png"));
    main.hide();

    frmDisplay& display = program.displayWindow();
    saved = Save(display, folder, QStringLiteral("frmDisplay-empty.png")) && saved;
    RunComparison({testing::Person(QStringLiteral("ANNA"), 15, 6, 1980),
                   testing::Person(QStringLiteral("CLEO"), 12, 12, 1988)},
                  program.state().current, program.state().result);
    display.showRunResult(program.state().result);
    auto* tabs = display.findChild<QTabWidget*>(QStringLiteral("TabSelect"));
    for (int tab = 0; tabs && tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        saved = Save(display, folder, QStringLiteral("frmDisplay-tab%1.png").arg(tab)) && saved;
    }
    display.hide();
    frmAbout about(t.services);
    saved = Save(about, folder, QStringLiteral("frmAbout.png")) && saved;
    about.hide();
    frmSave report(t.services, program.state().result, program.state().current);
    saved = Save(report, folder, QStringLiteral("frmSave.png")) && saved;
    report.hide();
    frmFarewell farewell(t.services);
    saved = Save(farewell, folder, QStringLiteral("frmFarewell.png")) && saved;
    return saved && tabs ? 0 : 1;
}
