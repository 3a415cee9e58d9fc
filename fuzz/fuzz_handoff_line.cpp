// Feeds arbitrary bytes, as any process of the same user could send them, to the check of a
// hand-over line: a path comes out only for one line that fits the message limit and is either
// an absolute path of valid UTF-8 without a control byte (C0 or DEL, so no NUL, line feed or
// carriage return), or a file:// address whose percent-decoded bytes are an absolute path
// without a NUL byte; and then exactly those bytes.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "shell/file_handoff.h"

namespace {

// Whether `bytes` are well-formed UTF-8, decided here from the encoding's own rules rather
// than by Qt: no stray or missing continuation byte, no overlong form, no surrogate, nothing
// above U+10FFFF.
bool IsUtf8(const QByteArray& bytes) {
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int more = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            more = 1;
            code = lead & 0x1f;
            least = 0x80;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            more = 2;
            code = lead & 0x0f;
            least = 0x800;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            more = 3;
            code = lead & 0x07;
            least = 0x10000;
        } else {
            return false;  // a continuation byte, C0, C1 or F5 and above as a lead
        }
        if (i + more >= bytes.size()) {
            return false;  // cut short
        }
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            code = code << 6 | (next & 0x3f);
        }
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += more + 1;
    }
    return true;
}

// Whether `bytes` hold a byte below 0x20 or DEL.
bool HasControlByte(const QByteArray& bytes) {
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray line(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QByteArray> path = lindenmere::PathOfHandoffLine(line);

    const bool fits = line.size() + 1 <= lindenmere::kHandoffMessageLimit;  // with its line feed
    const bool encoded = line.startsWith("file://");
    const QByteArray spelt = encoded ? QByteArray::fromPercentEncoding(line.mid(7)) : line;
    const bool wellFormed = spelt.startsWith('/') && !spelt.contains('\0') &&
                            !line.contains('\n') &&
                            (encoded || (IsUtf8(line) && !HasControlByte(line)));
    if (path.has_value() != (fits && wellFormed)) {
        std::abort();
    }
    if (path && *path != spelt) {
        std::abort();
    }
    return 0;
}
