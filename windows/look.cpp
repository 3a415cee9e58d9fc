#include "windows/look.h"

#include <dlfcn.h>
#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <string>
#include <string_view>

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
    // The program's texts are plain Latin script: laying them out needs no shaping engine, and
    // skipping it makes laying out and drawing text about a fifth cheaper.
    font.setStyleStrategy(QFont::PreferNoShaping);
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

std::jthread PreloadFontConfiguration() {
    // Qt draws text through fontconfig, which is loaded with it; looking the call up rather than
    // linking it keeps the program free of a direct dependency on the font system. Loading the
    // configuration twice is harmless, so Qt needs no word of it.
    using FcInitCall = int (*)();
    auto* load = reinterpret_cast<FcInitCall>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (load == nullptr) {
        return {};
    }
    return std::jthread([load] { load(); });
}

void InstallProgramLook(bool styleChosen) {
    for (const char* designed : {"Verdana", "MS Sans Serif"}) {
        QFont::insertSubstitution(QString::fromLatin1(designed), FontFamily());
    }
    QApplication::setFont(ProgramFont(8.25));
    if (!styleChosen && qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) {
        QApplication::setStyle(QStringLiteral("Windows"));
    }
}

bool StyleChosenOnCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        for (std::string_view option : {"-style", "--style"}) {
            if (argument == option || argument.starts_with(std::string(option) + "=")) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace lindenmere::look
