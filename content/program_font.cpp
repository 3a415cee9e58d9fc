#include "content/program_font.h"

namespace lindenmere::content {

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

}  // namespace lindenmere::content
