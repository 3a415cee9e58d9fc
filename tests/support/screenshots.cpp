/*
 * Saves test pictures and copies of files into the folder named by LINDENMERE_SCREENSHOT_DIR. When
 * that variable is unset or empty, KeepScreenshot and KeepBesideScreenshots do nothing and return
 * true.
 */
#include "support/screenshots.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

namespace lindenmere::testing {

namespace {

// The folder that screenshots are asked for in; empty when none are.
QString ScreenshotFolder() {
    return qEnvironmentVariable("LINDENMERE_SCREENSHOT_DIR");
}

}  // namespace

bool SaveScreenshot(const QImage& picture, const QString& folder, const QString& name) {
    return QDir().mkpath(folder) && picture.save(QDir(folder).filePath(name));
}

bool KeepScreenshot(const QImage& picture, const QString& name) {
    const QString folder = ScreenshotFolder();
    return folder.isEmpty() || SaveScreenshot(picture, folder, name);
}

bool KeepBesideScreenshots(const QString& path, const QString& name) {
    const QString folder = ScreenshotFolder();
    if (folder.isEmpty()) {
        return true;
    }
    const QString kept = QDir(folder).filePath(name);
    // Removing first lets the copy replace an earlier file, since QFile::copy does not overwrite
    // one. A failed remove, as when nothing is there, is ignored.
    QFile::remove(kept);
    return QDir().mkpath(folder) && QFile::copy(path, kept);
}

}  // namespace lindenmere::testing
