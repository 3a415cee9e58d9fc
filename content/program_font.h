#pragma once

#include <QFont>
#include <QString>

namespace lindenmere::content {

// The family every text of the program is drawn in, on screen and in the report. The windows
// were designed for Verdana and MS Sans Serif, which Linux desktops lack; asking Qt for a missing
// family makes it build its whole alias table at the first text layout, so both are mapped to
// this installed family.
QString FontFamily();

// A font of the program's family at the given point size.
QFont ProgramFont(qreal pointSize, bool bold = false, bool underline = false);

}  // namespace lindenmere::content
