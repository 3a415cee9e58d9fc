#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace lindenmere {

// Added to each byte of a saved value, and taken off again when it is read. With 71 every
// unaccented letter, digit and the blank survive ('z' 122 becomes 193), and no scrambled byte
// can be a carriage return or line feed (the smallest is 71), so a line of the file never
// breaks inside a value. Files written with one addend can be read only with the same one.
inline constexpr qint16 ScrambleAddend = 71;
static_assert('z' + ScrambleAddend <= 255 && ' ' + ScrambleAddend > '\r',
              "names, numbers and month names must survive scrambling on one line");

// Scrambles a value given as its Windows-1252 text: each byte c becomes c + ScrambleAddend, and
// a byte whose sum exceeds 255 is left out.
QByteArray ScrambleText(const QByteArray& plain);

// Takes the scrambling off again: each byte c becomes c - ScrambleAddend, and a byte whose
// difference is below 0 is left out. The result is the value's Windows-1252 text.
QByteArray UnscrambleText(const QByteArray& scrambled);

}  // namespace lindenmere
