#include "windows/look.h"

#include <QApplication>

#include "content/content_resources.h"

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

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 256}) {
        icon.addFile(content::IconPath(size), QSize(size, size));
    }
    return icon;
}

void InstallProgramFonts() {
    for (const char* designed : {"Verdana", "MS Sans Serif"}) {
        QFont::insertSubstitution(QString::fromLatin1(designed), FontFamily());
    }
    QApplication::setFont(ProgramFont(8.25));
}

}  // namespace lindenmere::look
