#include "shell/single_instance.h"

#include <QDir>
#include <QStandardPaths>

namespace lindenmere {

SingleInstanceGuard::SingleInstanceGuard(const QString& lockPath)
    : lock_(std::make_unique<QLockFile>(lockPath.isEmpty() ? defaultLockPath() : lockPath)) {
    // Never give up on a live holder because of its age: only a holder that is gone is stale.
    lock_->setStaleLockTime(0);
}

QString SingleInstanceGuard::defaultLockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return QDir(folder).filePath(QStringLiteral("lindenmere.lock"));
}

bool SingleInstanceGuard::acquire() {
    if (!held_) {
        // tryLock removes a lock file whose holder no longer runs before it tries again.
        held_ = lock_->tryLock(0);
    }
    return held_;
}

}  // namespace lindenmere
