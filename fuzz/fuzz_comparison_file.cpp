// Feeds arbitrary bytes to the saved-comparison reader and the scrambler: whatever a file holds,
// reading it must end, stay within its limits, agree with the writer and never touch memory it
// does not own.

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "storage/comparison_file.h"
#include "storage/scrambler.h"

namespace {

using lindenmere::CurrentComparison;

// The bytes read back as a comparison; reading an open buffer never fails.
CurrentComparison Read(const QByteArray& bytes) {
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    const std::optional<CurrentComparison> read = lindenmere::ReadComparisonValues(device);
    if (!read) {
        std::abort();
    }
    return *read;
}

// `bytes` without those below `low` or above `high`.
QByteArray Within(const QByteArray& bytes, unsigned char low, unsigned char high) {
    QByteArray kept;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= low && code <= high) {
            kept.append(byte);
        }
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // Every character of a name or month comes from one byte of the file, and no more than the
    // read limit is read.
    const CurrentComparison read = Read(bytes);
    const qsizetype texts = read.you.name.size() + read.you.month.size() +
                            read.partner.name.size() + read.partner.month.size();
    if (texts > lindenmere::kComparisonFileReadLimit || texts > bytes.size()) {
        std::abort();
    }

    // What was read, written again, reads back the same, as long as the written file is within
    // the read limit.
    const QByteArray written = lindenmere::ComparisonFileBytes(read);
    if (written.size() <= lindenmere::kComparisonFileReadLimit && Read(written) != read) {
        std::abort();
    }

    // Unscrambling leaves out exactly the bytes below the addend and scrambling gives back the
    // others; scrambling leaves out exactly the bytes it would take past 255.
    const unsigned char addend = lindenmere::ScrambleAddend;
    if (lindenmere::ScrambleText(lindenmere::UnscrambleText(bytes)) != Within(bytes, addend, 255) ||
        lindenmere::UnscrambleText(lindenmere::ScrambleText(bytes)) !=
            Within(bytes, 0, 255 - addend)) {
        std::abort();
    }
    return 0;
}
