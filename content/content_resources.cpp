#include "content/content_resources.h"

#include <QImageReader>

// The resources live in a static library; nothing would pull them into the program unless they
// are registered explicitly, and registering them on first use keeps start-up untouched. The
// icon's resource file is written by CMake from the list of its sizes.
static void RegisterContentResources() {
    Q_INIT_RESOURCE(content);
    Q_INIT_RESOURCE(program_icon);
}

namespace lindenmere::content {
namespace {

void EnsureRegistered() {
    static const bool registered = (RegisterContentResources(), true);
    (void)registered;
}

}  // namespace

QString SignPicturePath(int pictureNumber, int scale) {
    EnsureRegistered();
    if (scale == 1) {
        return QStringLiteral(":/signs/%1.jpg").arg(pictureNumber);
    }
    // Named the way Qt names high-density variants of a picture.
    return QStringLiteral(":/signs/%1@%2x.jpg").arg(pictureNumber).arg(scale);
}

QImage ReadSignPicture(int pictureNumber, int scale) {
    QImage picture = ReadPicture(SignPicturePath(pictureNumber, scale), "JPEG");
    picture.setDevicePixelRatio(scale);
    return picture;
}

QString IconPath(int size) {
    EnsureRegistered();
    return QStringLiteral(":/icon/%1.png").arg(size);
}

QImage ReadPicture(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace lindenmere::content
