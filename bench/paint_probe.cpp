#include "bench/paint_probe.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace lindenmere::bench {

void Fail(const char* what) {
    std::fflush(stdout);
    std::fprintf(stderr, "probe failed: %s\n", what);
    std::fflush(stderr);
    // Straight out: destructors of a half-run program could block or print more.
    std::_Exit(3);
}

long PeakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        Fail("/proc/self/status cannot be read for the peak memory");
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            bool read = false;
            const long kib = line.mid(6).trimmed().split(' ').first().toLong(&read);
            if (read && kib > 0) {
                return kib;
            }
            break;
        }
    }
    Fail("/proc/self/status holds no peak memory (VmHWM)");
}

}  // namespace lindenmere::bench
