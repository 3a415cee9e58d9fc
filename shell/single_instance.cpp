#include "shell/single_instance.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace lindenmere {
namespace {

// A lock file that names no process is taken over once it is this old; younger, it may be the
// lock of a copy starting at this moment that has not yet written its name into it.
constexpr qint64 kUnnamedLockAgeMs = 2000;

}  // namespace

Descriptor OpenPrivateFolder(const QString& folder, uid_t owner) {
    if (folder.isEmpty()) {
        return Descriptor();
    }
    Descriptor opened(::open(QFile::encodeName(folder).constData(),
                             O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!opened.valid() || ::fstat(opened.get(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != owner || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return Descriptor();
    }
    return opened;
}

InstanceFolderChoice ChooseInstanceFolder(const QString& runtimeFolder, const QString& cacheFolder,
                                          uid_t owner) {
    InstanceFolderChoice choice;
    if (!runtimeFolder.isEmpty()) {
        choice.tried.append(runtimeFolder);
        if (OpenPrivateFolder(runtimeFolder, owner).valid()) {
            choice.folder = runtimeFolder;
            return choice;
        }
    }
    if (cacheFolder.isEmpty()) {
        return choice;
    }
    const QString own = QDir(cacheFolder).filePath(QStringLiteral("lindenmere"));
    choice.tried.append(own);
    if (QDir().mkpath(cacheFolder)) {
        const QByteArray name = QFile::encodeName(own);
        // Made for the user alone, whatever the umask says.
        if (::mkdir(name.constData(), S_IRWXU) == 0) {
            ::chmod(name.constData(), S_IRWXU);
        }
    }
    if (OpenPrivateFolder(own, owner).valid()) {
        choice.folder = own;
    }
    return choice;
}

InstanceFolderChoice ChooseInstanceFolder() {
    return ChooseInstanceFolder(
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), ::geteuid());
}

QString InstanceLockPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("lindenmere.lock"));
}

SingleInstanceGuard::SingleInstanceGuard(const QString& lockPath)
    : path_(lockPath), lock_(std::make_unique<QLockFile>(lockPath)) {
    // Never give up on a live holder because of its age: only a holder that is gone is stale.
    lock_->setStaleLockTime(0);
}

InstanceLock SingleInstanceGuard::acquire() {
    if (held_) {
        return InstanceLock::Held;
    }
    // Looked at again before each use: the folder must still be the user's alone.
    if (!OpenPrivateFolder(QFileInfo(path_).absolutePath(), ::geteuid()).valid()) {
        return InstanceLock::Unavailable;
    }
    // tryLock removes a lock file whose holder no longer runs before it tries again.
    held_ = lock_->tryLock(0);
    if (!held_ && lock_->error() == QLockFile::LockFailedError && namesNoHolder()) {
        // An empty or garbled lock file (a full disk when it was written): no copy holds it.
        lock_->removeStaleLockFile();
        held_ = lock_->tryLock(0);
    }
    if (held_) {
        return InstanceLock::Held;
    }
    return lock_->error() == QLockFile::LockFailedError ? InstanceLock::HeldByRunningCopy
                                                        : InstanceLock::Unavailable;
}

bool SingleInstanceGuard::namesNoHolder() const {
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock_->getLockInfo(&pid, &host, &application)) {
        return false;
    }
    const QDateTime written = QFileInfo(path_).lastModified();
    return written.isValid() && written.msecsTo(QDateTime::currentDateTime()) > kUnnamedLockAgeMs;
}

}  // namespace lindenmere
