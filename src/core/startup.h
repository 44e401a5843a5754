#pragma once
// Start-up and shutdown work on the program folder that needs no window.
#include "result.h"

#include <QDate>
#include <memory>

class QLockFile;

namespace kb {

struct Folders;

// One running main program per program folder: a lock file "Kaderblatt8.exe" in DataDir. Like the
// named lock it stands for, it never outlives its process: a lock file whose owner is gone (empty,
// unreadable, naming a dead process on this host, or a leftover of an interrupted removal) is taken
// over.
class InstanceLock {
public:
    // Who holds the lock of a folder, found from the process the lock file names.
    enum class Holder { Nobody, MainProgram, Tool, Other };

    explicit InstanceLock(const Folders &folders);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;
    // False when another process holds the lock or the folder cannot take the lock file. While a
    // kbtool command holds it, waits up to `toolWaitMs` for that command to end.
    bool tryLock(int toolWaitMs = 0);
    void unlock();
    // After a failed tryLock(): true when a running process holds the lock, false when the folder
    // cannot be written.
    bool heldByOther() const { return m_heldByOther; }
    // German text for a folder that cannot be written, naming it.
    QString notWritableText() const;
    // After a failed tryLock(): who held the lock then.
    Holder holder() const { return m_holder; }

    // True when no living process holds the lock file at `path` (a missing file is not abandoned).
    static bool isAbandoned(const QString &path);
    // Removes the lock file at `path` and its "….rmlock" chain where they are abandoned.
    static void removeAbandoned(const QString &path);
    // The holder of the lock file at `path`.
    static Holder holderOf(const QString &path);
    // German words for a holder, e.g. "ein anderer kbtool-Befehl (Prozess 4711)".
    static QString describeHolder(const QString &path);

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_heldByOther = false;
    Holder m_holder = Holder::Nobody;
};

namespace Startup {

// Copies the open main database to BackupDir as "yyyy-mm-dd-Kaderblatt.mad" (a copy of the same
// day is replaced), then keeps the last ten non-empty copies. Failures are silent by design.
// Nothing on a server.
void backupAndPrune(const Folders &folders, const QDate &today);

// Keeps the last `keep` non-empty "*.mad" files of the folder, by name.
void pruneCopies(const QString &backupDir, int keep = 10);

// Removes what an update leaves behind.
void deleteUpdateLeftovers(const Folders &folders);

// Removes the "*.EPX" files of ExportDir and ArchiveDir.
void deleteEpxFiles(const Folders &folders);

} // namespace Startup
} // namespace kb
