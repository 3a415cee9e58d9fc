#include "storage/scrambler.h"

namespace lindenmere {
namespace {

// Shifts every byte by `delta`, leaving out a byte whose result falls outside 0 to 255.
QByteArray Shift(const QByteArray& bytes, qint16 delta) {
    QByteArray shifted;
    shifted.reserve(bytes.size());
    for (const char byte : bytes) {
        const qint16 code = static_cast<qint16>(static_cast<unsigned char>(byte) + delta);
        if (code >= 0 && code <= 255) {
            shifted.append(static_cast<char>(code));
        }
    }
    return shifted;
}

}  // namespace

QByteArray ScrambleText(const QByteArray& plain) {
    return Shift(plain, ScrambleAddend);
}

QByteArray UnscrambleText(const QByteArray& scrambled) {
    return Shift(scrambled, static_cast<qint16>(-ScrambleAddend));
}

}  // namespace lindenmere
