/*
 * Checks what surrounds a start of the program: day copies and their pruning, clearing of
 * leftovers, the folder layout and the lock that keeps a folder to one program at a time. Most
 * tests build a folder in a temporary place, call the startup functions directly and compare the
 * files left behind. The lock tests meet on one file, Kaderblatt8.exe in the data folder, which
 * InstanceLock, a plain QLockFile and kbtool all respect. The last two start kbtool as a real
 * process, and there the database and the lock held by the test decide what the command may do.
 */
#include "core/clock.h"
#include "core/startup.h"
#include "testutil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSysInfo>
#include <QThread>

using namespace kbtest;

namespace {

// Plain files only, sorted by name, so the result can be compared directly with a sorted list of
// expected names.
QStringList namesIn(const QString &dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// The id of a process that has ended.
qint64 deadProcessId() {
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForFinished();
    return p.processId() > 0 ? p.processId() : 999999;
}

// A lock file as QLockFile writes it: process id, program name, host name.
QByteArray lockContent(qint64 pid, const QString &host = QSysInfo::machineHostName()) {
    // With the default host the lock looks as if made on this computer, where the process id can
    // be checked. Another host name makes the id meaningless here.
    return QByteArray::number(pid) + "\nKaderblatt8\n" + host.toLocal8Bit() + '\n';
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pruning_data() {
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("ten stay") << 10 << QStringList();
        QTest::newRow("eleven: the oldest goes") << 11 << QStringList{"2016-01-01-Kaderblatt.mad"};
        // Ten copies are kept, so with 13 the surplus of 3 goes, taken from the oldest date in the
        // names: 1, 2 and 3 January.
        QTest::newRow("thirteen: three oldest go")
            << 13
            << QStringList{"2016-01-01-Kaderblatt.mad", "2016-01-02-Kaderblatt.mad",
                           "2016-01-03-Kaderblatt.mad"};
    }
    void pruning() {
        QFETCH(int, copies);
        QFETCH(QStringList, removed);
        QTemporaryDir dir;
        const QString backup = dir.path() + QStringLiteral("/");
        QStringList all;
        for (int i = 1; i <= copies; ++i) {
            // The day is padded to two digits (1 becomes 01), so sorting by name is also sorting
            // by date.
            const QString name = QStringLiteral("2016-01-%1-Kaderblatt.mad").arg(i, 2, 10, QChar(u'0'));
            QVERIFY(writeBytes(backup + name, "data"));
            all << name;
        }
        // Empty copies neither count nor go; other files are not copies.
        QVERIFY(writeBytes(backup + QStringLiteral("2015-01-01-Kaderblatt.mad"), QByteArray()));
        // This file and the empty copy of 2015 must both survive. By its name the empty copy would
        // be the oldest; if it counted, the row with ten copies would already lose a file.
        QVERIFY(writeBytes(backup + QStringLiteral("notiz.txt"), "x"));
        kb::Startup::pruneCopies(backup);
        QStringList expected = all;
        for (const QString &r : removed)
            expected.removeAll(r);
        expected << QStringLiteral("2015-01-01-Kaderblatt.mad") << QStringLiteral("notiz.txt");
        expected.sort();
        QCOMPARE(namesIn(backup), expected);
    }

    // Ten copies from March and an older one in capitals make eleven. If the capitals hid it from
    // the count, nothing would be removed and eleven files would remain.
    void pruningIgnoresLetterCaseOfNamesAndExtension() {
        QTemporaryDir dir;
        const QString backup = dir.path() + QStringLiteral("/");
        for (int i = 1; i <= 10; ++i)
            QVERIFY(writeBytes(
                backup + QStringLiteral("2017-03-%1-Kaderblatt.mad").arg(i, 2, 10, QChar(u'0')), "x"));
        QVERIFY(writeBytes(backup + QStringLiteral("2017-02-28-KADERBLATT.MAD"), "x"));
        kb::Startup::pruneCopies(backup);
        QCOMPARE(namesIn(backup).size(), 10);
        QVERIFY(!QFile::exists(backup + QStringLiteral("2017-02-28-KADERBLATT.MAD")));
    }

    // Two backups with the same date must end as one file with the later state, so the second one
    // has to replace the first and not skip it because the name exists. The club name in Lizenz
    // marks which state was copied.
    void dayCopyIsConsistentAndReplacedOnTheSameDay() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        const QDate day(2017, 5, 10);
        exec(QStringLiteral("UPDATE Lizenz SET Verein = 'erster Start'"));
        kb::Startup::backupAndPrune(pf.folders, day);
        exec(QStringLiteral("UPDATE Lizenz SET Verein = 'zweiter Start'"));
        if (onServer()) {
            // The server keeps its own backups; a file the folder still holds is not copied either.
            QVERIFY(writeBytes(pf.folders.mainDatabase(), "alte Datei"));
            kb::Startup::backupAndPrune(pf.folders, day);
            QCOMPARE(namesIn(pf.folders.backupDir), QStringList());
            return;
        }
        kb::Startup::backupAndPrune(pf.folders, day);
        QCOMPARE(namesIn(pf.folders.backupDir), QStringList{"2017-05-10-Kaderblatt.mad"});

        // The copy is a database of its own holding the state of the second start.
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
        copy.setDatabaseName(pf.folders.backupDir + QStringLiteral("2017-05-10-Kaderblatt.mad"));
        QVERIFY(copy.open());
        {
            // The query lives in an inner block so that it is gone before the connection is closed
            // and removed.
            QSqlQuery q(copy);
            QVERIFY(q.exec(QStringLiteral("SELECT Verein FROM Lizenz")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("zweiter Start"));
            QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        }
        copy.close();
        // Lets go of the last handle to the connection. Qt warns that the connection is still in
        // use if removeDatabase() is called while a QSqlDatabase or query refers to it.
        copy = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("copy"));
    }

    void leftoversAndEpxFilesAreRemoved() {
        ProgramFolder pf;
        pf.folders.createWorkFolders();
        // The names mix upper and lower case (TEST_KB3.CSV, a.EPX, b.epx), so the clearing may not
        // depend on it. The files lie in four different folders, and a list with another extension
        // in the export folder has to stay.
        const QStringList leftovers = {pf.folders.programDir + "KB_Update2.exe",
                                       pf.folders.tempDir + "update.csv", pf.folders.tempDir + "TEST_KB3.CSV",
                                       pf.folders.exportDir + "a.EPX", pf.folders.archiveDir + "b.epx"};
        for (const QString &path : leftovers)
            QVERIFY(writeBytes(path, "x"));
        QVERIFY(writeBytes(pf.folders.exportDir + QStringLiteral("liste.SKBc"), "x"));
        kb::Startup::deleteUpdateLeftovers(pf.folders);
        kb::Startup::deleteEpxFiles(pf.folders);
        for (const QString &path : leftovers)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        QVERIFY(QFile::exists(pf.folders.exportDir + QStringLiteral("liste.SKBc")));
    }

    void folderLayout() {
        const kb::Folders f = kb::Folders::under(QStringLiteral("/tmp/verein"));
        // Each folder ends with a slash even if the root was given without one. File names are
        // appended to these paths directly, here and in the other tests, so a lost slash would put
        // files beside the folder.
        QCOMPARE(f.programDir, QStringLiteral("/tmp/verein/"));
        QCOMPARE(f.dataDir, QStringLiteral("/tmp/verein/Daten4/"));
        QCOMPARE(f.tempDbDir, QStringLiteral("/tmp/verein/Daten4/Temp/"));
        QCOMPARE(f.exportDir, QStringLiteral("/tmp/verein/Import-Export/"));
        QCOMPARE(f.archiveDir, QStringLiteral("/tmp/verein/Import-Export/Archiv/"));
        QCOMPARE(f.reportDir, QStringLiteral("/tmp/verein/Berichte/"));
        QCOMPARE(f.tempDir, QStringLiteral("/tmp/verein/Temp/"));
        QCOMPARE(f.backupDir, QStringLiteral("/tmp/verein/Sicherung/"));
    }

    // Only programs with share/kaderblatt/ beside their bin/ folder are an installed copy; a
    // portable folder or a build tree keeps its data and its updater.
    void installedLayout_data() {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed") << QStringList{"usr/bin", "usr/share/kaderblatt/Berichte"} << true;
        QTest::newRow("portable") << QStringList{"usr/bin", "usr/bin/Berichte"} << false;
        // The folder share/kaderblatt alone does not count; Berichte has to be inside it.
        QTest::newRow("share without templates") << QStringList{"usr/bin", "usr/share/kaderblatt"} << false;
        QTest::newRow("other program's share") << QStringList{"usr/bin", "usr/share/other/Berichte"} << false;
    }

    void installedLayout() {
        QFETCH(QStringList, folders);
        QFETCH(bool, installed);
        QTemporaryDir root;
        for (const QString &f : folders)
            QVERIFY(QDir(root.path()).mkpath(f));
        // The function is given the bin folder and finds share from there, so the test needs only
        // empty folders and no installed program.
        QCOMPARE(kb::isInstalledLayout(root.path() + QStringLiteral("/usr/bin")), installed);
    }

    void instanceLockIsExclusivePerFolder() {
        QTemporaryDir a, b;
        const kb::Folders fa = kb::Folders::under(a.path()), fb = kb::Folders::under(b.path());
        kb::InstanceLock first(fa);
        // No one has made the data folder yet, so tryLock() has to create it before it can place
        // the lock file.
        QVERIFY(first.tryLock());
        QVERIFY(QFile::exists(fa.dataDir + QStringLiteral("Kaderblatt8.exe")));
        // Another process on the same folder is refused; another folder is free.
        QLockFile other(fa.dataDir + QStringLiteral("Kaderblatt8.exe"));
        // A timeout of 0 makes a single attempt. The error is compared as well, since a missing
        // permission would also return false but would say nothing about a holder.
        QVERIFY(!other.tryLock(0));
        QCOMPARE(other.error(), QLockFile::LockFailedError);
        kb::InstanceLock elsewhere(fb);
        QVERIFY(elsewhere.tryLock());
        first.unlock();
        // Only possible because unlock() gave the file up at once; the InstanceLock object itself
        // still exists.
        QVERIFY(other.tryLock(0));
    }

    // A folder that cannot take the lock file is not taken for one another copy holds.
    void lockFailureIsToldApart_data() {
        QTest::addColumn<bool>("otherCopy");
        QTest::newRow("another copy holds the folder") << true;
        QTest::newRow("data folder cannot be created") << false;
    }
    void lockFailureIsToldApart() {
        QFETCH(bool, otherCopy);
        QTemporaryDir dir;
        const kb::Folders f = kb::Folders::under(dir.path());
        // Declared outside the branch so that the lock is still held when InstanceLock tries
        // below, and after dir so that it is released before the folder is deleted.
        std::unique_ptr<QLockFile> holder;
        if (otherCopy) {
            QVERIFY(QDir().mkpath(f.dataDir));
            holder = std::make_unique<QLockFile>(f.dataDir + QStringLiteral("Kaderblatt8.exe"));
            QVERIFY(holder->tryLock(0));
        } else {
            // An empty file named Daten4 takes the place of the data folder, so creating the
            // folder fails whatever rights the user running the test has.
            QFile blocker(dir.filePath(QStringLiteral("Daten4")));
            QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
        }
        kb::InstanceLock lock(f);
        QVERIFY(!lock.tryLock());
        // Both rows end in a refused lock; only heldByOther() tells the user's two cases apart, a
        // second copy running or a folder that cannot be written.
        QCOMPARE(lock.heldByOther(), otherCopy);
        if (!otherCopy) {
            QVERIFY2(lock.notWritableText().contains(QDir::toNativeSeparators(dir.filePath("Daten4"))),
                     qPrintable(lock.notWritableText()));
            QVERIFY(lock.notWritableText().contains(QStringLiteral("kann nicht beschrieben werden")));
        }
    }

    // A lock file whose owner is gone never keeps the folder locked; one of a living owner or of
    // another computer stays.
    void abandonedLockIsTakenOver_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("rmlock");
        QTest::addColumn<bool>("taken");
        // An empty byte array already means an rmlock file without content, so "-" stands for no
        // such file at all.
        const QByteArray none = "-";
        QTest::newRow("empty") << QByteArray() << none << true;
        QTest::newRow("unreadable garbage") << QByteArray("\x01\xff\xfe garbage") << none << true;
        QTest::newRow("dead process") << lockContent(deadProcessId()) << none << true;
        QTest::newRow("dead process, empty rmlock left")
            << lockContent(deadProcessId()) << QByteArray() << true;
        // QLockFile guards the removal of a stale lock with a second file named .rmlock. A process
        // that died during the removal leaves it behind, and it must not block the takeover
        // either.
        QTest::newRow("empty, rmlock of a dead process")
            << QByteArray() << lockContent(deadProcessId()) << true;
        // The process id is dead here, but it belongs to another computer, where it may well be
        // running. The lock therefore stays and counts as held.
        QTest::newRow("another computer's lock")
            << lockContent(deadProcessId(), QStringLiteral("anderer-rechner")) << none << false;
    }
    void abandonedLockIsTakenOver() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, rmlock);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const kb::Folders f = kb::Folders::under(dir.path());
        const QString file = f.dataDir + QStringLiteral("Kaderblatt8.exe");
        QVERIFY(writeBytes(file, content));
        if (rmlock != "-")
            QVERIFY(writeBytes(file + QStringLiteral(".rmlock"), rmlock));
        kb::InstanceLock lock(f);
        QCOMPARE(lock.tryLock(), taken);
        QCOMPARE(lock.heldByOther(), !taken);
        // The name stays; nothing of the old lock is left.
        QVERIFY(QFile::exists(file));
        if (taken)
            QVERIFY(!QFile::exists(file + QStringLiteral(".rmlock")));
    }

    void livingHolderKeepsTheLock() {
        QTemporaryDir dir;
        const kb::Folders f = kb::Folders::under(dir.path());
        QVERIFY(QDir().mkpath(f.dataDir));
        // The holder is this test process itself, so the id in the file belongs to a living
        // process and isAbandoned() has to say no.
        QLockFile holder(f.dataDir + QStringLiteral("Kaderblatt8.exe"));
        QVERIFY(holder.tryLock(0));
        QVERIFY(!kb::InstanceLock::isAbandoned(holder.fileName()));
        kb::InstanceLock lock(f);
        QVERIFY(!lock.tryLock(200)); // a holder that is no kbtool is not waited for
        QVERIFY(lock.heldByOther());
        QCOMPARE(lock.holder(), kb::InstanceLock::Holder::Other);
        // Takes only the path, so a holder can be named to the user without owning the lock.
        QVERIFY(kb::InstanceLock::describeHolder(holder.fileName()).contains(QStringLiteral("Prozess")));
    }

    // A writing kbtool killed at any moment of its start leaves a folder that the program's start
    // (guard and opening) and the next kbtool take without a word.
    // While the main program holds the folder, a writing command waits for it on the folder's own
    // file; on a server several programs share the data, so the command runs.
    void writingCommandBesideTheProgram() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        // The folder now has a database but no open connection; only the lock below plays the
        // running program.
        kb::Database::close();
        kb::InstanceLock program(pf.folders);
        QVERIFY(program.tryLock());
        const ToolRun write = kbtool(pf, {QStringLiteral("tabelle-berechnen"), QStringLiteral("1")});
        if (onServer()) {
            QVERIFY2(!write.err.contains(QStringLiteral("Kaderblatt läuft")), qPrintable(write.err));
            // The message about schedule 1 shows that the command got past the lock and as far as
            // its own work.
            QVERIFY2(write.err.contains(QStringLiteral("Spielplan mit der IDNr 1")), qPrintable(write.err));
        } else {
            QVERIFY2(write.err.contains(QStringLiteral("Kaderblatt läuft")), qPrintable(write.err));
        }
    }

    // Kills kbtool 30 times at random moments of a writing run. After each kill the same steps
    // must succeed as at a program start, lock and then open, followed by a complete run of the
    // same command.
    void killedToolNeverLocksTheFolder() {
        ProgramFolder pf;
        const QString home = pf.dir.path();
        QVERIFY(pf.open());
        kb::Database::close();
        const QStringList write{QStringLiteral("sichern"), home + QStringLiteral("/ablage"),
                                QStringLiteral("--gleiches-laufwerk")};
        QVERIFY(QDir().mkpath(write[1]));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the processes started directly below at the test folder.
        env.insert(QStringLiteral("KADERBLATT_HOME"), home);
        // How long one start takes, to spread the kills over it.
        QElapsedTimer timer;
        timer.start();
        const ToolRun first = kbtool(home, write);
        // The lower bound of 20 ms keeps a range for the random delay even if the run is measured
        // as very short.
        const qint64 runMs = std::max<qint64>(timer.elapsed(), 20);
        QVERIFY2(first.code == 0, qPrintable(first.err));
        constexpr int kills = 30;
        int killedWhileRunning = 0, locksLeft = 0;
        for (int i = 0; i < kills; ++i) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(KBTOOL), write);
            QVERIFY(p.waitForStarted());
            // Waits from 0 up to just under one run's length; with 120 ms measured, the kill falls
            // between 0 and 119 ms after the start.
            QThread::msleep(QRandomGenerator::global()->bounded(static_cast<quint32>(runMs)));
            if (p.state() == QProcess::Running)
                ++killedWhileRunning;
            // On Unix this is SIGKILL, which the process cannot catch, so it gets no chance to
            // remove its lock file. Waiting for the end matters: until then its id would still
            // count as living.
            p.kill();
            QVERIFY(p.waitForFinished());
            if (QFile::exists(pf.folders.dataDir + QStringLiteral("Kaderblatt8.exe")))
                ++locksLeft;

            // A new guard in each round takes the folder as the main program would, including over
            // a lock file left by the kill.
            kb::InstanceLock guard(pf.folders);
            QVERIFY2(guard.tryLock(), qPrintable(QStringLiteral("start after kill %1").arg(i + 1)));
            QVERIFY(kb::openProgramFolder(pf.session).ok());
            kb::Database::close();
            // Has to come before the next kbtool run, which would otherwise find the folder held
            // by this process and fail. The database is closed for the same run.
            guard.unlock();
            const ToolRun next = kbtool(home, write);
            QVERIFY2(next.code == 0, qPrintable(next.err));
        }
        // The counts depend on chance and on the speed of the machine, so they are only reported
        // and decide nothing about the result.
        qInfo("%d kills, %d of them while kbtool ran (one run takes about %lld ms), %d left a lock file",
              kills, killedWhileRunning, runMs, locksLeft);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
