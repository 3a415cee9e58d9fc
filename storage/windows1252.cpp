/*
 * Converts between QString and Windows-1252 bytes: Latin-1 positions pass through unchanged, the
 * 0x80 to 0x9F range goes through one shared table in both directions, and anything else becomes a
 * question mark. Decoding never fails, since every byte maps to some character.
 */
#include "storage/windows1252.h"

#include <array>

namespace lindenmere {
namespace {

// Characters of bytes 0x80 to 0x9F; the undefined ones map to the control character of the
// same number.
constexpr std::array<char16_t, 32> kHighControlRange = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

constexpr char kUnrepresentable = '?';

char EncodeUnit(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        return static_cast<char>(unit);
    }
    // A linear search over the table: U+20AC is found at index 0 and encodes as 0x80, and entries
    // that are their own control code, such as U+0081, round-trip too.
    for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
        if (kHighControlRange[i] == unit) {
            return static_cast<char>(0x80 + i);
        }
    }
    return kUnrepresentable;
}

}  // namespace

QByteArray ToWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A lone surrogate is not paired here and falls through to EncodeUnit, which also gives a
        // question mark.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // One character outside the Basic Multilingual Plane: one question mark.
            bytes.append(kUnrepresentable);
            ++i;
            continue;
        }
        bytes.append(EncodeUnit(ch.unicode()));
    }
    return bytes;
}

QString FromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x80 && code <= 0x9F) {
            text.append(QChar(kHighControlRange[code - 0x80]));
        } else {
            text.append(QChar(static_cast<char16_t>(code)));
        }
    }
    return text;
}

}  // namespace lindenmere
