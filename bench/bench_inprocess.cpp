// In-process figures, each against a floor measured side by side in the same run:
//   comparison  click on Command1 until frmDisplay is shown and painted  vs  bare window
//   report      composing the report into the view                      vs  bare window
//   core        sign and verdict lookups                                 vs  flat arrays
// and plain figures for printing the report to PDF and saving and opening a comparison file.
// Prints one line per figure: name, median microseconds, floor, ratio, budget.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/program.h"
#include "bench/paint_probe.h"
#include "core/sign_lookup.h"
#include "report/report_document.h"
#include "report/web_links.h"
#include "shell/services.h"
#include "storage/comparison_file.h"
#include "windows/frmDisplay.h"
#include "windows/frmMain.h"
#include "windows/look.h"

using namespace lindenmere;
using Steady = std::chrono::steady_clock;

namespace {

// Nobody answers: every message is taken as OK, every dialog as cancelled.
class SilentPrompts final : public Prompts {
  public:
    PromptAnswer message(QWidget*, const QString&, MessageIcon, PromptButtons) override {
        return PromptAnswer::Ok;
    }
    std::optional<QString> openFileName(QWidget*, const FileDialogRequest&) override { return {}; }
    std::optional<QString> saveFileName(QWidget*, const FileDialogRequest&) override { return {}; }
    bool choosePrinter(QWidget*, QPrinter&, bool) override { return false; }
};

class NoWeb final : public WebOpener {
  public:
    void open(const QUrl&) override {}
};

double Micros(Steady::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// `ratio` defaults to value / floor; figures measured in pairs pass the median of their ratios.
void Line(const char* name, double value, double floor, double budget, double ratio = 0) {
    if (floor > 0) {
        std::printf("%s %.4f %.4f %.3f %.2f\n", name, value, floor,
                    ratio > 0 ? ratio : value / floor, budget);
    } else {
        std::printf("%s %.4f - - -\n", name, value);
    }
    std::fflush(stdout);
}

// Showing and painting a fresh bare window of the result window's size, once.
double BareShowAndPaint() {
    QWidget window;
    window.resize(746, 554);
    const long long start = bench::MonotonicNs();
    const double took = (bench::WaitPainted(window, [&window] { window.show(); }) - start) / 1e3;
    window.close();
    QCoreApplication::processEvents();
    return took;
}

constexpr int kRounds = 81;

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    look::InstallProgramLook();
    QTemporaryDir folder;
    SilentPrompts prompts;
    NoWeb web;
    SystemClock clock;
    RandomSource random;
    QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    Services services{prompts, web, clock, random, settings, [] {}};
    Program program(services);
    program.start();
    frmMain& main = program.mainWindow();
    bench::WaitPainted(main, [] {});
    // The result window is prepared in the idle time after the main window is on screen; no
    // person clicks that fast, so the runs start once it is ready.
    QElapsedTimer preparing;
    preparing.start();
    while (!program.hasDisplayWindow() && preparing.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }

    // Warm the toolkit up once, so neither side pays for first-time set-up the other skipped.
    BareShowAndPaint();

    // The comparison run, from the click to the painted result window, each run followed by Back
    // and then the floor, so that every run has a floor measured right beside it. The first run
    // draws the result texts' glyphs for the first time; it is reported on its own.
    auto* you = main.findChild<QLineEdit*>(QStringLiteral("txtName"));
    auto* partner = main.findChild<QLineEdit*>(QStringLiteral("txtPartnerName"));
    auto* command = main.findChild<QPushButton*>(QStringLiteral("Command1"));
    you->setText(QStringLiteral("ANNA"));
    std::vector<double> runs, bare, ratios;
    double first = 0;
    for (int round = 0; round <= kRounds; ++round) {
        partner->setText(round % 2 ? QStringLiteral("BOB") : QStringLiteral("CLEO"));
        const long long start = bench::MonotonicNs();
        const double took =
            (bench::WaitPainted(program.displayWindow(), [command] { command->click(); }) - start) /
            1e3;
        if (round == 0) {
            first = took;
        } else {
            runs.push_back(took);
        }
        bench::WaitPainted(main, [&program] { program.displayWindow().cmdBack_Click(); });
        bare.push_back(BareShowAndPaint());
        if (round > 0) {
            ratios.push_back(took / bare.back());
        }
    }
    const double floor = Median(bare);
    Line("bare-show-paint", floor, 0, 0);
    Line("comparison-run", Median(runs), floor, 1.35, Median(ratios));
    Line("comparison-first-run", first, bare.front(), 0);

    // Composing the report into a report view.
    std::vector<double> composing;
    QTextEdit view;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Steady::now();
        WriteReport(*view.document(), ComposeReport(program.state().result));
        MarkWebAddresses(*view.document());
        composing.push_back(Micros(Steady::now() - start));
    }
    Line("report-compose", Median(composing), floor, 1.0);

    std::vector<double> printing;
    for (int round = 0; round < 5; ++round) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("report.pdf")));
        const auto start = Steady::now();
        view.document()->print(&printer);
        printing.push_back(Micros(Steady::now() - start));
    }
    Line("report-print-pdf", Median(printing), floor, 0);

    // The core lookups against reading the same answers from flat arrays.
    std::vector<std::pair<qint16, qint16>> dates;
    const int lengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (qint16 m = 0; m < 12; ++m) {
        for (qint16 d = 0; d < lengths[m]; ++d) {
            dates.emplace_back(m, d);
        }
    }
    // The floor reads the same answers from flat arrays indexed by the same inputs.
    std::array<std::uint8_t, 12 * 31> flatSigns{};
    for (auto [m, d] : dates) {
        flatSigns[m * 31 + d] = static_cast<std::uint8_t>(*SignFromBirthDate(m, d));
    }
    std::array<std::uint8_t, kSignCount * kSignCount> flatVerdicts{};
    for (TreeSign a : kAllSigns) {
        for (TreeSign b : kAllSigns) {
            flatVerdicts[IndexOf(a) * kSignCount + IndexOf(b)] =
                static_cast<std::uint8_t>(VerdictFor(a, b));
        }
    }
    constexpr int kRepeats = 20000;
    volatile unsigned sink = 0;
    std::vector<double> lookups, flat;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Steady::now();
        for (int r = 0; r < kRepeats; ++r) {
            unsigned sum = 0;
            for (auto [m, d] : dates) {
                sum += static_cast<unsigned>(*SignFromBirthDate(m, d));
            }
            for (TreeSign a : kAllSigns) {
                for (TreeSign b : kAllSigns) {
                    sum += static_cast<unsigned>(VerdictFor(a, b));
                }
            }
            sink = sink + sum;
        }
        lookups.push_back(Micros(Steady::now() - start) / kRepeats);
        start = Steady::now();
        for (int r = 0; r < kRepeats; ++r) {
            unsigned sum = 0;
            for (auto [m, d] : dates) {
                sum += flatSigns[m * 31 + d];
            }
            for (TreeSign a : kAllSigns) {
                for (TreeSign b : kAllSigns) {
                    sum += flatVerdicts[IndexOf(a) * kSignCount + IndexOf(b)];
                }
            }
            sink = sink + sum;
        }
        flat.push_back(Micros(Steady::now() - start) / kRepeats);
    }
    Line("core-lookups", Median(lookups), Median(flat), 2.0);

    // Saving and opening a comparison file.
    const QString path = folder.filePath(QStringLiteral("pair.lnd"));
    std::vector<double> saving, opening;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Steady::now();
        WriteComparisonFile(path, program.state().current);
        saving.push_back(Micros(Steady::now() - start));
        start = Steady::now();
        ReadComparisonFile(path);
        opening.push_back(Micros(Steady::now() - start));
    }
    Line("file-save", Median(saving), 0, 0);
    Line("file-open", Median(opening), 0, 0);
    return 0;
}
