/*
 * Runs kbtool with its German subcommands against a throwaway program folder and judges each run
 * by exit code, standard output and error text. After the runs the tests read the data again
 * through openedClub, allRows or scalar, so a correct message with wrong data still fails. Tests
 * that open the database themselves close it before the next kbtool run. onServer() splits the
 * expectations, because file system checks, the lock file and the interrupted restore exist just
 * for local data. A WithoutServer object switches a test to the local file for as long as it
 * lives.
 */
#include "backup/datensicherung.h"
#include "backuptest.h"
#include "core/startup.h"

using namespace kbtest;

class TestKbtoolBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void backupAndRestoreForScheduledJobs() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Nacht"), 6));
        QTemporaryDir target;

        // The data's own file system needs the explicit option.
        const ToolRun refused = kbtool(pf, {QStringLiteral("sichern"), target.path()});
        if (onServer()) {
            // The data lie on the server: any folder of this machine will do.
            QCOMPARE(refused.code, 0);
        } else {
            QCOMPARE(refused.code, 1);
            QVERIFY2(refused.err.contains(QStringLiteral("--gleiches-laufwerk")), qPrintable(refused.err));
            // A refusal must come before anything is written, so not even a partial archive may
            // lie in the target.
            QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList());
        }

        const ToolRun made =
            kbtool(pf, {QStringLiteral("sichern"), target.path(), QStringLiteral("--gleiches-laufwerk")});
        QCOMPARE(made.code, 0);
        // The tool prints the archive's path on standard output. Trimming removes the line end, so
        // the same string serves as a file name here and as the argument of the restore below.
        const QString archive = made.out.trimmed();
        QVERIFY2(archive.endsWith(QStringLiteral("-KADERBLATT.max")), qPrintable(made.out + made.err));
        QVERIFY(QFile::exists(archive));
        QCOMPARE(openedClub(pf).first, QStringLiteral("SV Nacht"));
        QVERIFY(pf.open());
        // A successful backup also stores its folder in the Lizenz table, with a slash at the end
        // although the argument had none.
        QCOMPARE(scalar(QStringLiteral("SELECT Datensicherung FROM Lizenz")).toString(),
                 target.path() + u'/');
        kb::Database::close();

        // The data now differ from the archive in club name and players, so SV Nacht with 6
        // players can come back through the restore alone.
        QVERIFY(fillClub(pf, QStringLiteral("SV Tag"), 2, QStringLiteral("T")));
        const ToolRun restored = kbtool(pf, {QStringLiteral("wiederherstellen"), archive});
        QCOMPARE(restored.code, 0);
        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Nacht"), 6));
        QVERIFY(QFile::exists(pf.folders.dataDir + kb::Datensicherung::safetyCopyName));
    }

    // After a restore that did not end, no command creates an empty database in place of the data.
    void interruptedRestoreIsRefused() {
        if (onServer())
            QSKIP("a restore onto a server is one transaction and leaves nothing half done");
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Unterbrochen"), 3));
        QTemporaryDir target;
        // The archive is made while the data are still whole. The refusal of the restore below
        // therefore cannot be blamed on a bad archive.
        const kb::Result<QString> archive =
            kb::Datensicherung::backup(pf.folders, target.path(), QDate(2017, 3, 7));
        QVERIFY(archive.ok());
        const QString database = pf.folders.mainDatabase();
        const QString safety = pf.folders.dataDir + kb::Datensicherung::safetyCopyName;
        // Builds the state of a restore that stopped halfway: the main file is gone, its content
        // waits under the safety copy's name, and a work folder holds an unfinished database.
        QVERIFY(QFile::rename(database, safety));
        QVERIFY(writeBytes(pf.folders.dataDir + QStringLiteral("Wiederherstellung-k1LL3d/KADERBLATT.mad"),
                           "halb"));
        const QByteArray before = fileBytes(safety);
        // Reading, restoring and backing up must all stop with the same message. Each run also has
        // to leave the main file absent and the safety copy byte for byte as it was, since that
        // copy is the one whole set of data left.
        for (const QStringList &args :
             {QStringList{QStringLiteral("plaene")},
              QStringList{QStringLiteral("wiederherstellen"), archive.value()},
              QStringList{QStringLiteral("sichern"), target.path(), QStringLiteral("--gleiches-laufwerk")}}) {
            const ToolRun r = kbtool(pf, args);
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(QStringLiteral("eine unterbrochene Wiederherstellung hat die Daten in")),
                     qPrintable(r.err));
            QVERIFY(!QFile::exists(database));
            QCOMPARE(fileBytes(safety), before);
        }
    }

    void serverUebernehmenNeedsAServer() {
        ProgramFolder pf;
        // Stays in force until the test ends, so the last check also reads the local file.
        WithoutServer off;
        QVERIFY(fillClub(pf, QStringLiteral("SV Lokal"), 2));
        const ToolRun r = kbtool(pf, {QStringLiteral("server-uebernehmen")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("KADERBLATT_DATENBANK")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("Auf dem Server wurde nichts verändert.")), qPrintable(r.err));
        const ToolRun wrong = kbtool(pf, {QStringLiteral("server-uebernehmen"), QStringLiteral("--alles")});
        QCOMPARE(wrong.code, 1);
        QVERIFY2(wrong.err.contains(QStringLiteral("Unerwartetes Argument \"--alles\"")),
                 qPrintable(wrong.err));
        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Lokal"), 2));
    }

    // The program folder's database goes onto the server in one step: onto a new one at once, over
    // data only when asked; afterwards the server holds the same rows and gives new keys above them.
    void serverUebernehmenCopiesTheLocalDatabase() {
        if (!onServer())
            QSKIP("needs a server beside the folder's file");
        ProgramFolder pf;
        // Declared outside the block because the values read from the local file are compared with
        // the server's after the block has ended.
        QMap<QString, QStringList> local;
        int lastPlayer = 0;
        {
            WithoutServer off;
            QVERIFY(fillClub(pf, QStringLiteral("SV Lokal"), 1000));
            QVERIFY(pf.open());
            // A single address makes the tool use the singular, "1 Zeile", beside the plural of
            // "1000 Zeilen".
            exec(QStringLiteral("INSERT INTO Adressen (AdrName, AdrVorname) VALUES ('Adr', '')"));
            local = allRows();
            lastPlayer = scalar(QStringLiteral("SELECT max(LfdNr) FROM Spieler")).toInt();
            kb::Database::close();
        }
        const ToolRun first = kbtool(pf, {QStringLiteral("server-uebernehmen")});
        QCOMPARE(first.code, 0);
        const QStringList lines = first.out.split(u'\n', Qt::SkipEmptyParts);
        // One line for each table and one for the total: with 10 tables, 11 lines. Skipping empty
        // parts drops the piece after the last line end.
        QCOMPARE(lines.size(), kb::Schema::tableNames().size() + 1);
        QVERIFY2(lines.contains(QStringLiteral("Spieler: 1000 Zeilen")), qPrintable(first.out));
        QVERIFY2(lines.contains(QStringLiteral("Adressen: 1 Zeile")), qPrintable(first.out));
        QVERIFY2(lines.contains(QStringLiteral("Lizenz: 1 Zeile")), qPrintable(first.out));
        QVERIFY2(lines.last().startsWith(QStringLiteral("Zusammen: ")), qPrintable(first.out));
        QVERIFY(pf.open());
        QCOMPARE(allRows(), local);
        // Marks the server's data as different from the local file. The name must survive the
        // refused run and must be gone after the one with --ersetzen, where all rows equal the
        // local ones again.
        exec(QStringLiteral("UPDATE Lizenz SET Verein = 'SV Server'"));
        kb::Database::close();

        // Data on the server stay unless they are to be replaced.
        const ToolRun refused = kbtool(pf, {QStringLiteral("server-uebernehmen")});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("enthält schon Daten (Spieler: 1000 Zeilen, Lizenz: 1 "
                                                     "Zeile, Adressen: 1 Zeile")),
                 qPrintable(refused.err));
        QVERIFY2(refused.err.contains(QStringLiteral("--ersetzen")), qPrintable(refused.err));
        QVERIFY(refused.out.isEmpty());
        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Server"), 1000));

        const ToolRun replaced =
            kbtool(pf, {QStringLiteral("server-uebernehmen"), QStringLiteral("--ersetzen")});
        QCOMPARE(replaced.code, 0);
        QCOMPARE(replaced.out, first.out);
        QVERIFY(pf.open());
        QCOMPARE(allRows(), local);
        // The copied rows bring their own LfdNr, so the server's key counter has to be moved past
        // them. If the highest copied key is 1000, the new player must get 1001; a counter left at
        // its start would collide with a copied row.
        exec(QStringLiteral("INSERT INTO Spieler (Name) VALUES ('Neu')"));
        QCOMPARE(scalar(QStringLiteral("SELECT LfdNr FROM Spieler WHERE Name = 'Neu'")).toInt(),
                 lastPlayer + 1);
        kb::Database::close();
    }

    // A folder that cannot take the lock file is told apart from one another copy holds.
    void folderThatCannotBeWrittenIsNotTakenForARunningCopy() {
        if (onServer())
            QSKIP("with the data on a server the folder takes no lock file");
        QTemporaryDir home;
        // A plain file takes the name of the data folder, so no lock file can be created below it.
        // Unlike withdrawn permissions, this also stops a user with full rights.
        QVERIFY(writeBytes(home.filePath(QStringLiteral("Daten4")), "eine Datei, kein Ordner"));
        const ToolRun run = kbtool(home.path(), {QStringLiteral("sichern"), home.path()});
        const QString &err = run.err;
        QCOMPARE(run.code, 1);
        QVERIFY2(err.contains(QStringLiteral("kann nicht beschrieben werden")), qPrintable(err));
        QVERIFY2(err.contains(home.filePath(QStringLiteral("Daten4"))), qPrintable(err));
        QVERIFY2(!err.contains(QStringLiteral("Kaderblatt läuft")), qPrintable(err));
    }

    void refusedWhileTheProgramRunsOrForABadArchive() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Läuft"), 2));
        QTemporaryDir target;
        const QString bad = target.filePath(QStringLiteral("x.max"));
        QVERIFY(writeBytes(bad, "kein Archiv"));

        // Runs before the lock is taken, so this refusal is about the archive's content and not
        // about a running copy.
        const ToolRun foreign = kbtool(pf, {QStringLiteral("wiederherstellen"), bad});
        QCOMPARE(foreign.code, 1);
        QVERIFY2(foreign.err.contains(QStringLiteral("unverändert")), qPrintable(foreign.err));

        // With the data on a server the program takes no lock, so nothing is refused for it.
        if (onServer())
            return;
        // The test itself plays the running program by holding the folder's lock during both
        // commands.
        kb::InstanceLock lock(pf.folders);
        QVERIFY(lock.tryLock());
        // The restore gets the bad archive again but must now report the running program, so the
        // lock comes before any complaint about the archive.
        for (const QStringList &args :
             {QStringList{QStringLiteral("sichern"), target.path(), QStringLiteral("--gleiches-laufwerk")},
              QStringList{QStringLiteral("wiederherstellen"), bad}}) {
            const ToolRun r = kbtool(pf, args);
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(QStringLiteral("Kaderblatt läuft")), qPrintable(r.err));
        }
        // The filter leaves out x.max, which the test put there itself; just a new backup would
        // match.
        QCOMPARE(QDir(target.path()).entryList({QStringLiteral("*KADERBLATT*")}, QDir::Files), QStringList());
        lock.unlock();
        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Läuft"), 2));
    }
};

// Starts the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestKbtoolBackup)
#include "tst_kbtool_backup.moc"
