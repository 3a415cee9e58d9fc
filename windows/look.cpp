#include "windows/look.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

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

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QIcon ProgramIcon() {
    // Decoded once and kept as the application's icon. Window icons are never drawn larger
    // than 48 pixels; the bigger drawings are for the desktop's menus and cost start-up time.
    QIcon icon = QGuiApplication::windowIcon();
    if (icon.isNull()) {
        for (int size : {16, 32, 48}) {
            icon.addPixmap(
                QPixmap::fromImage(content::ReadPicture(content::IconPath(size), "PNG")));
        }
        QGuiApplication::setWindowIcon(icon);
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
