#include "app/command_line.h"

#include <QDir>
#include <QUrl>

namespace lindenmere {

std::optional<QString> FileFromArguments(const QStringList& arguments,
                                         const QString& workingFolder) {
    if (arguments.isEmpty()) {
        return std::nullopt;
    }
    // Several files: the first is opened, as a window holds one comparison at a time.
    QString file = arguments.constFirst();
    if (file.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        const QUrl url(file);
        if (url.isLocalFile()) {
            file = url.toLocalFile();
        }
    }
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(file));
}

}  // namespace lindenmere
