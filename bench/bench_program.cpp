// The real program with a measuring probe. "startup": prints the moment frmMain has been shown
// and painted once, then ends. "memory": also runs a comparison, opens and closes the report
// window, goes Back, and prints the peak resident memory.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstring>

#include "app/program.h"
#include "app/run_program.h"
#include "bench/paint_probe.h"
#include "windows/frmDisplay.h"
#include "windows/frmMain.h"
#include "windows/frmSave.h"

using namespace lindenmere;

namespace {

// The peak so far, on the error stream: where the memory of a visit goes.
void Step(const char* name) {
    std::fprintf(stderr, "peak after %s: %ld KiB\n", name, bench::PeakResidentKiB());
}

void RunVisit(Program& program) {
    Step("start-up");
    frmMain& main = program.mainWindow();
    main.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("ANNA"));
    main.findChild<QLineEdit*>(QStringLiteral("txtPartnerName"))->setText(QStringLiteral("BOB"));
    bench::WaitPainted(program.displayWindow(), [&main] {
        main.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    Step("comparison");
    {
        frmSave report(program.services(), program.state().result, program.state().current,
                       &program.displayWindow());
        bench::WaitPainted(report, [&report] { report.show(); });
        report.close();
    }
    Step("report window");
    bench::WaitPainted(main, [&program] { program.displayWindow().cmdBack_Click(); });
    std::printf("peak-kib %ld\n", bench::PeakResidentKiB());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    std::printf("main-ns %lld\n", bench::MonotonicNs());
    const bool memory = argc > 1 && std::strcmp(argv[1], "memory") == 0;
    int qtArgc = 1;
    return RunProgram(qtArgc, argv, [memory](Program& program) {
        std::printf("started-ns %lld\n", bench::MonotonicNs());
        auto* probe = new bench::FirstPaint(program.mainWindow(), [memory, &program](long long at) {
            std::printf("painted-ns %lld\n", at);
            std::fflush(stdout);
            if (memory) {
                RunVisit(program);
            }
            QCoreApplication::exit(0);
        });
        probe->setParent(&program.mainWindow());
    });
}
