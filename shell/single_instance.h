#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace lindenmere {

// One running copy per user. The lock lives in the user's runtime folder and names the process
// that holds it, so a copy that crashed or was killed never locks the user out: the next start
// finds the holder gone and takes the lock over. Creating the lock file is atomic, so two copies
// started at the same moment end with exactly one holder.
class SingleInstanceGuard {
  public:
    // `lockPath` empty: the per-user default location.
    explicit SingleInstanceGuard(const QString& lockPath = QString());

    // True when this process now holds the lock (or already did).
    bool acquire();

    static QString defaultLockPath();

  private:
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

}  // namespace lindenmere
