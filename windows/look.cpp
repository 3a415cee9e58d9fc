#include "windows/look.h"

#include <QApplication>

namespace lindenmere::look {

QString FontFamily() {
    return QStringLiteral("DejaVu Sans");
}

QFont ProgramFont(qreal pointSize, bool bold, bool underline) {
    QFont font(FontFamily());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void InstallProgramFonts() {
    for (const char* designed : {"Verdana", "MS Sans Serif"}) {
        QFont::insertSubstitution(QString::fromLatin1(designed), FontFamily());
    }
    QApplication::setFont(ProgramFont(8.25));
}

}  // namespace lindenmere::look
