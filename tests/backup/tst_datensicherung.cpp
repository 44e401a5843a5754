/*
 * Runs backup, restore, recovery of an interrupted restore, compaction and repair on throwaway
 * program folders. A typical test fills a folder through fillClub, which closes the database
 * again, lets the DS function work on the closed database, and then reads the outcome anew through
 * openedClub or allRows. The same slots run on the folder's SQLite file or, when onServer() says
 * so, against a server; where the two differ they branch or skip. The database is reached through
 * static functions of kb::Database, so it has to be closed before a backup or restore and opened
 * again before rows are read.
 */
#include "backup/datensicherung.h"
#include "backuptest.h"
#include "core/fileutil.h"
#include "masterdata/clubdata.h"

#include <QSqlDatabase>
#include <QSqlError>

using namespace kbtest;
namespace DS = kb::Datensicherung;

namespace {

// The day is fixed so that tests can work out the archive's name, 2017-03-07-KADERBLATT.max,
// without asking for it.
const QDate kDay(2017, 3, 7);

// Writes an archive of the folder's database the way the window does.
QString backupOf(ProgramFolder &pf, const QString &folder) {
    // A failure is printed and becomes an empty string, so a caller that goes on with the path
    // fails at its next check, with the reason already in the log.
    const kb::Result<QString> archive = DS::backup(pf.folders, folder, kDay);
    if (!archive.ok())
        qWarning().noquote() << archive.error();
    return archive.ok() ? archive.value() : QString();
}

// A page of the players table's leaf level, found through SQLite's page statistics when
// available, else a page in the middle of the file.
qint64 playerLeafPage(const QString &file, int *pageSize) {
    // Gives the page number, counted from 1 as SQLite does, or 0 when none was found. The file is
    // only read, but the database must be closed in the program so that all pages are in the file.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
    db.setDatabaseName(file);
    qint64 page = 0;
    if (db.open()) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA page_size")) && q.next())
            *pageSize = q.value(0).toInt();
        // The dbstat table exists only in SQLite builds with that option. Without it the query
        // fails, page stays 0 and the fallback below takes over.
        if (q.exec(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Spieler' AND pagetype = 'leaf' "
                                  "ORDER BY pageno"))) {
            QList<qint64> pages;
            while (q.next())
                pages << q.value(0).toLongLong();
            // A leaf from the middle leaves players on both sides of it: of 7 leaves, index 3 is
            // taken, with three before and three after.
            if (!pages.isEmpty())
                page = pages[pages.size() / 2];
        }
        // Half the page count, for example 150 of 301. A file of a single page gives 0, which the
        // caller rejects.
        if (page == 0 && q.exec(QStringLiteral("PRAGMA page_count")) && q.next())
            page = q.value(0).toLongLong() / 2;
    }
    db.close();
    // Qt wants no live handle on a connection when it is removed. The query ended with its block;
    // this assignment drops the last handle held here.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return page;
}

// Runs statements on a database file through a connection of its own.
bool alter(const QString &file, const QStringList &statements) {
    bool ok = true;
    {
        // The inner block ends the life of the connection handle and the query before
        // removeDatabase, which would otherwise warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("aendern"));
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        // Stops at the first failure: once ok is false, whether from opening or from a statement,
        // the remaining statements are skipped.
        for (const QString &sql : statements)
            if (ok && !q.exec(sql)) {
                qWarning().noquote() << sql << q.lastError().text();
                ok = false;
            }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("aendern"));
    return ok;
}

// A cabinet of the named files of `dir`, written by the gcab tool.
bool gcabArchive(const QString &dir, const QString &archive, const QStringList &names) {
    // gcab runs inside the folder and gets bare names, so the entries carry no path and can match
    // the name that the restore looks for.
    QProcess gcab;
    gcab.setWorkingDirectory(dir);
    gcab.start(QStringLiteral("gcab"),
               QStringList{QStringLiteral("-c"), QStringLiteral("-z"), archive} + names);
    // waitForFinished gives false when the tool cannot be started or takes longer than Qt's
    // default of 30 seconds. The exit code means something only after a normal exit, hence the
    // order of the checks.
    return gcab.waitForFinished() && gcab.exitStatus() == QProcess::NormalExit && gcab.exitCode() == 0;
}

// The folders in DataDir besides TempDbDir (which a server's connection does not need).
QStringList foldersBesideTemp(const kb::Folders &folders) {
    // Used to show that a restore leaves no extraction folder behind. Temp is taken out because it
    // may or may not be there, depending on the kind of run.
    QStringList dirs = QDir(folders.dataDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    dirs.removeAll(QStringLiteral("Temp"));
    return dirs;
}

// Compared table by table, so that a failure names the table.
void compareRows(const QMap<QString, QStringList> &actual, const QMap<QString, QStringList> &expected) {
    // The table names come first: allRows leaves out a table it cannot read, and such a gap should
    // be reported as a missing name. A failing QCOMPARE returns from this helper alone, so a
    // caller that has more to do must ask QTest::currentTestFailed() afterwards.
    QCOMPARE(actual.keys(), expected.keys());
    for (const QString &table : expected.keys())
        QCOMPARE(actual.value(table), expected.value(table));
}

// Rows of several tables with the values that differ between the backends: NULL beside empty
// texts and zeros, dates, quotes and line breaks, fractions; the database is open.
void fillVaried() {
    // An empty Vorname stands beside a NULL Aktiv and Bemerkung in one row, so a copy that turns
    // one into the other shows up in allRows, which writes NULL as its own text.
    exec(QStringLiteral("INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Bemerkung) "
                        "VALUES (?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("X1"), QStringLiteral("Müller"), QStringLiteral(""), QStringLiteral("2001-02-03"),
          QVariant(), QVariant()});
    // The apostrophe, line break, double quotes and backslash would break values pasted into SQL
    // or split into lines, and %1 would be replaced if the text went through QString::arg.
    exec(QStringLiteral("INSERT INTO Adressen (AdrName, AdrVorname, AdrBemerk) VALUES (?, ?, ?)"),
         {QStringLiteral("O'Brien"), QStringLiteral(""),
          QStringLiteral("Zeile 1\nZeile 2 \"zitiert\" \\ %1")});
    exec(QStringLiteral("INSERT INTO PlanID (Bezeichnung, Vereine, Spielzeit, Dreipunkte, Endetext1, "
                        "Tabellenregel) VALUES (?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("Kreisliga A"), 14, QStringLiteral("2017/2018"), 1, QStringLiteral("Ende"),
          QStringLiteral("direkter-vergleich")});
    // The highest IDNr is taken as the plan just inserted; the rows below refer to it by this
    // number.
    const QVariant plan = scalar(QStringLiteral("SELECT max(IDNr) FROM PlanID"));
    // Zero goals beside a NULL result: the first is a score, the second means no value, and they
    // must stay apart.
    exec(QStringLiteral("INSERT INTO Spielplan (PlanID, Spieltag, Verein1, Verein2, ToreV1, ToreV2, "
                        "SchiriKosten, Datum) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
         {plan, 1, 1, 2, 0, QVariant(), 12.5, QStringLiteral("2017-08-01")});
    // 4.0 / 3.0 has no exact finite form, so a value rounded on its way through the archive would
    // come back as a different text.
    exec(QStringLiteral("INSERT INTO Tabellen (PlanID, Verein, Spieltag, Platz, GTorquotient) VALUES "
                        "(?, ?, ?, ?, ?)"),
         {plan, 1, 1, 0, 4.0 / 3.0});
    exec(QStringLiteral(
             "INSERT INTO Termine (PlanID, Spieltag, Typ, Datum, spielfrei) VALUES (?, ?, ?, ?, ?)"),
         {plan, 1, QStringLiteral("S"), QStringLiteral("2017-08-01"), QStringLiteral("")});
}

} // namespace

// The slots share no members: each one builds the folders it works on, so a single slot can be run
// by itself. Qt Test calls a slot ending in _data first and then runs the slot of the same name
// once for each of its rows, fetching the columns by name.
class TestDatensicherung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void names_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("archive");
        // The rows separate the real extension from a mere "max" somewhere in the name: the part
        // after the last dot decides, in any letter case, so max.cab and a plain max do not count.
        QTest::newRow("lower case") << "/x/2017-03-07-KADERBLATT.max" << true;
        QTest::newRow("capitals count as well") << "/x/SICHERUNG.MAX" << true;
        QTest::newRow("mixed") << "/x/a.Max" << true;
        QTest::newRow("other extension") << "/x/KADERBLATT.mad" << false;
        QTest::newRow("max only inside the name") << "/x/max.cab" << false;
        QTest::newRow("no extension") << "/x/max" << false;
    }
    void names() {
        QFETCH(QString, file);
        QFETCH(bool, archive);
        QCOMPARE(DS::isArchiveFile(file), archive);
        // Month and day are padded to two digits, so 7 March gives 03-07 and the archives sort by
        // date in a folder listing.
        QCOMPARE(DS::archiveName(kDay), QStringLiteral("2017-03-07-KADERBLATT.max"));
    }

    void startFolderFallsBackToBackupDir() {
        ProgramFolder pf;
        QTemporaryDir other;
        // An existing remembered folder is kept and gets a closing slash, which
        // QTemporaryDir::path() does not have.
        QCOMPARE(DS::startFolder(other.path(), pf.folders), other.path() + u'/');
        // An empty setting, a path with a drive letter and a folder that is gone all lead to
        // backupDir instead of an error.
        QCOMPARE(DS::startFolder(QString(), pf.folders), pf.folders.backupDir);
        QCOMPARE(DS::startFolder(QStringLiteral("D:\\Sicherung\\"), pf.folders), pf.folders.backupDir);
        QCOMPARE(DS::startFolder(other.path() + QStringLiteral("/fehlt"), pf.folders), pf.folders.backupDir);
        // A backup into a missing folder is refused, as backupIntoAMissingFolderFails shows, so
        // the fallback has to exist.
        QVERIFY(QFileInfo(pf.folders.backupDir).isDir());
    }

    void sameFileSystemAsTheData() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        if (onServer()) {
            // The data lie on the server, on no disk of this machine.
            QVERIFY(!DS::onDataFileSystem(pf.folders.programDir, pf.folders));
            return;
        }
        QVERIFY(DS::onDataFileSystem(pf.folders.programDir, pf.folders));
        QVERIFY(DS::onDataFileSystem(pf.folders.backupDir, pf.folders));
        // The one candidate is /dev/shm. The test skips when it is absent, not writable or counted
        // as lying with the data.
        const QString other = otherFileSystemDir();
        if (other.isEmpty() || DS::onDataFileSystem(other, pf.folders))
            QSKIP("no second file system on this machine");
        QVERIFY(!DS::onDataFileSystem(other, pf.folders));
    }

    void backupTwiceADayReplacesTheFirstArchive() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Erst"), 10));
        QTemporaryDir target;
        const QString first = backupOf(pf, target.path());
        QCOMPARE(first, target.path() + QStringLiteral("/2017-03-07-KADERBLATT.max"));
        // This fills the same folder again: the club name is overwritten and five players with the
        // prefix Q join the ten with P, which makes the 15 expected below.
        QVERIFY(fillClub(pf, QStringLiteral("SV Zweit"), 5, QStringLiteral("Q")));
        // The name depends on the day alone, so the second backup meets the first archive and has
        // to take its place, leaving a single file.
        QCOMPARE(backupOf(pf, target.path()), first);
        QCOMPARE(QDir(target.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("2017-03-07-KADERBLATT.max")});

        // The archive holds the second state.
        QCOMPARE(clubInArchive(first), qMakePair(QStringLiteral("SV Zweit"), 15));
        // With the folder's own file the archive holds that file byte for byte; a server has no
        // such file to compare with.
        if (!onServer()) {
            const QString out = pf.folders.tempDir + QStringLiteral("check.mad");
            QDir().mkpath(pf.folders.tempDir);
            QVERIFY(kb::Cabinet::extract(first, DS::databaseEntry, out).ok());
            QCOMPARE(fileBytes(out), fileBytes(pf.folders.mainDatabase()));
        }
    }

    void backupFolderIsRemembered() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV"), 1));
        QTemporaryDir target;
        // Called while the database is closed, as fillClub left it; the value must then be found
        // in the table and, after opening, in the session's club data, both times with the closing
        // slash.
        QVERIFY(DS::storeBackupFolder(pf.folders, target.path()).ok());
        QVERIFY(pf.open());
        QCOMPARE(scalar(QStringLiteral("SELECT Datensicherung FROM Lizenz")).toString(),
                 target.path() + u'/');
        QCOMPARE(pf.session.club().backupFolder, target.path() + u'/');
    }

    void backupIntoAMissingFolderFails() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV"), 1));
        // The target folder must exist beforehand; for a missing one the backup reports an error
        // that says so.
        const auto r = DS::backup(pf.folders, pf.folders.programDir + QStringLiteral("fehlt"), kDay);
        QVERIFY(!r.ok());
        QVERIFY2(r.error().contains(QStringLiteral("nicht vorhanden")), qPrintable(r.error()));
    }

    void restoreBringsBackTheDataAndTheProgramStartsOnIt() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Gesichert"), 12));
        QTemporaryDir target;
        const QString archive = backupOf(pf, target.path());
        // Changes the data after the backup: 12 + 30 = 42 players. The restore has to go back to
        // 12, while the safety copy has to hold the 42.
        QVERIFY(fillClub(pf, QStringLiteral("SV Später"), 30, QStringLiteral("Z")));
        const QByteArray replaced = fileBytes(pf.folders.mainDatabase());
        // Of these three files in the backup folder, the restore clears away KADERBLATT.mad and
        // kb.cab but leaves the dated start copy, as the listing at the end checks.
        QVERIFY(writeBytes(pf.folders.backupDir + QStringLiteral("KADERBLATT.mad"), "alt"));
        QVERIFY(writeBytes(pf.folders.backupDir + QStringLiteral("kb.cab"), "alt"));
        QVERIFY(writeBytes(pf.folders.backupDir + QStringLiteral("2017-03-01-Kaderblatt.mad"), "Startkopie"));

        QList<int> percents;
        QVERIFY(
            DS::restore(pf.folders, archive, [&](qint64 d, qint64 t) { percents << int(d * 100 / t); }).ok());
        QVERIFY(!percents.isEmpty());
        QCOMPARE(percents.last(), 100);

        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Gesichert"), 12));
        if (onServer()) {
            // The server's replaced data are kept as a SQLite file; no database file appears.
            QCOMPARE(clubInFile(pf.folders.dataDir + DS::safetyCopyName),
                     qMakePair(QStringLiteral("SV Später"), 42));
            // QDir compares name filters without regard to letter case by default, so a database
            // file in any spelling would show up here.
            QCOMPARE(QDir(pf.folders.dataDir).entryList({QStringLiteral("*.mad")}, QDir::Files),
                     QStringList());
        } else {
            // The replaced file is kept, found without regard to letter case; the database keeps its name.
            QCOMPARE(fileBytes(kb::resolveFile(pf.folders.dataDir, QStringLiteral("kaderblatt.bak"))),
                     replaced);
            QVERIFY(QFile::exists(pf.folders.dataDir + QStringLiteral("Kaderblatt.mad")));
            // The filter ignores letter case, so a second file spelled KADERBLATT.mad, like the
            // entry in the archive, would appear beside the first and fail the comparison.
            QCOMPARE(QDir(pf.folders.dataDir).entryList({QStringLiteral("*.mad")}, QDir::Files),
                     QStringList{QStringLiteral("Kaderblatt.mad")});
        }
        QCOMPARE(QDir(pf.folders.backupDir).entryList(QDir::Files),
                 QStringList{QStringLiteral("2017-03-01-Kaderblatt.mad")});
        // Nothing of the temporary extraction stays behind.
        QCOMPARE(foldersBesideTemp(pf.folders), QStringList());
    }

    // Every table and value comes back as it was, and new rows get keys above the restored ones.
    void everyValueSurvivesBackupAndRestore() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Alles"), 30));
        QVERIFY(pf.open());
        fillVaried();
        kb::Database::close();
        QVERIFY(pf.open()); // the start-up repairs have run on what is compared
        const QMap<QString, QStringList> before = allRows();
        // The 30 players of fillClub and the one of fillVaried make 31, so the row inserted after
        // the restore must get 32.
        const int lastPlayer = scalar(QStringLiteral("SELECT max(LfdNr) FROM Spieler")).toInt();
        kb::Database::close();
        QTemporaryDir target;
        const QString archive = backupOf(pf, target.path());
        QVERIFY(pf.open());
        // Three kinds of change to undo: missing rows, an emptied table, and NULL where an empty
        // text stood. Deleting the highest numbers also shows that new keys continue after the
        // restored rows and not after the rows that were left.
        exec(QStringLiteral("DELETE FROM Spieler WHERE LfdNr > 5"));
        exec(QStringLiteral("DELETE FROM Tabellen"));
        exec(QStringLiteral("UPDATE Adressen SET AdrVorname = NULL"));
        kb::Database::close();

        QVERIFY(DS::restore(pf.folders, archive).ok());
        QVERIFY(pf.open());
        compareRows(allRows(), before);
        // A mismatch inside compareRows ends only that helper. Without this check the test would
        // go on inserting into data already known to be wrong.
        if (QTest::currentTestFailed())
            return;
        exec(QStringLiteral("INSERT INTO Spieler (Name) VALUES ('Neu')"));
        // A key counter that was not moved along with the restored rows would give a number
        // already in use, or one that leaves a gap.
        QCOMPARE(scalar(QStringLiteral("SELECT LfdNr FROM Spieler WHERE Name = 'Neu'")).toInt(),
                 lastPlayer + 1);
        kb::Database::close();
    }

    // An archive written with the folder's file restores onto a server, and one written from a
    // server into a folder's file, with equal data.
    void archiveOfEitherKindRestoresInTheOther() {
        if (!onServer())
            QSKIP("needs a server beside the folder's file");
        // The rows and the archive are declared outside the block because they are made while the
        // server is switched off and compared after it is back.
        QTemporaryDir target;
        ProgramFolder local;
        QMap<QString, QStringList> fileRows;
        QString fileArchive;
        {
            // Its constructor removes the server's environment variable, so the folder opened in
            // this block uses its own file. The end of the block sets the variable again, before
            // the next folder is opened.
            WithoutServer off;
            QVERIFY(fillClub(local, QStringLiteral("SV Datei"), 7));
            QVERIFY(local.open());
            fillVaried();
            QVERIFY(local.open()); // the start-up repairs have run on what is compared
            fileRows = allRows();
            kb::Database::close();
            fileArchive = backupOf(local, target.path());
        }
        ProgramFolder server;
        // The server starts with other data, so a restore that did nothing could not pass the
        // comparison.
        QVERIFY(fillClub(server, QStringLiteral("SV Server"), 3));
        QVERIFY(DS::restore(server.folders, fileArchive).ok());
        QVERIFY(server.open());
        compareRows(allRows(), fileRows);
        if (QTest::currentTestFailed())
            return;
        // Changes the restored data on the server, so that the way back carries a state which
        // exists only there and not in the first archive.
        exec(QStringLiteral("UPDATE Lizenz SET Verein = 'SV Server danach'"));
        const QMap<QString, QStringList> serverRows = allRows();
        kb::Database::close();
        QTemporaryDir target2;
        const QString serverArchive = backupOf(server, target2.path());
        {
            // Declared before the folder, so it is destroyed after it: the folder is still cleaned
            // up with the server switched off.
            WithoutServer off;
            ProgramFolder other;
            QVERIFY(fillClub(other, QStringLiteral("SV Anders"), 2));
            QVERIFY(DS::restore(other.folders, serverArchive).ok());
            QVERIFY(other.open());
            compareRows(allRows(), serverRows);
            kb::Database::close();
        }
    }

    // A SQLite file keeps text in a number column; a server's column takes numbers only, so such an
    // archive is refused there before anything changes.
    void textInANumberColumn() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Bleibt"), 4));
        QTemporaryDir work;
        const QString inner = work.filePath(QStringLiteral("inner"));
        // Gives a SQLite file in both kinds of run, so the same change can be made to it before it
        // is packed.
        QVERIFY(dataFile(pf, inner));
        // SQLite's column types are flexible, so it stores the text 'ja' in a number column
        // without an error.
        QVERIFY(alter(inner, {QStringLiteral("UPDATE Spieler SET Aktiv = 'ja' WHERE LfdNr = 2")}));
        const QString archive = work.filePath(QStringLiteral("2017-03-07-KADERBLATT.max"));
        QVERIFY(kb::Cabinet::write(archive, inner, DS::databaseEntry).ok());
        if (!onServer()) {
            QVERIFY(DS::restore(pf.folders, archive).ok());
            QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Bleibt"), 4));
            return;
        }
        // Adds two players to the four and renames the club, so the server's state differs from
        // the archive's: 6 under SV Server against 4 under SV Bleibt. Finding the 6 afterwards
        // proves that the refused restore changed nothing.
        QVERIFY(fillClub(pf, QStringLiteral("SV Server"), 2, QStringLiteral("S")));
        const kb::Status s = DS::restore(pf.folders, archive);
        QVERIFY(!s.ok());
        // The message names the table, the column and the value, which is what a user needs to
        // find the faulty row.
        QVERIFY2(
            s.error().contains(QStringLiteral("In der Tabelle Spieler, Spalte Aktiv, steht der Wert „ja“")),
            qPrintable(s.error()));
        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Server"), 6));
    }

    void restoreReplacesAnEarlierSafetyCopy() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV A"), 1));
        QTemporaryDir target;
        const QString archive = backupOf(pf, target.path());
        // The older copy is spelled differently. On a file system that tells letter case apart it
        // would survive beside the new one, so the restore has to find it in any spelling and end
        // with one file.
        QVERIFY(writeBytes(pf.folders.dataDir + QStringLiteral("Kaderblatt.BAK"), "ganz alt"));
        QVERIFY(DS::restore(pf.folders, archive).ok());
        QCOMPARE(QDir(pf.folders.dataDir).entryList({QStringLiteral("*.bak")}, QDir::Files),
                 QStringList{QStringLiteral("KADERBLATT.bak")});
    }

    // A restore killed between its steps (the old way: the database renamed away, the extracted file
    // not yet in place): the next start puts the data back instead of starting on an empty file.
    void interruptedRestoreIsPutBack_data() {
        QTest::addColumn<bool>("withSafetyCopy");
        QTest::addColumn<bool>("extractedUsable");
        QTest::addColumn<QString>("club"); // expected afterwards; empty: refused
        // The safety copy has precedence wherever there is one, even if the extracted file is
        // usable, since it holds the user's last own data. The extracted file is taken only when
        // no safety copy exists, and with neither usable the recovery is refused.
        QTest::newRow("killed between the renames") << true << true << "SV Vorher";
        QTest::newRow("killed before the extraction ended") << true << false << "SV Vorher";
        QTest::newRow("first restore, extracted file checked") << false << true << "SV Archiv";
        QTest::newRow("first restore, extracted file broken") << false << false << "";
    }
    void interruptedRestoreIsPutBack() {
        QFETCH(bool, withSafetyCopy);
        QFETCH(bool, extractedUsable);
        QFETCH(QString, club);
        if (onServer()) {
            // A restore onto a server is one transaction: what a restore of the folder's file left
            // behind never stops a start or a command there, and nothing is copied back.
            ProgramFolder pf;
            QVERIFY(fillClub(pf, QStringLiteral("SV Server"), 2));
            QVERIFY(writeBytes(pf.folders.dataDir + QStringLiteral("Wiederherstellung-aB3xYz/KADERBLATT.mad"),
                               "halb"));
            if (withSafetyCopy)
                QVERIFY(writeBytes(pf.folders.dataDir + DS::safetyCopyName, "alt"));
            QVERIFY(DS::interruptedRestoreText(pf.folders).isEmpty());
            // An empty value means that there was nothing to put back; a text tells what was
            // recovered.
            QCOMPARE(DS::recoverInterruptedRestore(pf.folders).value(), QString());
            QVERIFY(!QFile::exists(pf.folders.mainDatabase()));
            QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Server"), 2));
            return;
        }
        ProgramFolder archived;
        QVERIFY(fillClub(archived, QStringLiteral("SV Archiv"), 3));
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Vorher"), 5));
        // The part after the hyphen varies, and leftoverRestoreFoldersGoOnceTheDatabaseIsThere
        // uses another one, so such folders have to be found by their prefix.
        const QString extractDir = pf.folders.dataDir + QStringLiteral("Wiederherstellung-aB3xYz/");
        // The broken variant keeps the first 3000 bytes, which include the intact 100-byte SQLite
        // header. Checking the header alone would accept it, so the rest of the file has to be
        // looked at too.
        if (extractedUsable)
            QVERIFY(writeBytes(extractDir + QStringLiteral("KADERBLATT.mad"),
                               fileBytes(archived.folders.mainDatabase())));
        else
            QVERIFY(writeBytes(extractDir + QStringLiteral("KADERBLATT.mad"),
                               fileBytes(archived.folders.mainDatabase()).left(3000)));
        const QString safety = pf.folders.dataDir + DS::safetyCopyName;
        // Both ways leave the folder without its database, which is the state of a restore that
        // was killed halfway; they differ in whether the user's own data still exist as a safety
        // copy.
        if (withSafetyCopy)
            QVERIFY(QFile::rename(pf.folders.mainDatabase(), safety));
        else
            QVERIFY(QFile::remove(pf.folders.mainDatabase()));
        const QByteArray safetyBytes = fileBytes(safety);
        // The text is not empty as long as the database is missing and a restore's leftovers are
        // there, so a caller can tell before anything is changed.
        QVERIFY(!DS::interruptedRestoreText(pf.folders).isEmpty());

        const kb::Result<QString> r = DS::recoverInterruptedRestore(pf.folders);
        if (club.isEmpty()) {
            QVERIFY(!r.ok());
            QVERIFY2(r.error().contains(QStringLiteral("keine verwendbaren Daten")), qPrintable(r.error()));
            QVERIFY(!QFile::exists(pf.folders.mainDatabase())); // no empty database either
            return;
        }
        QVERIFY2(r.ok(), qPrintable(r.error()));
        // The recovery did something, so it returns a text, unlike the empty value for nothing to
        // do.
        QVERIFY(!r.value().isEmpty());
        QCOMPARE(openedClub(pf).first, club);
        QCOMPARE(fileBytes(safety), safetyBytes); // the safety copy stays as it was
        // The extraction folder has served its purpose and must be gone, or a later start would
        // find leftovers again.
        QCOMPARE(QDir(pf.folders.dataDir).entryList({QStringLiteral("Wiederherstellung-*")}, QDir::Dirs),
                 QStringList());
        QVERIFY(DS::interruptedRestoreText(pf.folders).isEmpty());
        // Once the database is back, nothing more happens at the next start.
        QCOMPARE(DS::recoverInterruptedRestore(pf.folders).value(), QString());
    }

    void leftoverRestoreFoldersGoOnceTheDatabaseIsThere() {
        if (onServer())
            QSKIP("the leftovers belong to the folder's own file, which holds no data with a server");
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Da"), 2));
        // The database is in place, so this folder is mere litter: it is removed without any
        // message, and its content, here one useless byte, must not touch the database.
        QVERIFY(
            writeBytes(pf.folders.dataDir + QStringLiteral("Wiederherstellung-Q1w2E3/KADERBLATT.mad"), "x"));
        const QByteArray before = fileBytes(pf.folders.mainDatabase());
        QVERIFY(DS::interruptedRestoreText(pf.folders).isEmpty());
        QCOMPARE(DS::recoverInterruptedRestore(pf.folders).value(), QString());
        QCOMPARE(foldersBesideTemp(pf.folders), QStringList());
        QCOMPARE(fileBytes(pf.folders.mainDatabase()), before);
    }

    // A restore into a folder whose database is missing leaves the safety copy alone.
    void restoreWithoutADatabaseKeepsTheSafetyCopy() {
        if (onServer())
            QSKIP("with a server, no file of the folder holds the data");
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Alt"), 2));
        QTemporaryDir target;
        const QString archive = backupOf(pf, target.path());
        const QString safety = pf.folders.dataDir + DS::safetyCopyName;
        // Puts the only copy of the data under the safety copy's name. A restore normally moves
        // the replaced database there, as restoreReplacesAnEarlierSafetyCopy shows; here there is
        // none to move, and overwriting the copy would lose the last data from before the restore.
        QVERIFY(QFile::rename(pf.folders.mainDatabase(), safety));
        const QByteArray safetyBytes = fileBytes(safety);
        QVERIFY(DS::restore(pf.folders, archive).ok());
        QCOMPARE(fileBytes(safety), safetyBytes);
        QCOMPARE(openedClub(pf).first, QStringLiteral("SV Alt"));
    }

    void archiveDates_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("date");
        // A valid date at the start of the name wins over the file's time. Without one, or with a
        // date that the calendar does not have, such as 31 February, the modification date set in
        // the test counts.
        QTest::newRow("named by the backup") << "2017-03-07-KADERBLATT.max" << QDate(2017, 3, 7);
        QTest::newRow("renamed by the user") << "vereinsdaten.max" << QDate(2016, 5, 4);
        QTest::newRow("impossible date in the name") << "2017-02-31-KADERBLATT.max" << QDate(2016, 5, 4);
    }
    void archiveDates() {
        QFETCH(QString, name);
        QFETCH(QDate, date);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(writeBytes(path, "x"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Qt changes file times only on an open file. Noon keeps the day the same if the time is
        // shifted by an hour on its way through the file system.
        QVERIFY(f.setFileTime(QDateTime(QDate(2016, 5, 4), QTime(12, 0)), QFileDevice::FileModificationTime));
        QCOMPARE(DS::archiveDate(path), date);
    }

    void gcabToolArchiveOfADatabaseRestores() {
        if (QStandardPaths::findExecutable(QStringLiteral("gcab")).isEmpty())
            QSKIP("gcab is not installed");
        ProgramFolder source;
        QVERIFY(fillClub(source, QStringLiteral("SV Fremdwerkzeug"), 7));
        QTemporaryDir work;
        // The file gets the entry's exact name because gcab stores the names it finds on disk.
        QVERIFY(dataFile(source, work.filePath(QStringLiteral("KADERBLATT.mad"))));
        const QString archive = work.filePath(QStringLiteral("2016-12-24-KADERBLATT.max"));
        QProcess gcab;
        gcab.setWorkingDirectory(work.path());
        gcab.start(QStringLiteral("gcab"),
                   {QStringLiteral("-c"), QStringLiteral("-z"), archive, QStringLiteral("KADERBLATT.mad")});
        QVERIFY(gcab.waitForFinished());
        QCOMPARE(gcab.exitCode(), 0);

        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Hier"), 3));
        QVERIFY(DS::restore(pf.folders, archive).ok());
        // Seven players of the source and not the three that this folder had: the restore accepts
        // a cabinet packed by a foreign tool.
        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Fremdwerkzeug"), 7));
    }

    void badArchivesKeepTheCurrentData_data() {
        // The column kind selects how the test builds its archive, and expected is a part of the
        // error message. The messages differ by cause, so a row cannot pass because the restore
        // failed for some other reason.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("damaged archive") << "damaged" << QStringLiteral("kann nicht gelesen");
        QTest::newRow("text file as database") << "text" << QStringLiteral("keine lesbare Datenbank");
        QTest::newRow("database of another program") << "foreign" << QStringLiteral("Lizenz fehlt");
        QTest::newRow("no database entry") << "noentry" << QStringLiteral("KADERBLATT.mad");
        QTest::newRow("not a .max file") << "extension" << QStringLiteral("keine Sicherungsdatei");
        QTest::newRow("missing file") << "missing" << QStringLiteral("nicht gefunden");
        // Only the program's own tables and indexes are restored: a trigger or view runs on every start.
        QTest::newRow("trigger deleting players")
            << "trigger"
            << QStringLiteral("nicht von KADERBLATT stammen, und wird deshalb nicht "
                              "wiederhergestellt:\nTrigger \"weg\"");
        QTest::newRow("view") << "view" << QStringLiteral("Sicht \"alle\"");
        QTest::newRow("unknown table") << "table" << QStringLiteral("Tabelle \"Fremd\"");
        // An index on an expression makes the first start after the restore many times slower.
        QTest::newRow("index on an expression") << "exprindex" << QStringLiteral("Index \"Langsam\"");
        QTest::newRow("own index name on an expression")
            << "ownexprindex" << QStringLiteral("Index \"Spieler_IdxNameVorname\"");
        QTest::newRow("index on part of a table")
            << "partialindex" << QStringLiteral("Index \"Spieler_IdxVerein\"");
        QTest::newRow("same entry twice")
            << "duplicate" << QStringLiteral("enthält die Datei KADERBLATT.mad mehrmals");
        QTest::newRow("truncated archive")
            << "truncated"
            << QStringLiteral("kann nicht gelesen werden:\nDie Sicherungsdatei ist unvollständig");
        QTest::newRow("no cabinet at all") << "nocab"
                                           << QStringLiteral("kann nicht gelesen werden:\nDie Datei ist kein "
                                                             "Cabinet-Archiv");
        QTest::newRow("two entries differing in letter case")
            << "casetwins" << QStringLiteral("nur in der Groß- und Kleinschreibung");
        // The message rounds up: 536870913 bytes are one byte more than 512 MB and read as 513 MB,
        // since "512 MB is larger than 512 MB" would make no sense to the user.
        QTest::newRow("entry just over the size limit") << "oversized"
                                                        << QStringLiteral("mit 513 MB größer als "
                                                                          "die zulässigen 512 MB");
    }
    void badArchivesKeepTheCurrentData() {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Bleibt"), 4));
        // Only a successful restore may replace the earlier safety copy, so each refused one must
        // leave these bytes alone.
        QVERIFY(writeBytes(pf.folders.dataDir + QStringLiteral("KADERBLATT.bak"), "vorige Sicherheitskopie"));
        const QByteArray before = fileBytes(pf.folders.mainDatabase());
        QTemporaryDir work;
        // This is the very path that DS::backup uses for kDay in this folder. The branches that
        // call it therefore find their archive here and change it in place.
        QString archive = work.filePath(QStringLiteral("2017-03-07-KADERBLATT.max"));
        const QString inner = work.filePath(QStringLiteral("inner"));
        if (kind == u"damaged") {
            QVERIFY(DS::backup(pf.folders, work.path(), kDay).ok());
            QByteArray bytes = fileBytes(archive);
            // Changes the middle third and leaves the start intact: of 3000 bytes, 1000 to 1999.
            // XOR with a value other than zero alters every byte it touches, so no spot stays the
            // same by chance.
            for (int i = bytes.size() / 3; i < bytes.size() * 2 / 3; ++i)
                bytes[i] = char(bytes[i] ^ 0x5a);
            QVERIFY(writeBytes(archive, bytes));
        } else if (kind == u"text") {
            // A sound cabinet around 5500 bytes of plain text: extraction works, and the refusal
            // has to come from the check of the extracted file.
            QVERIFY(writeBytes(inner, QByteArray("kein SQLite").repeated(500)));
            QVERIFY(kb::Cabinet::write(archive, inner, DS::databaseEntry).ok());
        } else if (kind == u"foreign") {
            {
                // The block ends the handle and the query before the connection is removed. The
                // result is a readable SQLite database that lacks the table Lizenz.
                QSqlDatabase db =
                    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fremd"));
                db.setDatabaseName(inner);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(QStringLiteral("CREATE TABLE Rechnungen (Nr INTEGER)")));
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("fremd"));
            QVERIFY(kb::Cabinet::write(archive, inner, DS::databaseEntry).ok());
        } else if (kind == u"trigger" || kind == u"view" || kind == u"table") {
            // Starts from the folder's real data, so the one added object is the only thing that
            // can be refused.
            QVERIFY(dataFile(pf, inner));
            const QString sql =
                kind == u"trigger"
                    ? QStringLiteral(
                          "CREATE TRIGGER weg AFTER UPDATE ON Spieler BEGIN DELETE FROM Spieler; END")
                : kind == u"view" ? QStringLiteral("CREATE VIEW alle AS SELECT * FROM Spieler")
                                  : QStringLiteral("CREATE TABLE Fremd (x TEXT)");
            QVERIFY(alter(inner, {sql}));
            QVERIFY(kb::Cabinet::write(archive, inner, DS::databaseEntry).ok());
        } else if (kind == u"exprindex" || kind == u"ownexprindex" || kind == u"partialindex") {
            // Two of the three kinds drop one of the program's indexes and create it again under
            // its old name with another definition. A check by name alone would let them through,
            // so the definition has to be compared.
            QVERIFY(dataFile(pf, inner));
            const QStringList sql =
                kind == u"exprindex"
                    ? QStringList{QStringLiteral("CREATE INDEX Langsam ON Spieler (lower(Name) || Vorname)")}
                : kind == u"ownexprindex"
                    ? QStringList{QStringLiteral("DROP INDEX Spieler_IdxNameVorname"),
                                  QStringLiteral(
                                      "CREATE INDEX Spieler_IdxNameVorname ON Spieler (lower(Name))")}
                    : QStringList{
                          QStringLiteral("DROP INDEX Spieler_IdxVerein"),
                          QStringLiteral("CREATE INDEX Spieler_IdxVerein ON Spieler (Verein COLLATE NOCASE) "
                                         "WHERE Aktiv = 1")};
            QVERIFY(alter(inner, sql));
            QVERIFY(kb::Cabinet::write(archive, inner, DS::databaseEntry).ok());
        } else if (kind == u"duplicate") {
            // Two entries of one name: made with two names of equal length, the second renamed in
            // the archive's directory.
            if (QStandardPaths::findExecutable(QStringLiteral("gcab")).isEmpty())
                QSKIP("gcab is not installed");
            QVERIFY(dataFile(pf, work.filePath(QStringLiteral("KADERBLATT.mad"))));
            QVERIFY(writeBytes(work.filePath(QStringLiteral("KADERBLATT.maz")), "kein SQLite"));
            QVERIFY(gcabArchive(work.path(), archive,
                                {QStringLiteral("KADERBLATT.mad"), QStringLiteral("KADERBLATT.maz")}));
            QByteArray bytes = fileBytes(archive);
            // Makes sure the name is in the file as plain text. If it were not, the replacement
            // would do nothing and the archive would not contain the same name twice.
            QVERIFY(bytes.contains("KADERBLATT.maz"));
            // Both names have 14 characters, so the offsets stored in the archive stay right.
            bytes.replace("KADERBLATT.maz", "KADERBLATT.mad");
            QVERIFY(writeBytes(archive, bytes));
        } else if (kind == u"truncated") {
            QVERIFY(DS::backup(pf.folders, work.path(), kDay).ok());
            // The header, the folder record and the single file record take 36 + 8 + 16 + 15 = 75
            // bytes, so 200 bytes still hold the whole directory. The error must come from the
            // data that are cut off.
            QVERIFY(writeBytes(archive, fileBytes(archive).left(200)));
        } else if (kind == u"nocab") {
            // Begins with the signature of a ZIP file, as if an archive of another kind had been
            // renamed to .max.
            QVERIFY(writeBytes(archive, QByteArray("PK\x03\x04 kein Cabinet").repeated(50)));
        } else if (kind == u"casetwins") {
            if (QStandardPaths::findExecutable(QStringLiteral("gcab")).isEmpty())
                QSKIP("gcab is not installed");
            QVERIFY(dataFile(pf, work.filePath(QStringLiteral("KADERBLATT.mad"))));
            // The two names fit side by side only on a file system that tells upper and lower case
            // apart.
            QVERIFY(writeBytes(work.filePath(QStringLiteral("kaderblatt.MAD")), "kein SQLite"));
            QVERIFY(gcabArchive(work.path(), archive,
                                {QStringLiteral("KADERBLATT.mad"), QStringLiteral("kaderblatt.MAD")}));
        } else if (kind == u"oversized") {
            // An archive whose entry claims one byte more than the limit (its size field follows the
            // 36-byte header and the 8-byte folder entry).
            QVERIFY(DS::backup(pf.folders, work.path(), kDay).ok());
            QByteArray bytes = fileBytes(archive);
            const quint32 size = quint32(kb::Cabinet::maxEntryBytes + 1);
            // Writes the size with its lowest byte first, as the cabinet format stores numbers:
            // 536870913 is 0x20000001 and becomes 01 00 00 20 at offsets 44 to 47.
            for (int i = 0; i < 4; ++i)
                bytes[44 + i] = char((size >> (8 * i)) & 0xff);
            QVERIFY(writeBytes(archive, bytes));
            // Confirms through the reader that the right field was changed, before the restore is
            // tested on it.
            QCOMPARE(kb::Cabinet::list(archive).value().value(0).size, kb::Cabinet::maxEntryBytes + 1);
        } else if (kind == u"noentry") {
            QVERIFY(writeBytes(inner, "Notiz"));
            QVERIFY(kb::Cabinet::write(archive, inner, QStringLiteral("notiz.txt")).ok());
        } else if (kind == u"extension") {
            QVERIFY(DS::backup(pf.folders, work.path(), kDay).ok());
            // The content is a valid backup, so the extension alone is the ground for refusal.
            const QString renamed = work.filePath(QStringLiteral("sicherung.cab"));
            QVERIFY(QFile::rename(archive, renamed));
            archive = renamed;
        } else {
            archive = work.filePath(QStringLiteral("fehlt.max"));
        }

        // The checks from here on are the same for all kinds: an error with the expected text, the
        // database and the earlier safety copy byte for byte as before, no extraction folder left,
        // and a program that still opens on its old data.
        const kb::Status s = DS::restore(pf.folders, archive);
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(expected), qPrintable(s.error()));
        QCOMPARE(fileBytes(pf.folders.mainDatabase()), before);
        QCOMPARE(fileBytes(pf.folders.dataDir + QStringLiteral("KADERBLATT.bak")),
                 QByteArray("vorige Sicherheitskopie"));
        QCOMPARE(foldersBesideTemp(pf.folders), QStringList());
        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Bleibt"), 4));
    }

    void workingCopyReplacesTheOlderOne() {
        if (onServer())
            QSKIP("no working copy of a server's data: no file of the folder holds them");
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV"), 3));
        // The older copy has another spelling. The listing below ignores letter case and expects
        // one name, so the old file has to go and not just be joined by the new one.
        QVERIFY(writeBytes(pf.folders.tempDbDir + QStringLiteral("Kaderblatt.MAD"), "alt"));
        QVERIFY(DS::makeWorkingCopy(pf.folders).ok());
        QCOMPARE(QDir(pf.folders.tempDbDir).entryList({QStringLiteral("k*")}, QDir::Files),
                 QStringList{QStringLiteral("KADERBLATT.mad")});
        QCOMPARE(fileBytes(pf.folders.tempDbDir + QStringLiteral("KADERBLATT.mad")),
                 fileBytes(pf.folders.mainDatabase()));
    }

    void compactionShrinksTheFileAfterDeletions() {
        ProgramFolder pf;
        if (onServer()) {
            // The server keeps its database in shape itself; its data stay as they are.
            QVERIFY(fillClub(pf, QStringLiteral("SV Server"), 3));
            const kb::Status compacted = DS::compact(pf.folders);
            QVERIFY(!compacted.ok());
            QVERIFY2(compacted.error().contains(QStringLiteral("nur der Server selbst")),
                     qPrintable(compacted.error()));
            const auto repaired = DS::repair(pf.folders);
            QVERIFY(!repaired.ok());
            // Compaction and repair are refused with the same text, so the user gets one
            // explanation for both.
            QCOMPARE(repaired.error(), compacted.error());
            // No file of the folder holds the data, so the size is 0 and not an error.
            QCOMPARE(DS::databaseSize(pf.folders), 0);
            QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Server"), 3));
            return;
        }
        QVERIFY(fillClub(pf, QStringLiteral("SV Groß"), 5000));
        QVERIFY(pf.open());
        // Keeps 100 of 5000 players. Unless auto-vacuum is on, SQLite keeps the freed pages in the
        // file, so the deletion by itself does not make it smaller.
        exec(QStringLiteral("DELETE FROM Spieler WHERE LfdNr > 100"));
        kb::Database::close();
        const qint64 before = DS::databaseSize(pf.folders);
        QVERIFY(DS::compact(pf.folders).ok());
        const qint64 after = DS::databaseSize(pf.folders);
        qInfo("compaction: %lld -> %lld bytes", before, after);
        // Two percent of the players are left, so half the size is a wide margin that allows for
        // the other tables and the empty structures.
        QVERIFY(after < before / 2);
        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Groß"), 100));
    }

    void repairOfAnIntactFileCompactsIt() {
        if (onServer())
            QSKIP("repair works on the folder's file; with a server it is refused (see the compaction)");
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Heil"), 2000));
        QVERIFY(pf.open());
        exec(QStringLiteral("DELETE FROM Spieler WHERE LfdNr > 10"));
        kb::Database::close();
        // Measured after closing, when the deletion is in the file, so the difference comes from
        // the repair alone.
        const qint64 before = DS::databaseSize(pf.folders);
        const auto r = DS::repair(pf.folders);
        QVERIFY(r.ok());
        // An intact file is reported as such and merely made smaller; a copy of a damaged file is
        // kept only when there was damage.
        QVERIFY(!r->wasDamaged);
        QVERIFY(DS::databaseSize(pf.folders) < before);
        QVERIFY(!QFile::exists(pf.folders.dataDir + DS::damagedCopyName));
        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Heil"), 10));
    }

    void repairRebuildsADamagedFileFromWhatIsReadable() {
        if (onServer())
            QSKIP("repair works on the folder's file; with a server it is refused (see the compaction)");
        ProgramFolder pf;
        const int players = 3000;
        QVERIFY(fillClub(pf, QStringLiteral("SV Defekt"), players));
        const QString file = pf.folders.mainDatabase();
        // Used when the page size cannot be read; 4096 is SQLite's usual default.
        int pageSize = 4096;
        const qint64 page = playerLeafPage(file, &pageSize);
        // Page 1 holds the file header and the schema. Overwriting it would make the whole file
        // unreadable, which is the case that the next test covers.
        QVERIFY(page > 1);
        QByteArray bytes = fileBytes(file);
        // Page n starts at (n - 1) * pageSize: page 150 of 4096 bytes covers 610304 to 614399. The
        // first byte becomes 0xA5, which is no valid type of a SQLite tree page, so reading the
        // page is bound to fail.
        for (qint64 i = (page - 1) * pageSize; i < page * pageSize; ++i)
            bytes[i] = char(0xA5 ^ (i & 0xff));
        QVERIFY(writeBytes(file, bytes));

        const auto r = DS::repair(pf.folders);
        QVERIFY2(r.ok(), qPrintable(r.error()));
        QVERIFY(r->wasDamaged);
        // The copy must hold the damaged bytes unchanged, so that nothing is lost if someone later
        // wants to get more out of them.
        QCOMPARE(fileBytes(r->damagedCopy), bytes);
        QCOMPARE(r->damagedCopy, pf.folders.dataDir + DS::damagedCopyName);
        const auto [club, count] = openedClub(pf);
        QCOMPARE(club, QStringLiteral("SV Defekt"));
        // One page of players is gone, so some must be missing, yet far more than half have to be
        // saved. The exact number depends on how many rows the page held.
        QVERIFY2(count > players / 2 && count < players, qPrintable(QString::number(count)));
        QVERIFY(pf.open());
        // The rebuilt file has to pass SQLite's own check and not merely open.
        QCOMPARE(scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // The rows after the damaged spot were read from the end of the table.
        QCOMPARE(scalar(QStringLiteral("SELECT max(LfdNr) FROM Spieler")).toInt(), players);
        kb::Database::close();
    }

    void repairLeavesAnUnreadableFileInPlaceAndSaysSo() {
        if (onServer())
            QSKIP("repair works on the folder's file; with a server it is refused (see the compaction)");
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV"), 1));
        // 18000 bytes without a SQLite header: there is no table from which a row could be saved.
        const QByteArray junk = QByteArray("kaputt").repeated(3000);
        QVERIFY(writeBytes(pf.folders.mainDatabase(), junk));
        const auto r = DS::repair(pf.folders);
        QVERIFY(!r.ok());
        // With nothing to save, the message points the user to restoring a backup.
        QVERIFY2(r.error().contains(QStringLiteral("Datensicherung wieder")), qPrintable(r.error()));
        // The file stays as it is. An empty new database in its place would look like a successful
        // repair with all data gone.
        QCOMPARE(fileBytes(pf.folders.mainDatabase()), junk);
    }
};

QTEST_GUILESS_MAIN(TestDatensicherung)
#include "tst_datensicherung.moc"
