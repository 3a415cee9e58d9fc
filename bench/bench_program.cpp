// The real program with a measuring probe. What it measures, by its first argument:
//   (none)    start-up: ends once frmMain has been shown and painted; the driver's DAMAGE watcher
//             tells when the picture reached the screen.
//   memory    a whole visit (a comparison, each of the three tabs, the report window, Back), then
//             the peak resident memory and the proportional set size.
//   click     waits, with the names typed, for a click on Command1; prints where the button is
//             and the moment the click arrives, and ends once the result window is painted.
//   instructions  ends the process at the first paint of frmMain, for callgrind to count the
//             instructions of a start up to what a person first sees.
//   growth    300 comparisons and 300 report opens; the resident memory after the first 50 and
//             after all 300 of each.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>

#include "app/program.h"
#include "app/run_program.h"
#include "bench/paint_probe.h"
#include "windows/frmDisplay.h"
#include "windows/frmMain.h"

using namespace lindenmere;

namespace {

// How many times the growth probe repeats each flow, and after how many it takes its baseline.
constexpr int kRepeats = 300;
constexpr int kSettled = 50;

QPushButton& CompareButton(frmMain& main) {
    return *main.findChild<QPushButton*>(QStringLiteral("Command1"));
}

void TypeNames(frmMain& main) {
    main.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("ANNA"));
    main.findChild<QLineEdit*>(QStringLiteral("txtPartnerName"))->setText(QStringLiteral("BOB"));
}

// The report window, opened as the Print command opens it and closed once it has been painted.
void OpenAndCloseReport(Program& program) {
    QTimer closer;
    closer.setInterval(1);
    QObject::connect(&closer, &QTimer::timeout, [&closer] {
        if (QWidget* report = QApplication::activeModalWidget()) {
            closer.stop();
            // Painted on screen once it is exposed, the expose may have come already.
            bench::WaitUntil([report] {
                return report->windowHandle() != nullptr && report->windowHandle()->isExposed();
            });
            report->repaint();
            report->close();
        }
    });
    closer.start();
    program.displayWindow().cmdPrint_Click();  // returns once the report window has closed
}

void CompareAndGoBack(Program& program) {
    bench::WaitPainted(program.displayWindow(),
                       [&program] { CompareButton(program.mainWindow()).click(); });
    bench::WaitPainted(program.mainWindow(),
                       [&program] { program.displayWindow().cmdBack_Click(); });
}

// The peak and the resident memory so far, on the error stream: where the memory of a visit goes.
void Step(const char* name) {
    std::fprintf(stderr, "after %s: peak %ld KiB, resident %ld KiB\n", name,
                 bench::PeakResidentKiB(), bench::ResidentKiB());
}

void RunVisit(Program& program) {
    Step("start-up");
    frmMain& main = program.mainWindow();
    TypeNames(main);
    bench::WaitPainted(program.displayWindow(), [&main] { CompareButton(main).click(); });
    Step("the comparison");
    auto* tabs = program.displayWindow().findChild<QTabWidget*>(QStringLiteral("TabSelect"));
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        program.displayWindow().repaint();  // paints and hands the picture over at once
    }
    Step("the three tabs");
    OpenAndCloseReport(program);
    Step("the report window");
    bench::WaitPainted(main, [&program] { program.displayWindow().cmdBack_Click(); });
    Step("Back");
    if (const QByteArray copy = qgetenv("LINDENMERE_BENCH_SMAPS"); !copy.isEmpty()) {
        QFile maps(QStringLiteral("/proc/self/smaps"));
        QFile kept(QString::fromLocal8Bit(copy));
        if (maps.open(QIODevice::ReadOnly) && kept.open(QIODevice::WriteOnly)) {
            kept.write(maps.readAll());  // a /proc file has no size to copy by
        }
    }
    std::printf("peak-kib %ld\npss-kib %ld\n", bench::PeakResidentKiB(), bench::ProportionalKiB());
    std::fflush(stdout);
}

void RunGrowth(Program& program) {
    TypeNames(program.mainWindow());
    long settled = 0;
    for (int round = 1; round <= kRepeats; ++round) {
        CompareAndGoBack(program);
        if (round == kSettled) {
            settled = bench::ResidentKiB();
        }
    }
    std::printf("compare-settled-kib %ld\ncompare-end-kib %ld\n", settled, bench::ResidentKiB());
    bench::WaitPainted(program.displayWindow(),
                       [&program] { CompareButton(program.mainWindow()).click(); });
    for (int round = 1; round <= kRepeats; ++round) {
        OpenAndCloseReport(program);
        if (round == kSettled) {
            settled = bench::ResidentKiB();
        }
    }
    std::printf("report-settled-kib %ld\nreport-end-kib %ld\n", settled, bench::ResidentKiB());
    std::fflush(stdout);
}

void WaitForClick(Program& program) {
    frmMain& main = program.mainWindow();
    TypeNames(main);
    // The result window is prepared in the idle time after start-up; a person does not click
    // before that, and the figure is that of the click a person makes.
    bench::WaitUntil([&program] { return program.hasDisplayWindow(); });
    bench::Settle(300);
    QPushButton& button = CompareButton(main);
    button.installEventFilter(new bench::PressTime);
    const QPoint centre = button.mapToGlobal(button.rect().center());
    // Connected after the window's own handler, so the result window has been shown by then.
    QObject::connect(&button, &QPushButton::clicked, &button, [&program] {
        auto* probe = new bench::FirstPaint(program.displayWindow(), [](long long) {
            bench::Settle(200);  // the picture reaches the watcher, then the probe ends
            QCoreApplication::exit(0);
        });
        probe->setParent(&program.displayWindow());
    });
    std::printf("button %d %d\n", centre.x(), centre.y());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    std::printf("main-ns %lld\n", bench::MonotonicNs());
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    int qtArgc = 1;
    return RunProgram(qtArgc, argv, [mode](Program& program) {
        std::printf("started-ns %lld\n", bench::MonotonicNs());
        if (mode == "instructions") {
            new bench::EndAtFirstPaint(program.mainWindow());
            return;
        }
        auto* probe = new bench::FirstPaint(program.mainWindow(), [mode, &program](long long at) {
            std::printf("painted-ns %lld\n", at);
            std::fflush(stdout);
            if (mode == "memory") {
                RunVisit(program);
            } else if (mode == "growth") {
                RunGrowth(program);
            } else if (mode == "click") {
                WaitForClick(program);
                return;
            }
            bench::Settle(200);  // the picture reaches the watcher, then the probe ends
            QCoreApplication::exit(0);
        });
        probe->setParent(&program.mainWindow());
    });
}
