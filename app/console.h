#pragma once

#include <QString>

namespace lindenmere {

// The program's few words on the terminal that started it: the command line's answers on stdout,
// and the lines that say why a start runs differently or ends, on stderr.

// One line on stderr, at once.
void SayLine(const QString& line);

// `text` on stdout as it is, at once.
void Print(const QString& text);

// `text` in double quotes, as these lines name a file, a folder or a display.
QString Quoted(const QString& text);

}  // namespace lindenmere
