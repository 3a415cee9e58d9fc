// The toolkit's floor: a bare QWidget window of frmMain's size, shown and painted once, as a
// whole process. With "text" as its last argument the window holds one label: the floor for
// start-up, memory and the click, since any window with words on it pays for fonts and glyphs.
// Without it, the text-free window is a reference. Its first argument chooses what is measured,
// as for bench_program:
//   (none)    start-up: ends once the window has been shown and painted.
//   memory    the peak resident memory and the proportional set size once it is painted.
//   instructions  ends the process at the first paint, for callgrind.
//   click     the window also holds a button; a click on it shows a fresh window of the result
//             window's size holding one label, in place of the first, and the probe ends once
//             that one is painted.

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/paint_probe.h"

using namespace lindenmere;

namespace {}  // namespace

int main(int argc, char* argv[]) {
    std::printf("main-ns %lld\n", bench::MonotonicNs());
    QApplication application(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool text = argc > 1 && std::strcmp(argv[argc - 1], "text") == 0;
    QWidget window;
    window.resize(591, 348);
    if (text) {
        new QLabel(QStringLiteral("Lindenmere"), &window);
    }
    QPushButton* button = nullptr;
    std::unique_ptr<QWidget> result;
    if (mode == "click") {
        button = new QPushButton(QStringLiteral("Compare"), &window);
        button->setGeometry(200, 200, 120, 30);
        button->installEventFilter(new bench::PressTime);
        QObject::connect(button, &QPushButton::clicked, [&window, &result] {
            result = std::make_unique<QWidget>();
            result->resize(746, 554);
            new QLabel(QStringLiteral("Lindenmere"), result.get());
            result->show();
            window.hide();
            auto* probe = new bench::FirstPaint(*result, [](long long) {
                bench::Settle(200);
                QCoreApplication::exit(0);
            });
            probe->setParent(result.get());
        });
    }
    window.show();
    std::printf("started-ns %lld\n", bench::MonotonicNs());
    if (mode == "instructions") {
        new bench::EndAtFirstPaint(window);
        return application.exec();
    }
    bench::FirstPaint probe(window, [&mode, button](long long painted) {
        std::printf("painted-ns %lld\n", painted);
        std::fflush(stdout);
        if (mode == "click") {
            bench::Settle(300);
            const QPoint centre = button->mapToGlobal(button->rect().center());
            std::printf("button %d %d\n", centre.x(), centre.y());
            std::fflush(stdout);
            return;
        }
        if (mode == "memory") {
            std::printf("peak-kib %ld\npss-kib %ld\n", bench::PeakResidentKiB(),
                        bench::ProportionalKiB());
            std::fflush(stdout);
        }
        bench::Settle(200);
        QCoreApplication::exit(0);
    });
    return application.exec();
}
