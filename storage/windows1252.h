#pragma once

#include <QByteArray>
#include <QString>

namespace lindenmere {

// The saved file is in Windows-1252 on every system, so a file opens the same wherever it was
// written. Qt 6's converters lack this code page, hence our own table.

// One byte per character. A character the code page cannot represent, a surrogate pair
// included, becomes a single '?'. U+0081, U+008D, U+008F, U+0090 and U+009D go back to the
// bytes they were decoded from, so every byte sequence survives a decode and encode unchanged.
QByteArray ToWindows1252(const QString& text);

// One character per byte. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become the control characters with the same number, as the usual best fit does.
QString FromWindows1252(const QByteArray& bytes);

}  // namespace lindenmere
