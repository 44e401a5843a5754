#include "core/database.h"
#include "core/schema.h"
#include "core/serveraddress.h"
#include "core/sqlrows.h"
#include "core/sqlstatement.h"
#include "masterdata/clubdata.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

using namespace kbtest;

class TestDatabase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newDatabaseHasTablesAndFirstRows() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        QCOMPARE(kb::Schema::tableNames().size(), 14);
        // A server keeps unquoted names in lower case, and its driver looks them up so; statements
        // name them in any case.
        for (const QString &table : kb::Schema::tableNames())
            QVERIFY2(kb::Database::connection().tables().contains(table, Qt::CaseInsensitive),
                     qPrintable(table));
        QCOMPARE(kb::Database::connection().record(QStringLiteral("spieler")).count(), 30);
        QCOMPARE(kb::Database::connection().record(QStringLiteral("lizenz")).count(), 24);
        QCOMPARE(kb::Database::connection().record(QStringLiteral("adressen")).count(), 16);
        QCOMPARE(kb::Database::connection().record(QStringLiteral("spielplan")).count(), 53);
        QCOMPARE(kb::Database::connection().record(QStringLiteral("tabellen")).count(), 33);

        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Lizenz")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral(
                            "SELECT '' || StandardGeschlecht || StandardAktiv || StandardPrivat || "
                            "AuswahlAltersklasse || AuswahlAktiv || AuswahlGeschlecht || Skin FROM Lizenz"))
                     .toString(),
                 QStringLiteral("2010220"));
        QVERIFY(scalar(QStringLiteral("SELECT VereinNr FROM Lizenz")).isNull());
        // The referee row of the creation, and no second one from the repairs.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Schiri")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT SRLfdNr FROM Schiri WHERE SRNummer = '0'")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Platz WHERE PlNummer = '0' AND PlVerein = '0'"))
                     .toInt(),
                 1);
        // Scratch tables of the printouts in the temporary database.
        for (const char *table : {"Temp", "Temp1"})
            QCOMPARE(
                scalar(QStringLiteral("SELECT count(*) FROM %1.%2").arg(kb::Database::scratchSchema(), table))
                    .toInt(),
                0);
        QCOMPARE(QFile::exists(pf.folders.tempDbDir + QStringLiteral("T.mad")), !onServer());
    }

    void secondOpenKeepsDataAndAddsNothing() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        exec(QStringLiteral("UPDATE Lizenz SET Verein = 'SV Musterstadt'"));
        kb::Database::close();
        QVERIFY(pf.open());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Lizenz")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT Verein FROM Lizenz")).toString(),
                 QStringLiteral("SV Musterstadt"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Schiri")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Platz")).toInt(), 1);
    }

    // Statements kept prepared go with their connection: it closes and lets go of the file, and the
    // next connection prepares them anew. The same text twice at once gives two statements.
    void keptStatementsGoWithTheConnection() {
        if (onServer())
            QSKIP("statements on SQLite's own handle");
        ProgramFolder pf;
        QVERIFY(pf.open());
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM Tabellen WHERE PlanID = ?");
        {
            kb::SqlStatement outer(sql, kb::SqlStatement::Lifetime::Kept);
            outer.bind(0, 1);
            QVERIFY(outer.next());
            kb::SqlStatement inner(sql, kb::SqlStatement::Lifetime::Kept);
            QVERIFY(inner.next()); // no value bound: none of a statement given back before
            QCOMPARE(inner.intValue(0), 0);
            QVERIFY(!inner.next());
            QVERIFY(!outer.next());
        }
        const auto fileOpen = [&pf] {
            const QString main = QFileInfo(pf.folders.mainDatabase()).canonicalFilePath();
            const QDir fds(QStringLiteral("/proc/self/fd"));
            for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                if (QFile::symLinkTarget(fds.filePath(fd)) == main)
                    return true;
            return false;
        };
        QVERIFY(fileOpen());
        kb::Database::close();
        QVERIFY(!fileOpen());
        QVERIFY(pf.open());
        exec(QStringLiteral("INSERT INTO Tabellen (PlanID, Verein, Spieltag) VALUES (1, 1, 1)"));
        kb::SqlStatement again(sql, kb::SqlStatement::Lifetime::Kept);
        QVERIFY(again.status().ok());
        again.bind(0, 1);
        QVERIFY(again.next());
        QCOMPARE(again.intValue(0), 1);
    }

    // Columns are found by their names, whatever the letter case and the table prefix of the
    // statement, through Qt's queries and the statements on the SQLite handle alike; a name the
    // query does not select is no position, and a query that failed has none.
    void columnsByName() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        const QString sql = QStringLiteral("SELECT D.SpielNr, D1.Name AS Heim, D.ToreV1 FROM Spielplan D "
                                           "LEFT JOIN StVereine D1 ON D1.StaffNr = D.Verein1");
        QSqlQuery q(kb::Database::connection());
        QVERIFY(kb::Database::run(q, sql));
        const kb::Database::Columns c(q);
        QCOMPARE(c["SpielNr"], 0);
        QCOMPARE(c["heim"], 1);
        QCOMPARE(c["TOREV1"], 2);
        QCOMPARE(c.find("Name"), -1);
        {
            kb::SqlStatement statement(sql);
            const kb::Database::Columns s(statement);
            QCOMPARE(s["Heim"], 1);
            QCOMPARE(s["ToreV1"], 2);
            QCOMPARE(s.find("Verein1"), -1);
        }
        QSqlQuery failed(kb::Database::connection());
        QVERIFY(!kb::Database::run(failed, QStringLiteral("SELECT Fehlt FROM Spielplan")));
        QCOMPARE(kb::Database::Columns(failed)["Fehlt"], -1);
    }

    // Values reach the database as given, also where the server gets them written into the statement:
    // quotes, backslashes, question marks and comment marks in texts, NULL, fractions, and numbers
    // given as text; a "?" inside a quoted text of the statement is no placeholder.
    void valuesArriveUnchanged() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        const QString odd = QStringLiteral("O'Neil \\ \\' \"?\" -- /* ü€ ''");
        QVERIFY(kb::Database::exec(
                    QStringLiteral("INSERT INTO Schiri (SRNummer, SRName, SRVorname) VALUES (?, ?, ?)"),
                    {QStringLiteral("S1"), odd, QString()})
                    .ok());
        QCOMPARE(
            scalar(QStringLiteral("SELECT SRName FROM Schiri WHERE SRNummer = ?"), {QStringLiteral("S1")})
                .toString(),
            odd);
        QVERIFY(
            scalar(QStringLiteral("SELECT SRVorname FROM Schiri WHERE SRNummer = ?"), {QStringLiteral("S1")})
                .isNull());
        QCOMPARE(scalar(QStringLiteral("SELECT SRNummer FROM Schiri WHERE SRName <> 'x?' AND SRNummer = ? "
                                       "-- kein ? hier\n"),
                        {QStringLiteral("S1")})
                     .toString(),
                 QStringLiteral("S1"));
        QVERIFY(
            kb::Database::exec(QStringLiteral("INSERT INTO Tabellen (PlanID, Verein, Spieltag, GTorquotient) "
                                              "VALUES (?, ?, ?, ?)"),
                               {QStringLiteral("7"), 1, qlonglong(1), 0.1})
                .ok());
        QCOMPARE(scalar(QStringLiteral("SELECT GTorquotient FROM Tabellen WHERE PlanID = ?"), {7}).toDouble(),
                 0.1);
        kb::SqlStatement statement(QStringLiteral("SELECT SRName, ? FROM Schiri WHERE SRNummer = ?"));
        statement.bind(0, 2.5);
        statement.bind(1, QStringLiteral("S1"));
        QVERIFY(statement.next());
        QCOMPARE(statement.value(0).toString(), odd);
        QCOMPARE(statement.value(1).toDouble(), 2.5);
        QVERIFY(!statement.next());
        QVERIFY(statement.status().ok());
    }

    // Many rows set by key: every row gets its values, NULL keeps a stored value where asked, and
    // the rows whose key found nothing are told by the position they were added at, also past the
    // first of several statements on a server.
    void rowUpdateWritesEveryRowAndTellsTheMissing() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        const int rows = 1200;
        QVERIFY(kb::Database::transaction([&] {
                    for (int v = 1; v <= rows; ++v)
                        if (kb::Status s = kb::Database::exec(
                                QStringLiteral("INSERT INTO Tabellen (PlanID, Verein, Spieltag, Platz, "
                                               "GTorquotient) VALUES (9, ?, 1, 0, 1.5)"),
                                {v});
                            !s.ok())
                            return s;
                    return kb::Status::success();
                }).ok());
        QList<int> keys;
        QSqlQuery q(kb::Database::connection());
        QVERIFY(kb::Database::run(
            q, QStringLiteral("SELECT LfdNr FROM Tabellen WHERE PlanID = 9 ORDER BY Verein")));
        while (q.next())
            keys << q.value(0).toInt();
        QCOMPARE(keys.size(), rows);
        const int missing = keys.last() + 1000;
        QList<int> unmatched;
        const kb::Status written = kb::Database::transaction([&] {
            kb::SqlRowUpdate update(QStringLiteral("Tabellen"),
                                    {{QStringLiteral("LfdNr"), QStringLiteral("INTEGER")}},
                                    {{QStringLiteral("Platz"), QStringLiteral("INTEGER")},
                                     {QStringLiteral("GTorquotient"), QStringLiteral("FLOAT"), true}},
                                    QStringLiteral("Spieltag = 2"));
            for (int i = 0; i < rows; ++i) {
                // Row 700 has a key that no row holds; every third keeps its quotient.
                const QVariant quotient = i % 3 == 0 ? QVariant() : QVariant(i / 4.0);
                if (kb::Status s = update.add({i + 1, quotient}, {i == 700 ? missing : keys[i]}); !s.ok())
                    return s;
            }
            return update.finish(&unmatched);
        });
        QVERIFY2(written.ok(), qPrintable(written.cause()));
        QCOMPARE(unmatched, QList<int>{700});
        QVERIFY(
            kb::Database::run(q, QStringLiteral("SELECT Verein, Platz, Spieltag, GTorquotient FROM Tabellen "
                                                "WHERE PlanID = 9 ORDER BY Verein")));
        for (int i = 0; i < rows; ++i) {
            QVERIFY(q.next());
            const bool gone = i == 700;
            QCOMPARE(q.value(1).toInt(), gone ? 0 : i + 1);
            QCOMPARE(q.value(2).toInt(), gone ? 1 : 2);
            QCOMPARE(q.value(3).toDouble(), gone || i % 3 == 0 ? 1.5 : i / 4.0);
        }
    }

    void indexesCompareWithoutCase() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        exec(QStringLiteral("INSERT INTO Kreise (Nummer, Name) VALUES ('ab1', 'Nord')"));
        QVERIFY(!kb::Database::exec(QStringLiteral("INSERT INTO Kreise (Nummer, Name) VALUES ('AB1', 'Süd')"))
                     .ok());
    }

    // The look-ups of a plan's rows by number use indexes, also in a file of an older version that
    // lacks an index or has one with the text collation on a number column.
    void planLookupsUseIndexes_data() {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("index");
        QTest::newRow("Tabellen") << QStringLiteral(
                                         "SELECT * FROM Tabellen WHERE PlanID = 3 AND Spieltag = 2")
                                  << QStringLiteral("Tabellen_IdxPlanIdSpieltag");
        QTest::newRow("Spielplan") << QStringLiteral("SELECT * FROM Spielplan WHERE PlanID = 3")
                                   << QStringLiteral("Spielplan_Idx");
        QTest::newRow("StVereine") << QStringLiteral("SELECT * FROM StVereine WHERE PlanID = 3")
                                   << QStringLiteral("StVereine_IdxPlanIdStaffNr");
        QTest::newRow("Termine") << QStringLiteral("SELECT * FROM Termine WHERE PlanID = 3 AND Spieltag = 1")
                                 << QStringLiteral("Termine_IdxPlanIdSpieltag");
        QTest::newRow("Vereine") << QStringLiteral("SELECT * FROM Vereine WHERE VNr = 'ab' COLLATE NOCASE")
                                 << QStringLiteral("Vereine_IdxVNr");
    }
    void planLookupsUseIndexes() {
        if (onServer())
            QSKIP("SQLite's query plans and the indexes of its older files");
        QFETCH(QString, select);
        QFETCH(QString, index);
        ProgramFolder pf;
        QVERIFY(pf.open());
        const auto plan = [&select] {
            QSqlQuery q(kb::Database::connection());
            QString text;
            if (kb::Database::run(q, QStringLiteral("EXPLAIN QUERY PLAN ") + select))
                while (q.next())
                    text += q.value(3).toString() + u'\n';
            return text;
        };
        QVERIFY2(plan().contains(QStringLiteral("USING INDEX ") + index), qPrintable(plan()));
        // An older file: indexes as they were made before.
        exec(QStringLiteral("DROP INDEX Tabellen_IdxPlanIdSpieltag"));
        for (const char *old :
             {"Spielplan_IdxIDNr ON Spielplan (PlanID COLLATE NOCASE)",
              "StVereine_IdxPlanIdStaffNr ON StVereine (PlanID COLLATE NOCASE, StaffNr COLLATE NOCASE)",
              "Termine_IdxPlanIdSpieltag ON Termine (PlanID COLLATE NOCASE, Spieltag COLLATE NOCASE)",
              "Spielplan_IdxPlanIDSpielNr ON Spielplan (PlanID COLLATE NOCASE, SpielNr COLLATE NOCASE)"}) {
            const QString name = QString::fromLatin1(old).section(u' ', 0, 0);
            exec(QStringLiteral("DROP INDEX ") + name);
            exec(QStringLiteral("CREATE INDEX ") + QLatin1String(old));
        }
        QVERIFY(!plan().contains(QStringLiteral("USING INDEX ") + index) || index.startsWith(u"Vereine"));
        kb::Database::close();
        QVERIFY(pf.open());
        QVERIFY2(plan().contains(QStringLiteral("USING INDEX ") + index), qPrintable(plan()));
        // Indexes on text columns keep comparing without regard to case.
        QCOMPARE(scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Spieler_IdxPassnummer'"))
                     .toString(),
                 QStringLiteral("CREATE INDEX Spieler_IdxPassnummer ON Spieler (Passnummer COLLATE NOCASE)"));
    }

    void olderDatabasesGetTheNewColumns() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        // An old database: Lizenz without the style column, no change counters.
        exec(QStringLiteral("ALTER TABLE Spieler DROP COLUMN Version"));
        exec(QStringLiteral("ALTER TABLE Adressen DROP COLUMN Version"));
        exec(QStringLiteral("DROP TABLE Lizenz"));
        exec(QStringLiteral(
            "CREATE TABLE Lizenz (Name TEXT, Vorname TEXT, Strasse TEXT, PLZ TEXT, Ort TEXT, "
            "TelefonP TEXT, TelefonG TEXT, Fax TEXT, Mobil TEXT, EMail TEXT, VereinNr TEXT, "
            "Verein TEXT, StandardGeschlecht INTEGER, StandardAktiv INTEGER, StandardPrivat INTEGER, "
            "AuswahlAltersklasse INTEGER, AuswahlJahrVon TEXT, AuswahlJahrBis TEXT, AuswahlAktiv "
            "INTEGER, AuswahlGeschlecht INTEGER, SkinMainMenu INTEGER, Datensicherung TEXT)"));
        exec(QStringLiteral("INSERT INTO Lizenz (Verein, StandardGeschlecht) VALUES ('TuS Alt', 1)"));
        kb::Database::close();
        QVERIFY(pf.open());
        QVERIFY(kb::Schema::tableHasColumn(QStringLiteral("Lizenz"), QStringLiteral("Skin")));
        for (const char *table : {"Spieler", "Adressen", "Lizenz"})
            QVERIFY2(kb::Schema::tableHasColumn(QLatin1String(table), QStringLiteral("Version")), table);
        QCOMPARE(scalar(QStringLiteral("SELECT Skin FROM Lizenz")).toInt(), 4);
        QCOMPARE(scalar(QStringLiteral("SELECT Verein FROM Lizenz")).toString(), QStringLiteral("TuS Alt"));
        // A missing style value becomes 4 as well; a stored one stays.
        exec(QStringLiteral("UPDATE Lizenz SET Skin = NULL"));
        QVERIFY(kb::Schema::repairsBeforeClubData().ok());
        QCOMPARE(scalar(QStringLiteral("SELECT Skin FROM Lizenz")).toInt(), 4);
        exec(QStringLiteral("UPDATE Lizenz SET Skin = 12"));
        QVERIFY(kb::Schema::repairsBeforeClubData().ok());
        QCOMPARE(scalar(QStringLiteral("SELECT Skin FROM Lizenz")).toInt(), 12);
    }

    // Incomplete players are the user's to complete or delete: a start never removes them.
    void repairsKeepIncompletePlayers_data() {
        QTest::addColumn<QString>("pass");
        QTest::addColumn<QString>("name");
        QTest::newRow("complete") << "P1"
                                  << "Meier";
        QTest::newRow("empty pass") << ""
                                    << "Meier";
        QTest::newRow("no pass") << QString() << "Meier";
        QTest::newRow("empty name") << "P1"
                                    << "";
        QTest::newRow("no name") << "P1" << QString();
        QTest::newRow("neither") << QString() << QString();
    }
    void repairsKeepIncompletePlayers() {
        QFETCH(QString, pass);
        QFETCH(QString, name);
        ProgramFolder pf;
        QVERIFY(pf.open());
        const auto value = [](const QString &s) { return s.isNull() ? QVariant() : QVariant(s); };
        exec(QStringLiteral("INSERT INTO Spieler (Passnummer, Name, Vorname) VALUES (?, ?, 'Jonas')"),
             {value(pass), value(name)});
        QVERIFY(kb::Schema::repairsBeforeClubData().ok());
        kb::Database::close();
        QVERIFY(pf.open());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Spieler WHERE Vorname = 'Jonas'")).toInt(), 1);
    }

    void repairsOfDatesAndDefaults() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        exec(QStringLiteral(
            "INSERT INTO Spieler (Passnummer, Name, GebDat, SpielBerPflicht, SpielBerFreund, "
            "SpBerEnde, SpielBerSenioren, AusstellDatum, VorlageDatum, VertragVon, VertragBis, "
            "Status, Aktiv, Geschlecht) VALUES ('1', 'Alt', '1899-12-31', '1899-12-30', '1800-01-01', "
            "'', '1899-01-01', '1850-06-01', '1899-12-31', '1899-12-31', '1899-12-31', NULL, NULL, NULL)"));
        exec(QStringLiteral(
            "INSERT INTO Spieler (Passnummer, Name, GebDat, VertragBis, Status, Aktiv, Geschlecht) "
            "VALUES ('2', 'Neu', '1900-01-01', '2020-06-30', 'Vertragsspieler', 0, 0)"));
        QVERIFY(kb::Schema::repairsBeforeClubData().ok());
        QCOMPARE(scalar(QStringLiteral(
                            "SELECT count(*) FROM Spieler WHERE Passnummer = '1' AND GebDat IS NULL AND "
                            "SpielBerPflicht IS NULL AND SpielBerFreund IS NULL AND SpBerEnde IS NULL AND "
                            "SpielBerSenioren IS NULL AND AusstellDatum IS NULL AND VorlageDatum IS NULL "
                            "AND VertragVon IS NULL AND VertragBis IS NULL"))
                     .toInt(),
                 1);
        QCOMPARE(
            scalar(QStringLiteral("SELECT Status || Aktiv || Geschlecht FROM Spieler WHERE Passnummer = '1'"))
                .toString(),
            QStringLiteral("Amateur11"));
        QCOMPARE(
            scalar(QStringLiteral("SELECT GebDat || VertragBis || Status || Aktiv || Geschlecht FROM Spieler "
                                  "WHERE Passnummer = '2'"))
                .toString(),
            QStringLiteral("1900-01-012020-06-30Vertragsspieler00"));
    }

    void clubNumberOfPlayers() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        exec(QStringLiteral(
            "INSERT INTO Spieler (Passnummer, Name, Verein) VALUES ('1', 'A', NULL), ('2', 'B', '111')"));
        // Datentest fills only missing numbers; the empty club data give the empty text.
        QVERIFY(kb::Schema::Datentest(QString()).ok());
        QCOMPARE(scalar(QStringLiteral("SELECT Verein FROM Spieler WHERE Passnummer = '1'")).toString(),
                 QString(""));
        QVERIFY(!scalar(QStringLiteral("SELECT Verein FROM Spieler WHERE Passnummer = '1'")).isNull());
        exec(QStringLiteral("UPDATE Spieler SET Verein = NULL WHERE Passnummer = '1'"));
        QVERIFY(kb::Schema::Datentest(QStringLiteral("4711")).ok());
        QCOMPARE(scalar(QStringLiteral("SELECT Verein FROM Spieler WHERE Passnummer = '1'")).toString(),
                 QStringLiteral("4711"));
        QCOMPARE(scalar(QStringLiteral("SELECT Verein FROM Spieler WHERE Passnummer = '2'")).toString(),
                 QStringLiteral("111"));
        // After a change of the club number and the next start every player carries the new number.
        exec(QStringLiteral("UPDATE Lizenz SET VereinNr = '0815'"));
        kb::Database::close();
        QVERIFY(pf.open());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Spieler WHERE Verein = '0815'")).toInt(), 2);
        QCOMPARE(pf.session.club().club.number, QStringLiteral("0815"));
    }

    // At start only players with another club number are written: a register that holds the
    // number is not rewritten at every start.
    void clubNumberWritesOnlyDifferingPlayers() {
        if (onServer())
            QSKIP("the trigger that records the writes is SQLite's");
        ProgramFolder pf;
        QVERIFY(pf.open());
        exec(QStringLiteral("UPDATE Lizenz SET VereinNr = '4711'"));
        exec(
            QStringLiteral("INSERT INTO Spieler (Passnummer, Name, Verein, Status, Aktiv, Geschlecht) VALUES "
                           "('1', 'A', '4711', 'Amateur', 1, 1), ('2', 'B', '0815', 'Amateur', 1, 1), "
                           "('3', 'C', NULL, 'Amateur', 1, 1), ('4', 'D', '4711', 'Amateur', 1, 1)"));
        exec(QStringLiteral("CREATE TABLE Geschrieben (Passnummer TEXT)"));
        exec(QStringLiteral("CREATE TRIGGER Mitschrift AFTER UPDATE ON Spieler BEGIN "
                            "INSERT INTO Geschrieben VALUES (new.Passnummer); END"));
        kb::Database::close();
        QVERIFY(pf.open());
        QCOMPARE(scalar(QStringLiteral("SELECT group_concat(Passnummer, ',') FROM "
                                       "(SELECT DISTINCT Passnummer FROM Geschrieben ORDER BY Passnummer)"))
                     .toString(),
                 QStringLiteral("2,3"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Spieler WHERE Verein = '4711'")).toInt(), 4);
    }

    void noneRowsRestored() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        exec(QStringLiteral("DELETE FROM Schiri"));
        exec(QStringLiteral("DELETE FROM Platz"));
        QVERIFY(kb::Schema::repairsAfterClubData(QStringLiteral("1")).ok());
        QCOMPARE(scalar(QStringLiteral("SELECT SRNummer || '|' || SRName || '|' || SRVorname FROM Schiri"))
                     .toString(),
                 QStringLiteral("0||"));
        QCOMPARE(
            scalar(QStringLiteral("SELECT PlNummer || '|' || PlBezeichnung || '|' || PlVerein FROM Platz"))
                .toString(),
            QStringLiteral("0||0"));
    }

    // A failed statement gives the German sentence to the user and the driver's text with the
    // statement as its cause; a repair stops at the look-up that failed.
    void failedStatementNamesItsCause() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        QSqlQuery q(kb::Database::connection());
        const kb::Status s =
            kb::Database::run(q, QStringLiteral("SELECT Nichtda FROM Spieler WHERE ? = 1"), {1});
        QVERIFY(!s.ok());
        QVERIFY2(
            s.error().startsWith(QStringLiteral("Die Daten konnten nicht gelesen oder gespeichert werden")),
            qPrintable(s.error()));
        QVERIFY2(s.cause().contains(onServer() ? QStringLiteral("column \"nichtda\" does not exist")
                                               : QStringLiteral("no such column: Nichtda")),
                 qPrintable(s.cause()));
        QVERIFY2(s.cause().contains(QStringLiteral("SELECT Nichtda FROM Spieler")), qPrintable(s.cause()));

        exec(QStringLiteral("DROP TABLE Schiri"));
        const kb::Status repaired = kb::Schema::repairsAfterClubData(QStringLiteral("1"));
        QVERIFY(!repaired.ok());
        QVERIFY2(repaired.cause().contains(QStringLiteral("SELECT 1 FROM Schiri")),
                 qPrintable(repaired.cause()));
    }

    void unusableDatabaseIsReportedWithItsName() {
        if (onServer())
            QSKIP("the program folder's database file");
        ProgramFolder pf;
        pf.folders.createDataFolders();
        QFile junk(pf.folders.dataDir + QStringLiteral("Kaderblatt.mad"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        const kb::Status s = kb::openProgramFolder(pf.session).status();
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(QStringLiteral("Kaderblatt.mad")), qPrintable(s.error()));
        QVERIFY(s.error().startsWith(QStringLiteral("Die Datenbank")));
        QVERIFY(!kb::Database::isOpen());
    }

    void dataFolderThatCannotBeCreatedIsReported() {
        if (onServer())
            QSKIP("the program folder's database file");
        ProgramFolder pf;
        // A file where the data folder belongs: the folder cannot be made, even by root.
        QFile blocker(pf.dir.path() + QStringLiteral("/Daten4"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const kb::Status s = kb::openProgramFolder(pf.session).status();
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(QStringLiteral("Daten4/Kaderblatt.mad")), qPrintable(s.error()));
    }

    void mainDatabaseFoundInOtherLetterCase() {
        if (onServer())
            QSKIP("the program folder's database file");
        ProgramFolder pf;
        QVERIFY(pf.open());
        exec(QStringLiteral("UPDATE Lizenz SET Verein = 'Großbuchstaben'"));
        kb::Database::close();
        QVERIFY(QFile::rename(pf.folders.dataDir + QStringLiteral("Kaderblatt.mad"),
                              pf.folders.dataDir + QStringLiteral("KADERBLATT.mad")));
        QVERIFY(pf.open());
        QCOMPARE(scalar(QStringLiteral("SELECT Verein FROM Lizenz")).toString(),
                 QStringLiteral("Großbuchstaben"));
        QVERIFY(!QFile::exists(pf.folders.dataDir + QStringLiteral("Kaderblatt.mad")));
    }

    // A start on an empty server database makes the tables, columns and indexes a new program
    // folder's file gets, under the same names.
    void serverSchemaMatchesTheFile() {
        if (!onServer())
            QSKIP("needs the test server");
        const auto shape = [] {
            QStringList lines;
            for (const QString &table : kb::Schema::tableNames()) {
                QSqlQuery q(kb::Database::connection());
                if (!kb::Database::run(q, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)))
                    return QStringList{table + QStringLiteral(" fehlt")};
                QStringList columns;
                for (int i = 0; i < q.record().count(); ++i)
                    columns << q.record().fieldName(i).toLower();
                lines << table + QStringLiteral(": ") + columns.join(QStringLiteral(", "));
            }
            QSqlQuery q(kb::Database::connection());
            const QString indexes =
                onServer()
                    ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() "
                                     "AND indexname NOT LIKE '%_pkey'")
                    : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                     "AND name NOT LIKE 'sqlite_%'");
            if (kb::Database::run(q, indexes))
                while (q.next())
                    lines << QStringLiteral("Index ") + q.value(0).toString().toLower();
            lines.sort();
            return lines;
        };
        QStringList server;
        {
            ProgramFolder pf;
            QVERIFY(pf.open());
            server = shape();
        }
        const QByteArray testServer = qgetenv(kb::serverUriVariable);
        qunsetenv(kb::serverUriVariable);
        QStringList file;
        {
            ProgramFolder pf;
            QVERIFY(pf.open());
            file = shape();
        }
        qputenv(kb::serverUriVariable, testServer);
        QCOMPARE(server.size(), kb::Schema::tableNames().size() + 18);
        QCOMPARE(server, file);
    }

    // The password comes from libpq's own sources, never from the program: the environment, the
    // password file or a service file's password file; without one the server's refusal is told.
    void serverPasswordFromLibpqSources_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("connects");
        QTest::newRow("PGPASSWORD") << "PGPASSWORD" << true;
        QTest::newRow("password file") << "PGPASSFILE" << true;
        QTest::newRow("service file") << "PGSERVICEFILE" << true;
        QTest::newRow("none") << "" << false;
        QTest::newRow("wrong password") << "wrong" << false;
    }
    void serverPasswordFromLibpqSources() {
        if (!onServer())
            QSKIP("needs the test server");
        QFETCH(QString, source);
        QFETCH(bool, connects);
        ProgramFolder pf;
        kb::ServerAddress a = kb::parseServerUri(kb::serverUriFromEnvironment()).value();
        a.user = QStringLiteral("kbpasswort");
        const QString password = QStringLiteral("kb-test-passwort");
        const QString passFile = pf.dir.filePath(QStringLiteral("pgpass"));
        QVERIFY(writeBytes(passFile, QStringLiteral("127.0.0.1:%1:*:kbpasswort:%2\n")
                                         .arg(QString::number(a.port), password)
                                         .toUtf8()));
        QFile::setPermissions(passFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString serviceFile = pf.dir.filePath(QStringLiteral("pg_service.conf"));
        QVERIFY(writeBytes(serviceFile, QStringLiteral("[verein]\nhost=127.0.0.1\nport=%1\nuser=kbpasswort\n"
                                                       "passfile=%2\n")
                                            .arg(QString::number(a.port), passFile)
                                            .toUtf8()));
        QString uri = a.shown();
        const QByteArray testServer = qgetenv(kb::serverUriVariable);
        // No password file of the user running the tests may take part.
        qputenv("PGPASSFILE", pf.dir.filePath(QStringLiteral("keine")).toUtf8());
        if (source == u"PGPASSWORD")
            qputenv("PGPASSWORD", password.toUtf8());
        else if (source == u"wrong")
            qputenv("PGPASSWORD", "falsch");
        else if (source == u"PGPASSFILE")
            qputenv("PGPASSFILE", passFile.toUtf8());
        else if (source == u"PGSERVICEFILE") {
            qputenv("PGSERVICEFILE", serviceFile.toUtf8());
            uri = QStringLiteral("postgresql:///%1?service=verein").arg(a.database);
        }
        qputenv(kb::serverUriVariable, uri.toUtf8());
        const kb::Status s = kb::Database::open(pf.folders);
        for (const char *name : {"PGPASSWORD", "PGPASSFILE", "PGSERVICEFILE"})
            qunsetenv(name);
        qputenv(kb::serverUriVariable, testServer);
        QVERIFY2(s.ok() == connects, qPrintable(s.error()));
        if (connects) {
            QCOMPARE(scalar(QStringLiteral("SELECT current_user")).toString(), QStringLiteral("kbpasswort"));
        } else {
            QVERIFY2(s.error().contains(QStringLiteral("Meldung des Servers: ")), qPrintable(s.error()));
            QVERIFY2(s.error().contains(QStringLiteral("password")), qPrintable(s.error()));
            QVERIFY(!s.error().contains(password) && !s.cause().contains(password));
        }
        kb::Database::close();
    }

    // Server addresses: libpq's parameters pass through; a password is refused and never repeated.
    void serverAddresses_data() {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("shown"); // empty: refused
        QTest::addColumn<QString>("options");
        QTest::newRow("plain") << "postgresql://verein@db.example.org:5433/kaderblatt"
                               << "postgresql://verein@db.example.org:5433/kaderblatt"
                               << "";
        QTest::newRow("short scheme, default port") << "postgres://verein@localhost/kb"
                                                    << "postgresql://verein@localhost/kb"
                                                    << "";
        QTest::newRow("libpq parameters")
            << "postgresql://verein@h:5432/kb?sslmode=verify-full&sslrootcert=/etc/a%20b.crt"
            << "postgresql://verein@h:5432/kb?sslmode=verify-full&sslrootcert=/etc/a b.crt"
            << "sslmode='verify-full';sslrootcert='/etc/a b.crt'";
        QTest::newRow("service file") << "postgresql:///kb?service=verein"
                                      << "postgresql:///kb?service=verein"
                                      << "service='verein'";
        QTest::newRow("password in user part") << "postgresql://verein:Geheim1@h/kb"
                                               << ""
                                               << "";
        QTest::newRow("password parameter") << "postgresql://verein@h/kb?password=Geheim1"
                                            << ""
                                            << "";
        QTest::newRow("no database") << "postgresql://verein@h:5432/"
                                     << ""
                                     << "";
        QTest::newRow("other scheme") << "mysql://verein@h/kb"
                                      << ""
                                      << "";
        QTest::newRow("two servers") << "postgresql://verein@h1,h2/kb"
                                     << ""
                                     << "";
    }
    void serverAddresses() {
        QFETCH(QString, uri);
        QFETCH(QString, shown);
        QFETCH(QString, options);
        const kb::Result<kb::ServerAddress> a = kb::parseServerUri(uri);
        QCOMPARE(a.ok(), !shown.isEmpty());
        if (!a.ok()) {
            QVERIFY2(a.error().startsWith(QStringLiteral("Die Datenbankadresse")), qPrintable(a.error()));
            QVERIFY(!a.error().contains(QStringLiteral("Geheim1")));
            QVERIFY(!a.status().cause().contains(QStringLiteral("Geheim1")));
            return;
        }
        QCOMPARE(a.value().shown(), shown);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("address"));
        a.value().configure(db);
        QCOMPARE(db.connectOptions(), options);
        QVERIFY(db.password().isEmpty());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("address"));
    }

    // A server that cannot be reached, or a database it does not have: a German message naming
    // server and database, then the server's own text; nothing opened.
    void serverConnectionFailures_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<int>("port"); // 0: the test server's
        QTest::addColumn<QString>("serverText");
        QTest::newRow("unknown database") << "gibtesnicht" << 0 << "\"gibtesnicht\" does not exist";
        QTest::newRow("nothing on the port") << "kaderblatt" << 1 << "Connection refused";
    }
    void serverConnectionFailures() {
        if (!onServer())
            QSKIP("needs the test server");
        QFETCH(QString, database);
        QFETCH(int, port);
        QFETCH(QString, serverText);
        kb::ServerAddress a = kb::parseServerUri(kb::serverUriFromEnvironment()).value();
        a.database = database;
        if (port)
            a.port = port;
        ProgramFolder pf;
        const QByteArray testServer = qgetenv(kb::serverUriVariable);
        qputenv(kb::serverUriVariable, a.shown().toUtf8());
        const kb::Status s = kb::openProgramFolder(pf.session).status();
        qputenv(kb::serverUriVariable, testServer);
        QVERIFY(!s.ok());
        QVERIFY2(s.error().startsWith(QStringLiteral("Die Verbindung zur Datenbank „%1“ auf 127.0.0.1:%2")
                                          .arg(database, QString::number(a.port))),
                 qPrintable(s.error()));
        QVERIFY2(s.error().contains(QStringLiteral("Meldung des Servers: ")), qPrintable(s.error()));
        QVERIFY2(s.error().indexOf(serverText) > s.error().indexOf(QStringLiteral("Meldung des Servers")),
                 qPrintable(s.error()));
        QVERIFY(!kb::Database::isOpen());
    }

    // The address stored for a folder picks the server when the environment names none; the
    // environment wins over it; an address with a password is never stored.
    void storedServerAddress() {
        ProgramFolder pf;
        QCOMPARE(kb::storedServerUri(pf.folders), QString());
        QVERIFY(!kb::storeServerUri(pf.folders, QStringLiteral("postgresql://kb:geheim@host/db")).ok());
        QCOMPARE(kb::storedServerUri(pf.folders), QString());
        const QString settings = pf.folders.dataDir + QStringLiteral("Datenbank.ini");
        QVERIFY(!QFile::exists(settings) || !fileBytes(settings).contains("geheim"));

        const QByteArray environment = qgetenv(kb::serverUriVariable);
        const QString stored = QStringLiteral("postgresql://kb@127.0.0.1:1/gespeichert");
        QVERIFY(kb::storeServerUri(pf.folders, stored).ok());
        QCOMPARE(kb::storedServerUri(pf.folders), stored);
        qunsetenv(kb::serverUriVariable);
        QCOMPARE(kb::serverUri(pf.folders), stored);
        // Opening goes to the stored server (nothing listens on port 1) instead of the file.
        const kb::Status s = kb::openProgramFolder(pf.session).status();
        QVERIFY2(!s.ok() && s.error().contains(QStringLiteral("„gespeichert“ auf 127.0.0.1:1")),
                 qPrintable(s.error()));
        QVERIFY(!QFile::exists(pf.folders.mainDatabase()));
        qputenv(kb::serverUriVariable, "postgresql://kb@127.0.0.1:2/umgebung");
        QCOMPARE(kb::serverUri(pf.folders), QStringLiteral("postgresql://kb@127.0.0.1:2/umgebung"));
        if (environment.isEmpty())
            qunsetenv(kb::serverUriVariable);
        else
            qputenv(kb::serverUriVariable, environment);

        // An empty address goes back to the file.
        QVERIFY(kb::storeServerUri(pf.folders, QString()).ok());
        QCOMPARE(kb::storedServerUri(pf.folders), QString());
        if (!onServer()) {
            QVERIFY(pf.open());
            QVERIFY(QFile::exists(pf.folders.mainDatabase()));
        }
    }

    // Trying an address reports what opening would, and leaves the open connection alone.
    void serverProbe() {
        if (!onServer())
            QSKIP("needs the test server");
        ProgramFolder pf;
        QVERIFY(pf.open());
        QVERIFY(kb::Database::probeServer(kb::serverUriFromEnvironment()).ok());
        kb::ServerAddress a = kb::parseServerUri(kb::serverUriFromEnvironment()).value();
        a.database = QStringLiteral("gibtesnicht");
        const kb::Status s = kb::Database::probeServer(a.shown());
        QVERIFY2(!s.ok() && s.error().contains(QStringLiteral("Meldung des Servers")), qPrintable(s.error()));
        QVERIFY(kb::Database::onServer());
        QVERIFY(scalar(QStringLiteral("SELECT count(*) FROM Lizenz")).isValid());
    }

    // A role granted only reading opens the data without changing anything at start-up, sees
    // everything, and every save says in German that this login may only read.
    void readingRoleSeesEverythingAndSavesNothing() {
        if (!onServer())
            QSKIP("needs the test server");
        ProgramFolder pf;
        QVERIFY(pf.open());
        exec(QStringLiteral("UPDATE Lizenz SET Verein = 'SV Lesen', Skin = 2"));
        exec(QStringLiteral("INSERT INTO Spieler (Passnummer, Name) VALUES ('1', 'Leser')"));
        const QByteArray reader = readingRoleUri();
        QVERIFY(!reader.isEmpty());
        kb::Database::close();

        const QByteArray server = qgetenv(kb::serverUriVariable);
        qputenv(kb::serverUriVariable, reader);
        kb::Session session(pf.folders);
        const kb::Result<kb::OpenFolderReport> opened = kb::openProgramFolder(session);
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        QCOMPARE(session.club().club.name, QStringLiteral("SV Lesen"));
        QCOMPARE(scalar(QStringLiteral("SELECT Name FROM Spieler")).toString(), QStringLiteral("Leser"));
        for (const kb::Status &s :
             {kb::ClubRepository::storeSkin(5), kb::Database::exec(QStringLiteral("DELETE FROM Spieler"))}) {
            QVERIFY(!s.ok());
            QVERIFY2(s.error().startsWith(QStringLiteral("Diese Anmeldung am Datenbankserver (Benutzer "
                                                         "„kbleser“) darf die Daten nur lesen.")),
                     qPrintable(s.error()));
        }
        kb::Database::close();
        qputenv(kb::serverUriVariable, server);
        QVERIFY(pf.open());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM Spieler")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT Skin FROM Lizenz")).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
