#pragma once

#include <sys/types.h>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "shell/unix_socket_address.h"

namespace lindenmere {

// Opens `folder` without following a link and checks the open folder itself: a folder (not a
// link to one) owned by `owner` that no one else may enter, list or write to. The check is made
// on the descriptor rather than on the name, so that what was checked is what is then used.
// Gives the descriptor (O_PATH, closed on exec), or an invalid one when the folder does not pass.
Descriptor OpenPrivateFolder(const QString& folder, uid_t owner);

// Where the single-instance lock and the hand-over socket live.
struct InstanceFolderChoice {
    std::optional<QString> folder;  // nothing when no folder passes
    QStringList tried;              // every folder looked at, to say why none passed
};

// The user's runtime folder when it is private; else the folder "lindenmere" in the user's
// cache folder, made 0700 when it is missing, when that is private. A folder that others may
// write to (a shared temporary folder) is never used: another user could plant a lock there that
// keeps the program from starting, or a socket that receives the names of the files handed over.
InstanceFolderChoice ChooseInstanceFolder(const QString& runtimeFolder, const QString& cacheFolder,
                                          uid_t owner);
// The same with the user's runtime and cache folders (RuntimeFolder(), CacheFolder()).
InstanceFolderChoice ChooseInstanceFolder();

// The user's runtime folder as Qt finds it, except that a relative XDG_RUNTIME_DIR is ignored,
// as the base-directory rules say, and Qt's folder for an unset one ("runtime-" and the user's
// name in the temporary folder) takes its place. Qt 6.4 would take a relative one as a folder
// below whatever the working folder is.
QString RuntimeFolder();
// The user's cache folder, likewise: a relative XDG_CACHE_HOME is ignored for ~/.cache.
QString CacheFolder();

// The lock's path in an instance folder.
QString InstanceLockPath(const QString& folder);

enum class InstanceLock {
    Held,               // this process holds it
    HeldByRunningCopy,  // a live copy of the program holds it
    Unavailable,        // it cannot be made (a read-only or full folder, one no longer private)
};

// One running copy per user. The lock names the process that holds it, so a copy that crashed
// or was killed never locks the user out: the next start finds the holder gone and takes the
// lock over. Creating the lock file is atomic, so two copies started at the same moment end with
// exactly one holder.
class SingleInstanceGuard {
  public:
    explicit SingleInstanceGuard(const QString& lockPath);
    // Removes the lock file, but only while it is still the file this guard made: when it has
    // been deleted meanwhile and a later copy has made its own, that one stays.
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // Takes the lock, or says who has it or why it cannot be had. Once held, Held again.
    InstanceLock acquire();

  private:
    bool namesNoHolder() const;

    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
    dev_t device_ = 0;  // the lock file this guard made
    ino_t inode_ = 0;
};

}  // namespace lindenmere
