// Feeds arbitrary bytes to the saved-comparison reader and the unscrambler: whatever a file
// holds, reading it must end, stay within its limits and never touch memory it does not own.

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "storage/comparison_file.h"
#include "storage/scrambler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    const std::optional<QStringList> values = lindenmere::ReadComparisonValues(device);
    if (!values || values->size() != lindenmere::kComparisonFileLines) {
        std::abort();  // a readable device always gives exactly eight values
    }
    qsizetype total = 0;
    for (const QString& value : *values) {
        total += value.size();
    }
    if (total > lindenmere::kComparisonFileReadLimit) {
        std::abort();  // never more than was allowed to be read
    }

    // Unscrambling any text, and scrambling its result, never grows it.
    const QString text = lindenmere::FromWindows1252(bytes);
    const QString plain = lindenmere::UnscrambleText(text);
    if (plain.size() > text.size() || lindenmere::ScrambleText(plain).size() > plain.size()) {
        std::abort();
    }
    return 0;
}
