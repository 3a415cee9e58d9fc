#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "storage/windows1252.h"

namespace lindenmere {

// Added to each byte of a saved value, and taken off again when it is read. With 71 every
// unaccented letter, digit and the blank survive ('z' 122 becomes 193), and no scrambled byte
// can be a carriage return or line feed (the smallest is 71), so a line of the file never
// breaks inside a value. Files written with one addend can be read only with the same one.
inline constexpr qint16 ScrambleAddend = 71;
static_assert('z' + ScrambleAddend <= 255 && ' ' + ScrambleAddend > '\r',
              "names, numbers and month names must survive scrambling on one line");

// Each byte c becomes c + ScrambleAddend; a byte whose sum exceeds 255 is left out.
QByteArray ScrambleBytes(const QByteArray& plain);

// Each byte c becomes c - ScrambleAddend; a byte whose difference is below 0 is left out.
QByteArray UnscrambleBytes(const QByteArray& scrambled);

// The same over the Windows-1252 bytes of a text; the result is the text of the result bytes.
// UnscrambleText(ScrambleText(t)) is t without the characters scrambling left out (and with
// characters outside the code page as '?').
QString ScrambleText(const QString& text);
QString UnscrambleText(const QString& text);

}  // namespace lindenmere
