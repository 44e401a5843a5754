// The record of changes: rows in the caller's transaction, erasure of a deleted record's values,
// the latest stamps, and `kbtool protokoll`.
#include "core/changelog.h"
#include "core/clock.h"
#include "testutil.h"

#include <QScopeGuard>

using namespace kb;
using ChangeLog::Change;

// Every test works on a program folder of its own, opened in init and dropped in cleanup, so row
// counts and complete listings can be compared exactly. Tests write through ChangeLog inside
// Database::transaction and then read the table back by SQL, through ChangeLog's own queries or
// through the output of kbtool.
class TstChangelog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_pf = std::make_unique<kbtest::ProgramFolder>();
        QVERIFY(m_pf->open());
    }
    void cleanup() {
        // Undoes a fixed time before the next test, which would otherwise stamp its rows with it.
        Clock::setFixed({});
        m_pf.reset();
    }

    void rowsOfChanges() {
        const ChangeLog::Fields before{{"Name", "Meier"}, {"Vorname", "Jan"}, {"GebDat", ""}};
        const ChangeLog::Fields after{{"Name", "Meyer"}, {"Vorname", "Jan"}, {"GebDat", "01.02.2003"}};
        // Only fields whose value differs give a row, in the order of the fields passed in.
        // Vorname is equal on both sides and drops out.
        QCOMPARE(ChangeLog::changed("Spieler", "7", before, after),
                 (QList<Change>{{"Spieler", "7", "Name", "Meier", "Meyer"},
                                {"Spieler", "7", "GebDat", "", "01.02.2003"}}));
        // A new record starts with a row marked angelegt that has no values, followed by one row
        // per filled field. The empty AdrVorname gets none.
        QCOMPARE(ChangeLog::created("Adresse", "3", {{"AdrName", "Kunz"}, {"AdrVorname", ""}}),
                 (QList<Change>{{"Adresse", "3", ChangeLog::angelegt, "", ""},
                                {"Adresse", "3", "AdrName", "", "Kunz"}}));
    }

    // Rows go with the transaction they were written in; a rolled back change leaves none.
    void recordedInTheTransaction() {
        // The row is written successfully first, and only then does the function report a failure.
        // The transaction must take the row back with it, so the count below is 0.
        const Status failed = Database::transaction([] {
            if (Status s = ChangeLog::record({{"Ergebnis", "4/12", "Ergebnis", "", "2:1"}}); !s.ok())
                return s;
            return Status::failure(QStringLiteral("abgebrochen"));
        });
        QVERIFY(!failed.ok());
        QCOMPARE(kbtest::scalar("SELECT COUNT(*) FROM Protokoll").toInt(), 0);

        Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 12, 5)));
        // Texts longer than the columns are cut, as a server refuses them otherwise.
        const QString longText(300, u'x');
        QVERIFY(Database::transaction([&] {
                    return ChangeLog::record({{"Adresse", "9", "AdrBemerk", "", longText}});
                }).ok());
        // The text of 300 characters must arrive with a length of 255. The time comes from the
        // fixed clock and the user from the database login.
        QCOMPARE(kbtest::rows("SELECT Zeit, Benutzer, Art, Schluessel, Feld, LENGTH(Neu) FROM Protokoll"),
                 QStringList{QStringLiteral("'2026-12-16 10:12:05','%1','Adresse','9','AdrBemerk',255")
                                 .arg(Database::userName())});
        // The expected row above is built from the same userName, so an empty name would match
        // there unnoticed. This line excludes that.
        QVERIFY(!Database::userName().isEmpty());
    }

    void deletionLeavesOnlyTheKey() {
        // Two records of the same kind, so that the deletion of 5 can be shown to leave the values
        // of 6 alone.
        QVERIFY(Database::transaction([] {
                    return ChangeLog::record(
                        ChangeLog::created("Spieler", "5", {{"Name", "Meier"}, {"Vorname", "Jan"}}) +
                        ChangeLog::created("Spieler", "6", {{"Name", "Kunz"}}));
                }).ok());
        QVERIFY(Database::transaction([] { return ChangeLog::recordDeletion("Spieler", "5"); }).ok());
        // The old rows of key 5 stay, with their field names, but lose Alt and Neu, and a row
        // marked gelöscht is added at the end. Sorting by LfdNr shows the order of writing.
        QCOMPARE(kbtest::rows("SELECT Schluessel, Feld, Alt, Neu FROM Protokoll ORDER BY LfdNr"),
                 (QStringList{"'5','angelegt','',''", "'5','Name','',''", "'5','Vorname','',''",
                              "'6','angelegt','',''", "'6','Name','','Kunz'", "'5','gelöscht','',''"}));
    }

    // The latest stamp per key; a prefix of one plan does not reach into another's keys.
    void latestStamps() {
        // Writes one row in a transaction of its own at the given full hour, so every stamp can be
        // recognised by its hour.
        const auto at = [](int hour, const QString &key) {
            Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(hour, 0)));
            QVERIFY(Database::transaction([&] {
                        return ChangeLog::record({{"Ergebnis", key, "Ergebnis", "", "1:0"}});
                    }).ok());
        };
        // 7/1 is written twice, at 9 and at 12, to show that the later stamp wins. The key 17/1
        // contains the text 7/1, so it would slip in if the prefix were matched anywhere but at
        // the start.
        at(9, "7/1");
        at(10, "17/1");
        at(11, "7/2");
        at(12, "7/1");
        const Result<QHash<QString, ChangeLog::Stamp>> latest = ChangeLog::lastChanges("Ergebnis", "7/");
        QVERIFY2(latest.ok(), qPrintable(latest.error()));
        QCOMPARE(latest->keys().size(), 2);
        QCOMPARE(latest->value("7/1").zeit.time().hour(), 12);
        QCOMPARE(latest->value("7/2").zeit.time().hour(), 11);
        const Result<ChangeLog::Stamp> one = ChangeLog::lastChange("Ergebnis", "17/1");
        QVERIFY(one.ok());
        QCOMPARE(
            ChangeLog::stampText(one.value()),
            QStringLiteral("zuletzt geändert von %1 am 16.12.2026 um 10:00 Uhr").arg(Database::userName()));
        // A key without any row is not an error: the result holds a stamp that is not valid.
        QVERIFY(!ChangeLog::lastChange("Ergebnis", "7/3")->isValid());
    }

    void toolPrintsTheRecord() {
        Clock::setFixed(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
        QVERIFY(
            Database::transaction([] {
                // The value contains the separator and quotation marks on purpose. In the CSV
                // output the field must be quoted and each inner quotation mark doubled.
                return ChangeLog::record({{"Spieler", "5", "Name", "Meier", "Meier; Jan \"der Ältere\""}});
            }).ok());
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(18, 30)));
        QVERIFY(Database::transaction([] {
                    return ChangeLog::record({{"Ergebnis", "4/12", "Ergebnis", "", "verl."}});
                }).ok());
        const QString user = Database::userName();
        const kbtest::ToolRun all = kbtest::kbtool(*m_pf, {"protokoll", "--csv"});
        QCOMPARE(all.code, 0);
        QCOMPARE(
            all.out,
            QStringLiteral("Zeit;Benutzer;Art;Schluessel;Feld;Alt;Neu\n"
                           "01.12.2026 08:00:00;%1;Spieler;5;Name;Meier;\"Meier; Jan \"\"der Ältere\"\"\"\n"
                           "15.12.2026 18:30:00;%1;Ergebnis;4/12;Ergebnis;;verl.\n")
                .arg(user));
        // The given day itself is included: the change of 15 December at 18:30 is listed, the one
        // of 1 December is not. Without --csv each change is a readable line.
        const kbtest::ToolRun recent = kbtest::kbtool(*m_pf, {"protokoll", "--seit", "15.12.2026"});
        QCOMPARE(recent.code, 0);
        QCOMPARE(
            recent.out,
            QStringLiteral("15.12.2026 18:30:00  %1  Ergebnis 4/12  Ergebnis: „“ → „verl.“\n").arg(user));
    }

    void toolRefusesBadArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Covers a missing date, a date not in the calendar and an unknown word. Each must end
        // with code 1 and a message on the error output that names the problem.
        QTest::newRow("no date") << QStringList{"protokoll", "--seit"}
                                 << "Nach --seit fehlt ein gültiges Datum";
        QTest::newRow("bad date") << QStringList{"protokoll", "--seit", "31.02.2026"} << "\"31.02.2026\"";
        QTest::newRow("extra") << QStringList{"protokoll", "alles"} << "Aufruf: kbtool protokoll";
    }
    void toolRefusesBadArguments() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const kbtest::ToolRun run = kbtest::kbtool(*m_pf, args);
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    // Each official logs in with a role of his own: the record names it. A role that may only read
    // sees the record, and a writing command says in German that it may only read.
    void officialsByTheirRoles() {
        if (!kbtest::onServer())
            QSKIP("roles exist on a server only");
        const QByteArray writer = kbtest::writingRoleUri(), reader = kbtest::readingRoleUri();
        QVERIFY(!writer.isEmpty() && !reader.isEmpty());
        const QByteArray owner = qgetenv(serverUriVariable);
        const auto as = [&](const QByteArray &uri) { qputenv(serverUriVariable, uri); };
        // Puts the owner's address back on every way out of the function, including the early
        // return of a failed QVERIFY, so later tests do not run under another role.
        const auto back = qScopeGuard([&] { as(owner); });
        // The connection from init belongs to the owner. It is closed before the address changes,
        // so that opening the folder again logs in as the writer.
        Database::close();
        as(writer);
        Session session(m_pf->folders);
        const Result<OpenFolderReport> opened = openProgramFolder(session);
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        QVERIFY(Database::mayWrite());
        QCOMPARE(Database::userName(), QStringLiteral("kbschreiber"));
        QVERIFY(Database::transaction([] {
                    return ChangeLog::record({{"Spieler", "1", "Name", "Meier", "Meyer"}});
                }).ok());
        const QString season = QStringLiteral(KB_TEST_DATA "/league/saison.MSP");
        // The import has to succeed as the writer first. This shows that the file is usable, so
        // the refusal of the same file below comes from the reader's role.
        const kbtest::ToolRun imported = kbtest::kbtool(*m_pf, {"spielplan-import", season});
        QVERIFY2(imported.code == 0, qPrintable(imported.err));

        as(reader);
        const kbtest::ToolRun refused = kbtest::kbtool(*m_pf, {"spielplan-import", season, "--ersetzen"});
        QCOMPARE(refused.code, 1);
        QVERIFY2(
            refused.err.contains(QStringLiteral("(Benutzer „kbleser“) darf die Daten nur lesen. Es wurde "
                                                "nichts gespeichert.")),
            qPrintable(refused.err));
        // Reading the record stays allowed to the reader, who sees the row under the writer's
        // name. The clock is not fixed here, so the search text starts after the time column.
        const kbtest::ToolRun record = kbtest::kbtool(*m_pf, {"protokoll", "--csv"});
        QCOMPARE(record.code, 0);
        QVERIFY2(record.out.contains(QStringLiteral(";kbschreiber;Spieler;1;Name;Meier;Meyer\n")),
                 qPrintable(record.out));
    }

private:
    // Replaced by init for every test and released in cleanup, so no test sees rows written by
    // another.
    std::unique_ptr<kbtest::ProgramFolder> m_pf;
};

QTEST_GUILESS_MAIN(TstChangelog)
#include "tst_changelog.moc"
