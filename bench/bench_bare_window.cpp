// The toolkit's floor: a bare QWidget window of frmMain's size, shown and painted once, as a
// whole process. Prints the same figures as bench_program.

#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "bench/paint_probe.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(591, 348);
    lindenmere::bench::FirstPaint probe(window, [] {
        std::printf("painted-ns %lld\n", lindenmere::bench::MonotonicNs());
        std::printf("peak-kib %ld\n", lindenmere::bench::PeakResidentKiB());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    window.show();
    return application.exec();
}
