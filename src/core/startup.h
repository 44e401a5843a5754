#pragma once
// Start-up and shutdown work on the program folder that needs no window.
#include "result.h"

#include <QDate>
#include <memory>

class QLockFile;

namespace kb {

struct Folders;

// One running main program per program folder: a lock file "Kaderblatt8.exe" in DataDir.
class InstanceLock {
public:
    explicit InstanceLock(const Folders &folders);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;
    // False when another process holds the lock or the folder cannot take the lock file.
    bool tryLock();
    void unlock();
    // After a failed tryLock(): true when a running process holds the lock, false when the folder
    // cannot be written.
    bool heldByOther() const { return m_heldByOther; }
    // German text for a folder that cannot be written, naming it.
    QString notWritableText() const;

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_heldByOther = false;
};

namespace Startup {

// Copies the open main database to BackupDir as "yyyy-mm-dd-Kaderblatt.mad" (a copy of the same
// day is replaced), then keeps the last ten non-empty copies. Failures are silent by design.
void backupAndPrune(const Folders &folders, const QDate &today);

// Keeps the last `keep` non-empty "*.mad" files of the folder, by name.
void pruneCopies(const QString &backupDir, int keep = 10);

// Removes what an update leaves behind.
void deleteUpdateLeftovers(const Folders &folders);

// Removes the "*.EPX" files of ExportDir and ArchiveDir.
void deleteEpxFiles(const Folders &folders);

} // namespace Startup
} // namespace kb
