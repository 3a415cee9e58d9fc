#include "bench/paint_probe.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lindenmere::bench {

void Fail(const char* what) {
    std::fflush(stdout);
    std::fprintf(stderr, "probe failed: %s\n", what);
    std::fflush(stderr);
    // Straight out: destructors of a half-run program could block or print more.
    std::_Exit(3);
}

namespace {

// The figure of the line starting with `key` (in KiB) in a /proc file of this process.
long KiBFrom(const char* file, const char* key) {
    QFile status(QString::fromLatin1(file));
    if (!status.open(QIODevice::ReadOnly)) {
        Fail("a /proc file of the probe cannot be read for its memory");
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            bool read = false;
            const long kib = line.mid(static_cast<int>(std::strlen(key)))
                                 .trimmed()
                                 .split(' ')
                                 .first()
                                 .toLong(&read);
            if (read && kib > 0) {
                return kib;
            }
            break;
        }
    }
    Fail("a /proc file of the probe holds no such memory figure");
}

}  // namespace

long PeakResidentKiB() {
    return KiBFrom("/proc/self/status", "VmHWM:");
}

long ResidentKiB() {
    return KiBFrom("/proc/self/status", "VmRSS:");
}

long ProportionalKiB() {
    return KiBFrom("/proc/self/smaps_rollup", "Pss:");
}

}  // namespace lindenmere::bench
