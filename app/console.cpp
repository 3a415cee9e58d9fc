/*
 * Writes the program's terminal text through one helper that encodes and flushes: SayLine adds a
 * newline and goes to stderr, and Print goes to stdout unchanged.
 */
#include "app/console.h"

#include <QByteArray>
#include <cstdio>

namespace lindenmere {
namespace {

void Write(const QString& text, std::FILE* stream) {
    // Encoded in the locale's 8-bit encoding; the flush below puts each piece out at once, even
    // when stdout is fully buffered.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

void SayLine(const QString& line) {
    Write(line + QLatin1Char('\n'), stderr);
}

void Print(const QString& text) {
    Write(text, stdout);
}

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace lindenmere
