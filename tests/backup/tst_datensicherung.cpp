#include "backup/datensicherung.h"
#include "backuptest.h"
#include "core/fileutil.h"
#include "masterdata/clubdata.h"

#include <QSqlDatabase>
#include <QSqlError>

using namespace kbtest;
namespace DS = kb::Datensicherung;

namespace {

const QDate kDay(2017, 3, 7);

// Writes an archive of the folder's database the way the window does.
QString backupOf(ProgramFolder &pf, const QString &folder) {
    const kb::Result<QString> archive = DS::backup(pf.folders, folder, kDay);
    if (!archive.ok())
        qWarning().noquote() << archive.error();
    return archive.ok() ? archive.value() : QString();
}

// A page of the players table's leaf level, found through SQLite's page statistics when
// available, else a page in the middle of the file.
qint64 playerLeafPage(const QString &file, int *pageSize) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
    db.setDatabaseName(file);
    qint64 page = 0;
    if (db.open()) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA page_size")) && q.next())
            *pageSize = q.value(0).toInt();
        if (q.exec(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Spieler' AND pagetype = 'leaf' "
                                  "ORDER BY pageno"))) {
            QList<qint64> pages;
            while (q.next())
                pages << q.value(0).toLongLong();
            if (!pages.isEmpty())
                page = pages[pages.size() / 2];
        }
        if (page == 0 && q.exec(QStringLiteral("PRAGMA page_count")) && q.next())
            page = q.value(0).toLongLong() / 2;
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return page;
}

} // namespace

class TestDatensicherung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void names_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("archive");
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
        QCOMPARE(DS::archiveName(kDay), QStringLiteral("2017-03-07-KADERBLATT.max"));
    }

    void startFolderFallsBackToBackupDir() {
        ProgramFolder pf;
        QTemporaryDir other;
        QCOMPARE(DS::startFolder(other.path(), pf.folders), other.path() + u'/');
        QCOMPARE(DS::startFolder(QString(), pf.folders), pf.folders.backupDir);
        QCOMPARE(DS::startFolder(QStringLiteral("D:\\Sicherung\\"), pf.folders), pf.folders.backupDir);
        QCOMPARE(DS::startFolder(other.path() + QStringLiteral("/fehlt"), pf.folders), pf.folders.backupDir);
        QVERIFY(QFileInfo(pf.folders.backupDir).isDir());
    }

    void sameFileSystemAsTheData() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        QVERIFY(DS::onDataFileSystem(pf.folders.programDir, pf.folders));
        QVERIFY(DS::onDataFileSystem(pf.folders.backupDir, pf.folders));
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
        QVERIFY(fillClub(pf, QStringLiteral("SV Zweit"), 5, QStringLiteral("Q")));
        QCOMPARE(backupOf(pf, target.path()), first);
        QCOMPARE(QDir(target.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("2017-03-07-KADERBLATT.max")});

        // The archive holds the second state.
        const QString out = pf.folders.tempDir + QStringLiteral("check.mad");
        QDir().mkpath(pf.folders.tempDir);
        QVERIFY(kb::Cabinet::extract(first, DS::databaseEntry, out).ok());
        QCOMPARE(fileBytes(out), fileBytes(pf.folders.mainDatabase()));
    }

    void backupFolderIsRemembered() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV"), 1));
        QTemporaryDir target;
        QVERIFY(DS::storeBackupFolder(pf.folders, target.path()).ok());
        QVERIFY(pf.open());
        QCOMPARE(scalar(QStringLiteral("SELECT Datensicherung FROM Lizenz")).toString(),
                 target.path() + u'/');
        QCOMPARE(pf.session.club().backupFolder, target.path() + u'/');
    }

    void backupIntoAMissingFolderFails() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV"), 1));
        const auto r = DS::backup(pf.folders, pf.folders.programDir + QStringLiteral("fehlt"), kDay);
        QVERIFY(!r.ok());
        QVERIFY2(r.error().contains(QStringLiteral("nicht vorhanden")), qPrintable(r.error()));
    }

    void restoreBringsBackTheDataAndTheProgramStartsOnIt() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Gesichert"), 12));
        QTemporaryDir target;
        const QString archive = backupOf(pf, target.path());
        QVERIFY(fillClub(pf, QStringLiteral("SV Später"), 30, QStringLiteral("Z")));
        const QByteArray replaced = fileBytes(pf.folders.mainDatabase());
        QVERIFY(writeBytes(pf.folders.backupDir + QStringLiteral("KADERBLATT.mad"), "alt"));
        QVERIFY(writeBytes(pf.folders.backupDir + QStringLiteral("kb.cab"), "alt"));
        QVERIFY(writeBytes(pf.folders.backupDir + QStringLiteral("2017-03-01-Kaderblatt.mad"), "Startkopie"));

        QList<int> percents;
        QVERIFY(
            DS::restore(pf.folders, archive, [&](qint64 d, qint64 t) { percents << int(d * 100 / t); }).ok());
        QVERIFY(!percents.isEmpty());
        QCOMPARE(percents.last(), 100);

        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Gesichert"), 12));
        // The replaced file is kept, found without regard to letter case; the database keeps its name.
        QCOMPARE(fileBytes(kb::resolveFile(pf.folders.dataDir, QStringLiteral("kaderblatt.bak"))), replaced);
        QVERIFY(QFile::exists(pf.folders.dataDir + QStringLiteral("Kaderblatt.mad")));
        QCOMPARE(QDir(pf.folders.dataDir).entryList({QStringLiteral("*.mad")}, QDir::Files),
                 QStringList{QStringLiteral("Kaderblatt.mad")});
        QCOMPARE(QDir(pf.folders.backupDir).entryList(QDir::Files),
                 QStringList{QStringLiteral("2017-03-01-Kaderblatt.mad")});
        // Nothing of the temporary extraction stays behind.
        QCOMPARE(QDir(pf.folders.dataDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Temp")});
    }

    void restoreReplacesAnEarlierSafetyCopy() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV A"), 1));
        QTemporaryDir target;
        const QString archive = backupOf(pf, target.path());
        QVERIFY(writeBytes(pf.folders.dataDir + QStringLiteral("Kaderblatt.BAK"), "ganz alt"));
        QVERIFY(DS::restore(pf.folders, archive).ok());
        QCOMPARE(QDir(pf.folders.dataDir).entryList({QStringLiteral("*.bak")}, QDir::Files),
                 QStringList{QStringLiteral("KADERBLATT.bak")});
    }

    void gcabToolArchiveOfADatabaseRestores() {
        if (QStandardPaths::findExecutable(QStringLiteral("gcab")).isEmpty())
            QSKIP("gcab is not installed");
        ProgramFolder source;
        QVERIFY(fillClub(source, QStringLiteral("SV Fremdwerkzeug"), 7));
        QTemporaryDir work;
        QVERIFY(QFile::copy(source.folders.mainDatabase(), work.filePath(QStringLiteral("KADERBLATT.mad"))));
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
        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Fremdwerkzeug"), 7));
    }

    void badArchivesKeepTheCurrentData_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("damaged archive") << "damaged" << QStringLiteral("kann nicht gelesen");
        QTest::newRow("text file as database") << "text" << QStringLiteral("keine lesbare Datenbank");
        QTest::newRow("database of another program") << "foreign" << QStringLiteral("Lizenz fehlt");
        QTest::newRow("no database entry") << "noentry" << QStringLiteral("KADERBLATT.mad");
        QTest::newRow("not a .max file") << "extension" << QStringLiteral("keine Sicherungsdatei");
        QTest::newRow("missing file") << "missing" << QStringLiteral("nicht gefunden");
    }
    void badArchivesKeepTheCurrentData() {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Bleibt"), 4));
        QVERIFY(writeBytes(pf.folders.dataDir + QStringLiteral("KADERBLATT.bak"), "vorige Sicherheitskopie"));
        const QByteArray before = fileBytes(pf.folders.mainDatabase());
        QTemporaryDir work;
        QString archive = work.filePath(QStringLiteral("2017-03-07-KADERBLATT.max"));
        const QString inner = work.filePath(QStringLiteral("inner"));
        if (kind == u"damaged") {
            QVERIFY(DS::backup(pf.folders, work.path(), kDay).ok());
            QByteArray bytes = fileBytes(archive);
            for (int i = bytes.size() / 3; i < bytes.size() * 2 / 3; ++i)
                bytes[i] = char(bytes[i] ^ 0x5a);
            QVERIFY(writeBytes(archive, bytes));
        } else if (kind == u"text") {
            QVERIFY(writeBytes(inner, QByteArray("kein SQLite").repeated(500)));
            QVERIFY(kb::Cabinet::write(archive, inner, DS::databaseEntry).ok());
        } else if (kind == u"foreign") {
            {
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
        } else if (kind == u"noentry") {
            QVERIFY(writeBytes(inner, "Notiz"));
            QVERIFY(kb::Cabinet::write(archive, inner, QStringLiteral("notiz.txt")).ok());
        } else if (kind == u"extension") {
            QVERIFY(DS::backup(pf.folders, work.path(), kDay).ok());
            const QString renamed = work.filePath(QStringLiteral("sicherung.cab"));
            QVERIFY(QFile::rename(archive, renamed));
            archive = renamed;
        } else {
            archive = work.filePath(QStringLiteral("fehlt.max"));
        }

        const kb::Status s = DS::restore(pf.folders, archive);
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(expected), qPrintable(s.error()));
        QCOMPARE(fileBytes(pf.folders.mainDatabase()), before);
        QCOMPARE(fileBytes(pf.folders.dataDir + QStringLiteral("KADERBLATT.bak")),
                 QByteArray("vorige Sicherheitskopie"));
        QCOMPARE(QDir(pf.folders.dataDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Temp")});
        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Bleibt"), 4));
    }

    void workingCopyReplacesTheOlderOne() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV"), 3));
        QVERIFY(writeBytes(pf.folders.tempDbDir + QStringLiteral("Kaderblatt.MAD"), "alt"));
        QVERIFY(DS::makeWorkingCopy(pf.folders).ok());
        QCOMPARE(QDir(pf.folders.tempDbDir).entryList({QStringLiteral("k*")}, QDir::Files),
                 QStringList{QStringLiteral("KADERBLATT.mad")});
        QCOMPARE(fileBytes(pf.folders.tempDbDir + QStringLiteral("KADERBLATT.mad")),
                 fileBytes(pf.folders.mainDatabase()));
    }

    void compactionShrinksTheFileAfterDeletions() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Groß"), 5000));
        QVERIFY(pf.open());
        exec(QStringLiteral("DELETE FROM Spieler WHERE LfdNr > 100"));
        kb::Database::close();
        const qint64 before = DS::databaseSize(pf.folders);
        QVERIFY(DS::compact(pf.folders).ok());
        const qint64 after = DS::databaseSize(pf.folders);
        qInfo("compaction: %lld -> %lld bytes", before, after);
        QVERIFY(after < before / 2);
        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Groß"), 100));
    }

    void repairOfAnIntactFileCompactsIt() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV Heil"), 2000));
        QVERIFY(pf.open());
        exec(QStringLiteral("DELETE FROM Spieler WHERE LfdNr > 10"));
        kb::Database::close();
        const qint64 before = DS::databaseSize(pf.folders);
        const auto r = DS::repair(pf.folders);
        QVERIFY(r.ok());
        QVERIFY(!r->wasDamaged);
        QVERIFY(DS::databaseSize(pf.folders) < before);
        QVERIFY(!QFile::exists(pf.folders.dataDir + DS::damagedCopyName));
        QCOMPARE(openedClub(pf), qMakePair(QStringLiteral("SV Heil"), 10));
    }

    void repairRebuildsADamagedFileFromWhatIsReadable() {
        ProgramFolder pf;
        const int players = 3000;
        QVERIFY(fillClub(pf, QStringLiteral("SV Defekt"), players));
        const QString file = pf.folders.mainDatabase();
        int pageSize = 4096;
        const qint64 page = playerLeafPage(file, &pageSize);
        QVERIFY(page > 1);
        QByteArray bytes = fileBytes(file);
        for (qint64 i = (page - 1) * pageSize; i < page * pageSize; ++i)
            bytes[i] = char(0xA5 ^ (i & 0xff));
        QVERIFY(writeBytes(file, bytes));

        const auto r = DS::repair(pf.folders);
        QVERIFY2(r.ok(), qPrintable(r.error()));
        QVERIFY(r->wasDamaged);
        QCOMPARE(fileBytes(r->damagedCopy), bytes);
        QCOMPARE(r->damagedCopy, pf.folders.dataDir + DS::damagedCopyName);
        const auto [club, count] = openedClub(pf);
        QCOMPARE(club, QStringLiteral("SV Defekt"));
        QVERIFY2(count > players / 2 && count < players, qPrintable(QString::number(count)));
        QVERIFY(pf.open());
        QCOMPARE(scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // The rows after the damaged spot were read from the end of the table.
        QCOMPARE(scalar(QStringLiteral("SELECT max(LfdNr) FROM Spieler")).toInt(), players);
        kb::Database::close();
    }

    void repairLeavesAnUnreadableFileInPlaceAndSaysSo() {
        ProgramFolder pf;
        QVERIFY(fillClub(pf, QStringLiteral("SV"), 1));
        const QByteArray junk = QByteArray("kaputt").repeated(3000);
        QVERIFY(writeBytes(pf.folders.mainDatabase(), junk));
        const auto r = DS::repair(pf.folders);
        QVERIFY(!r.ok());
        QVERIFY2(r.error().contains(QStringLiteral("Datensicherung wieder")), qPrintable(r.error()));
        QCOMPARE(fileBytes(pf.folders.mainDatabase()), junk);
    }
};

QTEST_GUILESS_MAIN(TestDatensicherung)
#include "tst_datensicherung.moc"
