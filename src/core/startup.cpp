#include "startup.h"

#include "database.h"
#include "fileutil.h"
#include "folders.h"
#include "sqlstatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>

namespace kb {

InstanceLock::InstanceLock(const Folders &folders)
    : m_lock(std::make_unique<QLockFile>(folders.dataDir + QStringLiteral("Kaderblatt8.exe"))) {
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale, never its age
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock() {
    QDir().mkpath(QFileInfo(m_lock->fileName()).absolutePath());
    m_heldByOther = false;
    if (m_lock->tryLock(0))
        return true;
    // An existing lock file only means another copy runs when the folder could take a new one:
    // in a folder that cannot be written even a dead owner's file stays.
    m_heldByOther = m_lock->error() == QLockFile::LockFailedError &&
                    QFileInfo(QFileInfo(m_lock->fileName()).absolutePath()).isWritable();
    return false;
}

QString InstanceLock::notWritableText() const {
    return QStringLiteral("Der Ordner\n%1\nkann nicht beschrieben werden. KADERBLATT kann ihn deshalb nicht "
                          "öffnen; es läuft keine andere Kopie des Programms darauf.\n"
                          "Bitte prüfen Sie die Schreibrechte des Ordners.")
        .arg(QDir::toNativeSeparators(QFileInfo(m_lock->fileName()).absolutePath()));
}

void InstanceLock::unlock() {
    m_lock->unlock();
}

namespace Startup {

void backupAndPrune(const Folders &folders, const QDate &today) {
    const QString source = resolveFile(folders.dataDir, QStringLiteral("Kaderblatt.mad"));
    if (QFileInfo::exists(source) && Database::isOpen()) {
        QDir().mkpath(folders.backupDir);
        const QString target = folders.backupDir + today.toString(QStringLiteral("yyyy-MM-dd-")) +
                               QStringLiteral("Kaderblatt.mad");
        // The online backup writes a consistent copy from the open connection; it goes to a side
        // name first and replaces the day's copy only when complete.
        const QString partial = target + QStringLiteral(".part");
        removeQuietly(partial);
        if (backupMainDatabase(partial).ok()) {
            removeQuietly(target);
            if (!QFile::rename(partial, target))
                removeQuietly(partial);
        } else {
            removeQuietly(partial);
        }
    }
    pruneCopies(folders.backupDir);
}

void pruneCopies(const QString &backupDir, int keep) {
    QStringList copies;
    for (const QString &path : filesMatching(backupDir, QStringLiteral("*.mad")))
        if (QFileInfo(path).size() > 0)
            copies << path;
    std::sort(copies.begin(), copies.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (qsizetype i = 0; i < copies.size() - keep; ++i)
        QFile::remove(copies[i]); // a copy that cannot be removed stays, without a message
}

void deleteUpdateLeftovers(const Folders &folders) {
    removeQuietly(resolveFile(folders.programDir, QStringLiteral("KB_Update2.exe")));
    removeQuietly(resolveFile(folders.tempDir, QStringLiteral("Update.CSV")));
    removeQuietly(resolveFile(folders.tempDir, QStringLiteral("TEST_KB3.CSV")));
}

void deleteEpxFiles(const Folders &folders) {
    for (const QString &dir : {folders.exportDir, folders.archiveDir})
        for (const QString &path : filesMatching(dir, QStringLiteral("*.EPX")))
            QFile::remove(path);
}

} // namespace Startup
} // namespace kb
