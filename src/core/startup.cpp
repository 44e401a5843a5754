#include "startup.h"

#include "log.h"

#include "database.h"
#include "fileutil.h"
#include "folders.h"
#include "sqlstatement.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {
namespace {

// What QLockFile writes into its file: process id, program name, host name.
struct LockInfo {
    qint64 pid = 0;
    QString host;
};

LockInfo parseLockInfo(const QByteArray &content) {
    const QList<QByteArray> lines = content.split('\n');
    LockInfo info;
    info.pid = lines.value(0).trimmed().toLongLong();
    info.host = QString::fromLocal8Bit(lines.value(2).trimmed());
    return info;
}

QByteArray procFile(qint64 pid, const char *name) {
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// When the process started, in seconds since the epoch; 0 when unknown.
qint64 processStart(qint64 pid) {
    const QByteArray stat = procFile(pid, "stat");
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    // Field 22 (start time in clock ticks after boot) is the 20th after the name.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    const long ticks = sysconf(_SC_CLK_TCK);
    qint64 boot = 0;
    QFile s(QStringLiteral("/proc/stat"));
    if (s.open(QIODevice::ReadOnly))
        for (const QByteArray &line : s.readAll().split('\n'))
            if (line.startsWith("btime "))
                boot = line.mid(6).trimmed().toLongLong();
    if (fields.size() < 20 || ticks <= 0 || boot == 0)
        return 0;
    return boot + fields[19].toLongLong() / ticks;
}

// True when the process named by a lock file written at `written` still runs: it exists and did
// not start after the file was written (a process id given again to a later process).
bool ownerRuns(qint64 pid, const QDateTime &written) {
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
        return false;
    const qint64 started = processStart(pid);
    return started == 0 || !written.isValid() || started <= written.toSecsSinceEpoch() + 1;
}

// Checks the lock file and removes it when `remove` is set and no living process holds it.
bool checkAbandoned(const QString &path, bool remove) {
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                return false;
            // Present but unreadable: no process can show that it holds it.
            return !remove || ::unlink(name.constData()) == 0;
        }
        QByteArray content(4096, '\0');
        const ssize_t n = ::read(fd, content.data(), content.size());
        content.truncate(n > 0 ? n : 0);
        const LockInfo info = parseLockInfo(content);
        struct stat st {};
        const bool statOk = ::fstat(fd, &st) == 0;
        const QDateTime written = statOk ? QDateTime::fromSecsSinceEpoch(st.st_mtime) : QDateTime();
        if (!info.host.isEmpty() && info.host != QSysInfo::machineHostName()) {
            ::close(fd); // another computer's lock on a shared folder: its process cannot be asked
            return false;
        }
        // The owner holds a native lock on the file for its lifetime; it goes with the process.
        bool free = false;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            free = !ownerRuns(info.pid, written); // a living owner may be just releasing it
        else if (errno != EWOULDBLOCK)
            free = !ownerRuns(info.pid, written); // no native locks on this file system
        if (free && info.pid <= 0 && attempt == 0) {
            // An empty file may be one whose creator has not yet locked and written it.
            ::close(fd);
            QThread::msleep(100);
            continue;
        }
        bool result = free;
        if (free && remove) {
            struct stat now {};
            // Only the file checked here goes, never one that replaced it meanwhile.
            result = statOk && ::stat(name.constData(), &now) == 0 && now.st_ino == st.st_ino &&
                     now.st_dev == st.st_dev && ::unlink(name.constData()) == 0;
        }
        ::close(fd);
        return result;
    }
    return false;
}

} // namespace

InstanceLock::InstanceLock(const Folders &folders)
    : m_lock(std::make_unique<QLockFile>(folders.dataDir + QStringLiteral("Kaderblatt8.exe"))) {
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale, never its age
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock(int toolWaitMs) {
    QDir().mkpath(QFileInfo(m_lock->fileName()).absolutePath());
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        m_heldByOther = false;
        m_holder = Holder::Nobody;
        if (m_lock->tryLock(0))
            return true;
        if (m_lock->error() != QLockFile::LockFailedError)
            return false;
        removeAbandoned(m_lock->fileName());
        if (m_lock->tryLock(0))
            return true;
        // An existing lock file only means another copy runs when the folder could take a new one:
        // in a folder that cannot be written even a dead owner's file stays.
        m_heldByOther = m_lock->error() == QLockFile::LockFailedError &&
                        QFileInfo(QFileInfo(m_lock->fileName()).absolutePath()).isWritable();
        // A lock just being taken or given up names no living process yet: look again.
        m_holder = holderOf(m_lock->fileName());
        if (!m_heldByOther || waited.elapsed() >= toolWaitMs || m_holder == Holder::MainProgram ||
            m_holder == Holder::Other)
            return false;
        QThread::msleep(50);
    }
}

bool InstanceLock::isAbandoned(const QString &path) {
    return checkAbandoned(path, false);
}

void InstanceLock::removeAbandoned(const QString &path) {
    // An interrupted removal leaves "….rmlock" files (themselves lock files) that block the next.
    QString tail = path;
    QStringList chain{path};
    for (int i = 0; i < 16 && QFileInfo::exists(tail + QStringLiteral(".rmlock")); ++i)
        chain << (tail += QStringLiteral(".rmlock"));
    // A lock file that stays (held, or not removable) is passed over: taking the lock says so.
    std::for_each(chain.rbegin(), chain.rend(), [](const QString &p) {
        if (!checkAbandoned(p, true) && QFileInfo::exists(p))
            qCInfo(lcCore).noquote() << QStringLiteral(
                                            "Übergangen: die Sperrdatei %1 bleibt (belegt oder nicht "
                                            "löschbar)")
                                            .arg(p);
    });
}

InstanceLock::Holder InstanceLock::holderOf(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Holder::Nobody;
    const LockInfo info = parseLockInfo(f.read(4096));
    const QByteArray program = info.pid > 0 ? procFile(info.pid, "comm").trimmed() : QByteArray();
    if (program.isEmpty()) // being written, or its process just ended
        return Holder::Nobody;
    if (program == "kbtool")
        return Holder::Tool;
    if (program == "kaderblatt8")
        return Holder::MainProgram;
    return Holder::Other;
}

QString InstanceLock::describeHolder(const QString &path) {
    QFile f(path);
    const qint64 pid = f.open(QIODevice::ReadOnly) ? parseLockInfo(f.read(4096)).pid : 0;
    switch (holderOf(path)) {
    case Holder::Nobody:
        return {};
    case Holder::MainProgram:
        return QStringLiteral("KADERBLATT (Prozess %1)").arg(pid);
    case Holder::Tool:
        return QStringLiteral("ein anderer kbtool-Befehl (Prozess %1)").arg(pid);
    case Holder::Other:
        break;
    }
    return pid > 0 ? QStringLiteral("ein anderes Programm (Prozess %1)").arg(pid)
                   : QStringLiteral("ein anderes Programm");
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
    // A server keeps its own backups; a local file beside it is not the data in use.
    if (Database::onServer())
        return;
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
