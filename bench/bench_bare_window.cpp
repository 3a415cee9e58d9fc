// The toolkit's floor: a bare QWidget window of frmMain's size, shown and painted once, as a
// whole process. Prints the same figures as bench_program. With "text" as its last argument the
// window holds one label: the floor for start-up and memory, since any window with words on it
// pays for fonts and glyphs. Without it, the text-free window is a reference.

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "bench/paint_probe.h"

int main(int argc, char* argv[]) {
    std::printf("main-ns %lld\n", lindenmere::bench::MonotonicNs());
    QApplication application(argc, argv);
    QWidget window;
    window.resize(591, 348);
    if (argc > 1 && std::strcmp(argv[argc - 1], "text") == 0) {
        new QLabel(QStringLiteral("Lindenmere"), &window);
    }
    window.show();
    std::printf("started-ns %lld\n", lindenmere::bench::MonotonicNs());
    lindenmere::bench::FirstPaint probe(window, [](long long painted) {
        std::printf("painted-ns %lld\n", painted);
        std::printf("peak-kib %ld\n", lindenmere::bench::PeakResidentKiB());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return application.exec();
}
