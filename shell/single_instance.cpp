#include "shell/single_instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <vector>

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
    return ChooseInstanceFolder(RuntimeFolder(), CacheFolder(), ::geteuid());
}

QString RuntimeFolder() {
    const QByteArray given = qgetenv("XDG_RUNTIME_DIR");
    if (given.isEmpty() || given.startsWith('/')) {
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    // What Qt takes when the variable is unset, made for the user alone as Qt makes it.
    const passwd* user = ::getpwuid(::geteuid());
    const QString name =
        user != nullptr ? QFile::decodeName(user->pw_name) : QString::number(::geteuid());
    const QString folder = QDir::tempPath() + QStringLiteral("/runtime-") + name;
    ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    return folder;
}

QString CacheFolder() {
    const QByteArray given = qgetenv("XDG_CACHE_HOME");
    if (given.isEmpty() || given.startsWith('/')) {
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    }
    return QDir::homePath() + QStringLiteral("/.cache");
}

QString InstanceLockPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("lindenmere.lock"));
}

SingleInstanceGuard::SingleInstanceGuard(const QString& lockPath)
    : path_(lockPath), lock_(std::make_unique<QLockFile>(lockPath)) {
    // Never give up on a live holder because of its age: only a holder that is gone is stale.
    lock_->setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (!held_) {
        return;
    }
    struct stat info {};
    const bool stillOurs = ::lstat(QFile::encodeName(path_).constData(), &info) == 0 &&
                           info.st_dev == device_ && info.st_ino == inode_;
    if (!stillOurs) {
        // QLockFile removes its file by name when it is destroyed or unlocked, which would now
        // remove another copy's lock. This one is kept, unused, to the end of the process; its
        // descriptor only holds the deleted file.
        static auto* const kept = new std::vector<std::unique_ptr<QLockFile>>;
        kept->push_back(std::move(lock_));
    }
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
        // Which file is ours, to know it again at the end.
        struct stat info {};
        if (::lstat(QFile::encodeName(path_).constData(), &info) == 0) {
            device_ = info.st_dev;
            inode_ = info.st_ino;
        }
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
