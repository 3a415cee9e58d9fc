#pragma once

#include <QString>

namespace lindenmere {

// Removes leading and trailing blanks only; other white space (a tab, a line break) is part of
// the text. Every typed entry the program reads goes through this.
QString TrimSpaces(const QString& text);

}  // namespace lindenmere
