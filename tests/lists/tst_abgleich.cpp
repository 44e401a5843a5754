// Reconciling a read list with the register: grid rows, difference rule, saving a player, archive
// names and the reconciliation printout.
#include "abgleichtest.h"
#include "core/clock.h"
#include "lists/abgleich.h"
#include "lists/abgleichdruck.h"
#include "lists/listfiles.h"
#include "report/printtest.h"

#include <QDir>
#include <QFile>

using namespace kb;
using namespace kbtest;

namespace {

// Builds the panel as it looks when a registered player is shown and nothing has been taken over
// yet. The texts are appended in the order of abgleichFelder(), so that texte[FeldNr::Name] and
// the like address the right entry afterwards; the tests rely on that to change single fields.
StammSeite seiteAus(const PlayerRecord &p) {
    StammSeite s;
    for (int i = 0; i < textFelder; ++i)
        s.texte << stammWert(p, abgleichFelder()[i]);
    // Gender and active state are switches, so they have their own bool members and are not part
    // of texte.
    s.geschlecht = p.geschlecht;
    s.aktiv = p.aktiv;
    return s;
}

// The register side after taking every field of a grid row over.
StammSeite seiteAusListe(const QStringList &zeile) {
    StammSeite s;
    for (int i = 0; i < textFelder; ++i)
        s.texte << meldWert(zeile, abgleichFelder()[i]);
    // The list carries the switches as text, "1" in the sample players, so they go through
    // meldSchalter() instead of being copied like the bools of a PlayerRecord in seiteAus().
    s.geschlecht = meldSchalter(zeile, abgleichFelder()[FeldNr::Geschlecht]);
    s.aktiv = meldSchalter(zeile, abgleichFelder()[FeldNr::Aktiv]);
    return s;
}

// Turns one line in file order into a grid row by wrapping it in a minimal table: one header line,
// an empty line, then the player. The tests thus use the program's own conversion and do not need
// to know how file fields map to grid columns. Taking first() needs a non-empty result, which the
// one player line provides.
QStringList gridZeile(const QStringList &dateiZeile) {
    QList<QStringList> rows = {QStringList{"Art", "", "1"}, QStringList(), dateiZeile};
    return abgleichZeilen(MeldungTabelle(rows)).first();
}

// Looks a player up afresh, so a test sees what is stored now. A failed query and an unknown pass
// number both give nullopt; the tests that dereference the result directly must therefore use a
// number they know to be registered, while weichtAb() accepts the empty value for P300.
std::optional<PlayerRecord> spieler(const QString &pass) {
    const Result<std::optional<PlayerRecord>> r = PlayerRepository::findByPassnummer(pass);
    return r.ok() ? *r : std::nullopt;
}

} // namespace

// Each test function, and each data row of it, starts with its own program folder and an empty
// player register; a test that needs registered players calls registerAnlegen() itself. No test
// depends on the order in which Qt runs them.
class TestAbgleich : public QObject {
    Q_OBJECT

    ProgramFolder *m_pf = nullptr;

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. The clock is set first, so
    // that opening the folder already sees the fixed day.
    void init() {
        Clock::setFixed(QDateTime(QDate(2017, 6, 1), QTime(12, 0)));
        m_pf = new ProgramFolder;
        QVERIFY(m_pf->open());
        installTemplates(m_pf->folders);
    }
    // A failing QVERIFY or QCOMPARE returns from the test at once, so the folder is released here
    // and not at the end of each test. Passing a null QDateTime takes back the moment set in
    // init().
    void cleanup() {
        delete m_pf;
        Clock::setFixed({});
    }

    // One row per case of the rule, where meld is the list's value and stamm the register's. The
    // register side is coloured when the list has a value that differs; the list side is coloured
    // when the list has none but the register does. No row colours both.
    void differenceRule_data() {
        QTest::addColumn<QString>("meld");
        QTest::addColumn<QString>("stamm");
        QTest::addColumn<bool>("datum");
        QTest::addColumn<bool>("stammFarbig");
        QTest::addColumn<bool>("meldFarbig");
        const QString mask = leeresDatum;
        QTest::newRow("both texts empty") << ""
                                          << "" << false << false << false;
        QTest::newRow("same text") << "Lahnstr. 3"
                                   << "Lahnstr. 3" << false << false << false;
        // An empty list value against a filled register marks the list side, so no take-over is
        // offered that would wipe the registered street.
        QTest::newRow("list text empty") << ""
                                         << "Lahnstr. 3" << false << false << true;
        QTest::newRow("register text empty") << "Lahnstr. 3"
                                             << "" << false << true << false;
        QTest::newRow("Mueller against Müller") << "Mueller"
                                                << "Müller" << false << true << false;
        // The comparison is exact: a difference in letter case alone is already one that can be
        // taken over.
        QTest::newRow("only the letter case") << "mueller"
                                              << "Mueller" << false << true << false;
        QTest::newRow("both dates empty") << mask << mask << true << false << false;
        // An empty date may arrive with or without the outer blanks of its mask. Compared as plain
        // text the two forms would differ and colour a field that is empty on both sides.
        QTest::newRow("list date trimmed mask") << mask.trimmed() << mask << true << false << false;
        // The mask counts as an empty value, not as a text of its own, so this case behaves like
        // the empty list text above: list side coloured, nothing to take over.
        QTest::newRow("list date empty, register 01.02.2005")
            << mask << "01.02.2005" << true << false << true;
        QTest::newRow("new list date, register empty") << "01.08.2017" << mask << true << true << false;
        QTest::newRow("same date") << "01.02.2005"
                                   << "01.02.2005" << true << false << false;
        QTest::newRow("other date") << "02.02.2005"
                                    << "01.02.2005" << true << true << false;
    }
    void differenceRule() {
        QFETCH(QString, meld);
        QFETCH(QString, stamm);
        QFETCH(bool, datum);
        QFETCH(bool, stammFarbig);
        QFETCH(bool, meldFarbig);
        // The list's value comes first and the register's second. The rule is not symmetric, so
        // swapping them would swap the colours in each row where just one side is filled.
        const FeldVergleich v = vergleiche(meld, stamm, datum);
        QCOMPARE(v.stammFarbig, stammFarbig);
        QCOMPARE(v.meldFarbig, meldFarbig);
        // The take-over button follows the register side's colour.
        QCOMPARE(v.uebernehmbar(), stammFarbig);
    }

    void gridRowsOfAList_data() {
        QTest::addColumn<int>("art");
        QTest::newRow("kind 1") << 1;
        QTest::newRow("kind 3 with the age-class line") << 3;
        QTest::newRow("kind 4 with the age-class line") << 4;
    }
    void gridRowsOfAList() {
        QFETCH(int, art);
        // The kind decides which header lines are written before the players. A conversion that
        // skipped a fixed number of lines would lose a player or show a header line as one, which
        // the row count below would reveal.
        MeldungKopf k = kopf();
        k.art = art;
        k.staffel = QStringLiteral("Kreisliga A");
        const QString path = m_pf->folders.exportDir + QStringLiteral("liste.SKBc");
        schreibeListe(path, k, dreiSpieler());
        const Result<MeldungTabelle> t = MeldungLesen(path, listFileKey());
        QVERIFY(t.ok());
        const QList<QStringList> rows = abgleichZeilen(*t);
        // Only the players, no empty first row, whatever the header length.
        QCOMPARE(rows.size(), 3);
        // A grid row has its full width even when the player's last file fields are empty, so
        // columns can be indexed without checking the length.
        QCOMPARE(rows[0].size(), int(G3Spalte::Anzahl));
        QCOMPARE(rows[1][G3Spalte::Name], QStringLiteral("Mueller"));
        QCOMPARE(rows[1][G3Spalte::Passnummer], QStringLiteral("P200"));
        QCOMPARE(rows[1][G3Spalte::SpBerSen], QStringLiteral("01.08.2017"));
        QCOMPARE(rows[1][G3Spalte::Strasse], QStringLiteral("Neue Str. 2"));
        QCOMPARE(rows[1][G3Spalte::EMail], QStringLiteral("p200@example.org"));
        QCOMPARE(rows[1][G3Spalte::Sortierung], QStringLiteral("MuellerLena"));
        // Empty dates read as the blank date mask, empty texts stay empty.
        QCOMPARE(rows[0][G3Spalte::SpBerSen], leeresDatum);
        QCOMPARE(rows[0][G3Spalte::SpBerEnde], leeresDatum);
        QCOMPARE(rows[0][G3Spalte::TelPriv], QString());
        // The contract start is held as plain text in the grid: left empty in the list it stays an
        // empty string, unlike the eligibility dates above, which turn into the mask.
        QCOMPARE(rows[0][G3Spalte::VertragVon], QString());
    }

    // A player whose every field holds its own name: the grid and the panel show the fields in
    // their own orders, and the panel reads and stores each through its register column.
    void gridAndPanelShowTheFieldsInTheirOrder() {
        // With field names as values, any mix-up of two columns shows in the failure message by
        // name. The names stand in file order, so their sequence must match the order of kb::Feld.
        QStringList player;
        for (const char *name : {"Nr",
                                 "PassNr",
                                 "Name",
                                 "Vorname",
                                 "GebDat",
                                 "SpielBerPflicht",
                                 "SpielBerFreund",
                                 "Strasse",
                                 "PLZ",
                                 "Ort",
                                 "Telefon1",
                                 "Telefon2",
                                 "TelMobil",
                                 "Telefax",
                                 "EMail",
                                 "SpBerEnde",
                                 "SpielBerSenioren",
                                 "Sortierung",
                                 "Geschlecht",
                                 "Aktiv",
                                 "Vertragsspieler",
                                 "Kategorie",
                                 "VertragVon",
                                 "VertragBis"})
            player << QLatin1String(name);
        // The list is written to text and parsed back in memory, without a file or the list key.
        // The date fields hold words here and still come through unchanged, so the grid conversion
        // replaces empty dates but leaves other text alone. value(0) gives an empty row instead of
        // an assertion if no player was found.
        const QStringList row = abgleichZeilen(parseMeldung(meldungText(kopf(), {player}))).value(0);
        // Compared with the file, the pass number moves from the second place to the fourth, and
        // the two eligibility fields for seniors and for the end swap places and move ahead of the
        // street.
        QCOMPARE(row, (QStringList{"Nr",
                                   "Name",
                                   "Vorname",
                                   "PassNr",
                                   "GebDat",
                                   "SpielBerPflicht",
                                   "SpielBerFreund",
                                   "SpielBerSenioren",
                                   "SpBerEnde",
                                   "Strasse",
                                   "PLZ",
                                   "Ort",
                                   "Telefon1",
                                   "Telefon2",
                                   "TelMobil",
                                   "Telefax",
                                   "EMail",
                                   "Sortierung",
                                   "Geschlecht",
                                   "Aktiv",
                                   "Vertragsspieler",
                                   "Kategorie",
                                   "VertragVon",
                                   "VertragBis"}));
        QStringList shown, columns, controls;
        // Each field description ties three things together: the grid column it reads, the
        // register column it is stored in and the name of the panel control showing it. Collecting
        // them in one loop shows that the three lists agree position by position.
        for (const AbgleichFeld &f : abgleichFelder()) {
            shown << row.value(f.spalte);
            columns << f.stammSpalte;
            controls << f.stamm;
        }
        // Eighteen of the 24 fields appear on the panel. Missing are the running number, the sort
        // key and the four contract fields; contractDataComeFromTheList() shows how contract data
        // reach the register without a control.
        QCOMPARE(shown,
                 (QStringList{"PassNr", "Name", "Vorname", "GebDat", "SpielBerPflicht", "SpielBerFreund",
                              "SpielBerSenioren", "SpBerEnde", "Strasse", "PLZ", "Ort", "Telefon1",
                              "Telefon2", "TelMobil", "Telefax", "EMail", "Geschlecht", "Aktiv"}));
        QCOMPARE(columns,
                 (QStringList{"Passnummer", "Name", "Vorname", "GebDat", "SpielBerPflicht", "SpielBerFreund",
                              "SpielBerSenioren", "SpBerEnde", "Strasse", "PLZ", "Ort", "Telefon1",
                              "Telefon2", "TelMobil", "Telefax", "EMail", "Geschlecht", "Aktiv"}));
        QCOMPARE(controls,
                 (QStringList{"edPassnummer", "edName", "edVorname", "edGebDatum", "edSpBer", "edSpBerF",
                              "edSpBerSen", "edSpBerEnde", "edStrasse", "edPLZ", "edOrt", "edTelPriv",
                              "edTelGesch", "edTelMobil", "edFax", "edEMail", "edGeschlecht", "edAktivS"}));
    }

    void aListWithoutPlayersGivesOneEmptyRow() {
        const QString path = m_pf->folders.exportDir + QStringLiteral("leer.SKBc");
        schreibeListe(path, kopf(), {});
        const Result<MeldungTabelle> t = MeldungLesen(path, listFileKey());
        QVERIFY(t.ok());
        // The grid is not left without a row. Code working on its rows must therefore expect a
        // placeholder that stands for no player, as standOfEachRow() and
        // printoutDatesAndTheEmptyRow() do.
        QCOMPARE(abgleichZeilen(*t), QList<QStringList>{leereAbgleichZeile()});
    }

    void hintsNameTheirFields() {
        QCOMPARE(abgleichFelder().size(), 18);
        QCOMPARE(abgleichFelder()[FeldNr::Name].hinweis(), QStringLiteral("Name aus Meldung übernehmen"));
        QCOMPARE(abgleichFelder()[FeldNr::SpBerEnde].hinweis(),
                 QStringLiteral("Spielberechtigungsende aus Meldung übernehmen"));
        QCOMPARE(abgleichFelder()[FeldNr::Aktiv].hinweis(),
                 QStringLiteral("\"aktiv\" aus Meldung übernehmen"));
        QCOMPARE(abgleichFelder()[FeldNr::GebDat].hinweis(),
                 QStringLiteral("Geburtsdatum aus Meldung übernehmen"));
        // The order in which fields are taken over is a separate list from the display order; it
        // has to cover as many fields as the panel shows.
        QCOMPARE(uebernahmeReihenfolge().size(), 18);
    }

    void differingPlayers() {
        registerAnlegen();
        const QList<QStringList> spieler3 = dreiSpieler();
        // Remark and status are set in the register but absent from this comparison: they are not
        // panel fields, so Schmidt counts as identical although his list line says nothing about
        // them.
        QVERIFY(!weichtAb(gridZeile(spieler3[0]), spieler("P100"), true));
        QVERIFY(weichtAb(gridZeile(spieler3[1]), spieler("P200"), true));
        // P300 is not registered, so the lookup gives nullopt, and a missing register entry counts
        // as a difference.
        QVERIFY(weichtAb(gridZeile(spieler3[2]), spieler("P300"), true));
    }

    // The marks of the grid: a player without pass number or not in the register is new; a list
    // without private data marks only what it carries; the empty row is no player.
    void standOfEachRow_data() {
        QTest::addColumn<bool>("privateDaten");
        QTest::newRow("with private data") << true;
        QTest::newRow("without private data") << false;
    }
    void standOfEachRow() {
        QFETCH(bool, privateDaten);
        registerAnlegen();
        QList<QStringList> zeilen;
        // The rows end up as Schmidt, Müller's list entry, Neumann, Schmidt without a pass number,
        // and the empty row; the expected marks below follow this order.
        for (const QStringList &z : dreiSpieler())
            zeilen << gridZeile(z);
        if (!privateDaten) // Schmidt's list line without his address
            for (int c : {G3Spalte::Strasse, G3Spalte::PLZ, G3Spalte::Ort, G3Spalte::EMail})
                zeilen[0][c].clear();
        // Copied after the address was cleared, so in the run without private data the copy lacks
        // it too. The pass number is then the one thing that sets the copy apart from row 0.
        zeilen << zeilen[0];
        zeilen.last()[G3Spalte::Passnummer].clear(); // Schmidt without his pass number
        zeilen << leereAbgleichZeile();
        const Result<QList<AbgleichStand>> staende = abgleichStaende(zeilen, privateDaten);
        QVERIFY2(staende.ok(), qPrintable(staende.error()));
        // The copy of Schmidt is new although name and birth date are registered, because players
        // are matched by pass number alone. The empty row has no pass number either, but it must
        // be recognised as no player first, or it would be marked new as well.
        QCOMPARE(staende.value(),
                 (QList<AbgleichStand>{AbgleichStand::Gleich, AbgleichStand::Abweichend, AbgleichStand::Neu,
                                       AbgleichStand::Neu, AbgleichStand::Gleich}));
        // Once the register holds the list's values, the player is no longer marked.
        const Result<QStringList> gespeichert = StammSpeichern(seiteAusListe(zeilen[1]), zeilen[1], "4711");
        QVERIFY2(gespeichert.ok(), qPrintable(gespeichert.error()));
        // The stored row is judged again against the register as it is now. It must come out equal
        // in both runs, so what StammSpeichern() writes has to read back exactly as the comparison
        // expects it.
        QCOMPARE(abgleichStaende(zeilen.mid(1, 1), privateDaten).value(),
                 QList<AbgleichStand>{AbgleichStand::Gleich});
    }

    void savingUpdatesOnlyThePanelsColumns() {
        registerAnlegen();
        // The running number identifies the register row. It is kept to prove below that the save
        // updates that row, and it is also the key under which the change log files its entries.
        const qint64 before = scalar("SELECT LfdNr FROM Spieler WHERE Passnummer = 'P200'").toLongLong();
        const QStringList zeile = gridZeile(dreiSpieler()[1]);
        // The panel starts from the register and not from the list, so each field not overwritten
        // below is saved back with its old value. Starting from the list would hide an unwanted
        // take-over.
        StammSeite seite = seiteAus(*spieler("P200"));
        // Name and street taken over, senior date taken over; the rest stays as registered.
        seite.texte[FeldNr::Name] = QStringLiteral("Mueller");
        seite.texte[FeldNr::Strasse] = QStringLiteral("Neue Str. 2");
        seite.texte[FeldNr::SpBerSen] = QStringLiteral("01.08.2017");
        const auto s = StammSpeichern(seite, zeile, QStringLiteral("4711"));
        QVERIFY2(s.ok(), qPrintable(s.error()));

        // Two rows as before and the same running number for P200 together show an update in
        // place. Deleting and inserting again would also give two rows, but with a new number and
        // without the columns the panel does not know.
        QCOMPARE(scalar("SELECT count(*) FROM Spieler").toInt(), 2);
        QCOMPARE(scalar("SELECT LfdNr FROM Spieler WHERE Passnummer = 'P200'").toLongLong(), before);
        const PlayerRecord p = *spieler("P200");
        QCOMPARE(p.name, QStringLiteral("Mueller"));
        QCOMPARE(p.strasse, QStringLiteral("Neue Str. 2"));
        QCOMPARE(p.spielBerSenioren, QDate(2017, 8, 1));
        QCOMPARE(p.gebDat, QDate(2001, 2, 1));
        // On the panel this date was the blank mask; it has to come back as a null date, not as
        // text.
        QCOMPARE(p.spBerEnde, QDate());
        // Remark, status and the two dates read by SQL below have no panel field. They would be
        // lost if the save wrote a whole new record built from the panel.
        QCOMPARE(p.bemerkung, QStringLiteral("Torwart"));
        QCOMPARE(p.status, QStringLiteral("Amateur"));
        QCOMPARE(scalar("SELECT AusstellDatum FROM Spieler WHERE Passnummer = 'P200'").toString(),
                 QStringLiteral("2015-07-01"));
        QCOMPARE(scalar("SELECT VorlageDatum FROM Spieler WHERE Passnummer = 'P200'").toString(),
                 QStringLiteral("2015-07-02"));
        // Queried directly because a null QDate in the record could also come from an unreadable
        // text; the column itself must hold NULL.
        QVERIFY(scalar("SELECT SpBerEnde FROM Spieler WHERE Passnummer = 'P200'").isNull());
        // Taken into the register like a save on the player page: counted and recorded per field.
        QCOMPARE(p.version, 1);
        const QStringList changes = rows("SELECT Feld, Alt, Neu FROM Protokoll WHERE Art = 'Spieler' AND "
                                         "Schluessel = ? AND Feld IN ('Name', 'Strasse', 'SpielBerSenioren') "
                                         "ORDER BY LfdNr",
                                         {QString::number(before)});
        // The first two entries come from the insert in registerAnlegen(), where the old value is
        // empty; no entry exists for the senior date, which was empty then. The last three come
        // from the save, one per changed field, with dates in the form shown on the panel.
        QCOMPARE(changes, (QStringList{"'Name','','Müller'", "'Strasse','','Alte Str. 1'",
                                       "'Name','Müller','Mueller'", "'Strasse','Alte Str. 1','Neue Str. 2'",
                                       "'SpielBerSenioren','','01.08.2017'"}));
    }

    void savingANewPlayerGivesHimTheOwnClub() {
        registerAnlegen();
        const QStringList zeile = gridZeile(dreiSpieler()[2]);
        // Nothing is registered for P300, so the panel consists of the list's values alone and the
        // save has to insert instead of update.
        const auto s = StammSpeichern(seiteAusListe(zeile), zeile, QStringLiteral("4711"));
        QVERIFY2(s.ok(), qPrintable(s.error()));
        const PlayerRecord p = *spieler("P300");
        // The list line has no club field; the number comes from the last argument of
        // StammSpeichern().
        QCOMPARE(p.verein, QStringLiteral("4711"));
        QCOMPARE(p.name, QStringLiteral("Neumann"));
        QCOMPARE(p.gebDat, QDate(2002, 12, 24));
        QCOMPARE(p.spielBerSenioren, QDate());
        // Neither the panel nor the list line carries an age class, so the save has to supply it.
        QCOMPARE(p.altersklasse, QStringLiteral("B - Junioren"));
        QVERIFY(p.geschlecht && p.aktiv);
        QCOMPARE(scalar("SELECT count(*) FROM Spieler").toInt(), 3);
    }

    // The contract flag gives the status: "1" is Vertragsspieler, "0" is Amateur. The category
    // gives VStatus: "1" is Junioren, "2" is Senioren, "0" empties it and an unknown number leaves
    // the registered value.
    void contractDataComeFromTheList_data() {
        QTest::addColumn<QString>("vertrag");
        QTest::addColumn<QString>("kategorie");
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("vStatus");
        QTest::addColumn<QDate>("vertragVon");
        QTest::newRow("contract player, juniors") << "1"
                                                  << "1"
                                                  << "01.07.2017"
                                                  << "Vertragsspieler"
                                                  << "Junioren" << QDate(2017, 7, 1);
        QTest::newRow("amateur, seniors") << "0"
                                          << "2"
                                          << ""
                                          << "Amateur"
                                          << "Senioren" << QDate();
        QTest::newRow("category 0 empties it") << "0"
                                               << "0"
                                               << ""
                                               << "Amateur"
                                               << "" << QDate();
        // Category 7 has no meaning here. The expected "Senioren" is the value put into the
        // register before the save, which must survive.
        QTest::newRow("unknown category keeps it") << "0"
                                                   << "7"
                                                   << ""
                                                   << "Amateur"
                                                   << "Senioren" << QDate();
    }
    void contractDataComeFromTheList() {
        QFETCH(QString, vertrag);
        QFETCH(QString, kategorie);
        QFETCH(QString, von);
        QFETCH(QString, status);
        QFETCH(QString, vStatus);
        QFETCH(QDate, vertragVon);
        registerAnlegen();
        // The register gets values that differ from a fresh record, so it can be told apart
        // whether the save empties a column or leaves it. An empty contract start in the list must
        // clear the date of 2010.
        exec(QStringLiteral("UPDATE Spieler SET VStatus = 'Senioren', VertragVon = '2010-01-01'"));
        QStringList zeile = gridZeile(dreiSpieler()[0]);
        zeile[G3Spalte::Vertragsspieler] = vertrag;
        zeile[G3Spalte::Kategorie] = kategorie;
        zeile[G3Spalte::VertragVon] = von;
        // The panel repeats the register, so no field was taken over by hand. The contract data
        // must still change, because the save reads them from the grid row and not from the panel.
        const auto s = StammSpeichern(seiteAus(*spieler("P100")), zeile, QStringLiteral("4711"));
        QVERIFY2(s.ok(), qPrintable(s.error()));
        const PlayerRecord p = *spieler("P100");
        QCOMPARE(p.status, status);
        QCOMPARE(p.vStatus, vStatus);
        QCOMPARE(p.vertragVon, vertragVon);
    }

    void badValuesStopTheSave_data() {
        QTest::addColumn<int>("feld"); // panel field
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("meldung");
        // Two blanks count as no pass number: the check looks at the trimmed text, otherwise a
        // player could be stored under a number nobody can see.
        QTest::newRow("no pass number")
            << int(FeldNr::Passnummer) << "  " << ReconciliationTexts::passnummerFehlt;
        QTest::newRow("no surname")
            << int(FeldNr::Name) << ""
            << "Für diesen Spieler wurde kein Name angegeben!\n\nDer Spieler kann nicht "
               "gespeichert werden.";
        // Nine characters against a limit of seven. The message names the field, and the text is
        // refused instead of being cut.
        QTest::newRow("too long")
            << int(FeldNr::PLZ) << "355780000"
            << "Der Wert im Feld \u201EPLZ\u201C ist länger als 7 Zeichen.\n\nDer Spieler "
               "wurde nicht gespeichert.";
    }
    void badValuesStopTheSave() {
        QFETCH(int, feld);
        QFETCH(QString, wert);
        QFETCH(QString, meldung);
        registerAnlegen();
        // Both players get a name that occurs in no list, so any write to either of them would
        // lower the count checked below.
        exec(QStringLiteral("UPDATE Spieler SET Name = 'Unverändert'"));
        QStringList zeile = gridZeile(dreiSpieler()[1]);
        // Taken from the list, the panel holds several values that differ from the register. A
        // save that wrote some fields before reaching the bad one would therefore leave a trace.
        StammSeite seite = seiteAusListe(zeile);
        seite.texte[feld] = wert;
        const auto s = StammSpeichern(seite, zeile, QStringLiteral("4711"));
        QVERIFY(!s.ok());
        QCOMPARE(s.error(), meldung);
        // Still two players with the marker name and two in all: the refused save has neither
        // changed a row nor added one.
        QCOMPARE(scalar("SELECT count(*) FROM Spieler WHERE Name = 'Unverändert'").toInt(), 2);
        QCOMPARE(scalar("SELECT count(*) FROM Spieler").toInt(), 2);
    }

    // A text that is no date is stored as the empty date, and the save names the field and the text:
    // taken over from the list, it could not be corrected before saving.
    void datesThatAreNoDatesAreStoredEmpty_data() {
        QTest::addColumn<int>("feld"); // panel field, or -1 for the contract start in the list
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("genannt");
        // The form is right but the day does not exist, so checking the pattern alone would not be
        // enough.
        QTest::newRow("31 February") << int(FeldNr::GebDat) << "31.02.2001"
                                     << "\u201EGeburtsdatum\u201C (\u201E31.02.2001\u201C)";
        // The report quotes the text without its outer blanks.
        QTest::newRow("text in a date") << int(FeldNr::SpBerEnde) << " bald "
                                        << "\u201ESpielberechtigungsende\u201C (\u201Ebald\u201C)";
        // A real date in the wrong notation is treated as no date, since lists write day, month
        // and year with dots. The field number -1 stands for the contract start, which has no
        // place on the panel.
        QTest::newRow("contract start") << -1 << "2017-07-01"
                                        << "\u201EVertragsbeginn\u201C (\u201E2017-07-01\u201C)";
    }
    void datesThatAreNoDatesAreStoredEmpty() {
        QFETCH(int, feld);
        QFETCH(QString, wert);
        QFETCH(QString, genannt);
        registerAnlegen();
        // Real dates are stored beforehand, so an empty column afterwards means that the save
        // wrote it and did not just skip the unreadable value. The birth date already has one from
        // registerAnlegen().
        exec(QStringLiteral("UPDATE Spieler SET SpBerEnde = '2020-06-30', VertragVon = '2010-01-01'"));
        QStringList zeile = gridZeile(dreiSpieler()[1]);
        StammSeite seite = seiteAusListe(zeile);
        // The contract start is read from the grid row, so the bad text must be placed there; the
        // other two cases go through the panel.
        if (feld < 0)
            zeile[G3Spalte::VertragVon] = wert;
        else
            seite.texte[feld] = wert;
        // The result is a success that carries a list: one entry per field whose text was no date.
        // Callers have to look at the value as well as at ok() to learn that something was
        // emptied.
        const Result<QStringList> s = StammSpeichern(seite, zeile, QStringLiteral("4711"));
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QCOMPARE(s.value(), QStringList{genannt});
        const PlayerRecord p = *spieler("P200");
        QCOMPARE(p.name, QStringLiteral("Mueller")); // the rest is taken over
        QCOMPARE(p.spielBerSenioren, QDate(2017, 8, 1));
        if (feld == FeldNr::GebDat)
            QCOMPARE(p.gebDat, QDate());
        else if (feld == FeldNr::SpBerEnde)
            QCOMPARE(p.spBerEnde, QDate());
        else
            QCOMPARE(p.vertragVon, QDate());
        // Valid dates leave nothing to report.
        const Result<QStringList> ok = StammSpeichern(seiteAusListe(gridZeile(dreiSpieler()[0])),
                                                      gridZeile(dreiSpieler()[0]), QStringLiteral("4711"));
        QVERIFY(ok.ok());
        // Schmidt's list line also has empty dates. They are stored empty without being reported,
        // because an empty date is a valid value and not an unreadable one.
        QVERIFY(ok->isEmpty());
        QCOMPARE(
            ReconciliationTexts::datumGeleert(QStringLiteral("Mueller, Lena"), s.value()),
            QStringLiteral("Der Spieler Mueller, Lena wurde gespeichert.\n\nDiese Felder enthielten kein "
                           "gültiges Datum und wurden leer gespeichert:\n\n") +
                genannt + QStringLiteral("\n\nTragen Sie die Daten auf der Seite \u201ESpieler\u201C nach."));
    }

    // A list written without private data: its empty address fields are no differences.
    void listWithoutPrivateDataComparesTheRest_data() {
        QTest::addColumn<bool>("headerLine"); // written by this program, or an older list
        QTest::newRow("header says so") << true;
        QTest::newRow("older list, every private field empty") << false;
    }
    void listWithoutPrivateDataComparesTheRest() {
        QFETCH(bool, headerLine);
        registerAnlegen();
        const QString path = m_pf->folders.exportDir + QStringLiteral("4711-beliebig-0.SKBc");
        QList<QStringList> rows = dreiSpieler();
        if (headerLine) {
            // The fourth argument makes the writer leave out the private data and say so in the
            // header; schreibeListe() passes false there.
            QVERIFY(MeldungErstellen(path, kopf(), rows, true, listFileKey()).ok());
        } else {
            // The loop runs over neighbouring file fields: street, postcode, town, the four phone
            // and fax numbers and the e-mail address. It depends on kb::Feld keeping them together
            // in that order.
            for (QStringList &r : rows)
                for (int f = Feld::Strasse; f <= Feld::EMail; ++f)
                    r[f].clear();
            schreibeListe(path, kopf(), rows);
        }
        const Result<MeldungTabelle> t = MeldungLesen(path, listFileKey());
        QVERIFY(t.ok());
        // Both kinds must be recognised. The second has no header line to go by, as the next check
        // shows, so the answer has to come from the private fields being empty for every player.
        QVERIFY(!t->fuehrtPrivateDaten());
        QCOMPARE(t->rows().contains(QStringList{"PrivateDaten", "", "0"}), headerLine);
        const QList<QStringList> zeilen = abgleichZeilen(*t);
        // Schmidt's register holds an address the list leaves out: no difference; Müller's name still is.
        QVERIFY(!weichtAb(zeilen[0], spieler("P100"), false));
        // The same row differs once private data count. This proves that the address is really
        // missing from the list and that the flag alone made the difference above.
        QVERIFY(weichtAb(zeilen[0], spieler("P100"), true));
        QVERIFY(weichtAb(zeilen[1], spieler("P200"), false));
        // Birth date is compared in either mode; street and e-mail drop out without private data.
        QVERIFY(vergleichbar(FeldNr::GebDat, false) && !vergleichbar(FeldNr::Strasse, false) &&
                !vergleichbar(FeldNr::EMail, false) && vergleichbar(FeldNr::EMail, true));

        // The report is not told about the missing private data; it has the table itself as an
        // argument and must find out from there.
        const Result<PreparedReport> report = Abgleichdruck::vorbereiten(m_pf->session.reportContext(), *t,
                                                                         zeilen, Abgleichdruck::Vollstaendig);
        QVERIFY2(report.ok(), qPrintable(report.error()));
        const ReportDataset &ds = report->datasets.first();
        // Columns are found by name, so these checks do not depend on where the layout flags stand
        // in the dataset.
        const auto flag = [&](int row, const char *name) {
            return ds.text(row, ds.columns.indexOf(QLatin1String(name)));
        };
        QCOMPARE(flag(0, "Fehler"), QStringLiteral("0"));
        // Müller's street does differ in the register, but a field that is not compared must not
        // be highlighted. His name still is.
        for (const char *c : {"AbwStrasse", "AbwPLZ", "AbwOrt", "AbwEMail"})
            QCOMPARE(flag(1, c), QStringLiteral("0"));
        QCOMPARE(flag(1, "AbwName"), QStringLiteral("1"));
        QTemporaryDir out;
        const QString text = renderedText(report, out.path(), true);
        if (const QString keep = qEnvironmentVariable("KB_ABGLEICH_PDF"); !keep.isEmpty()) {
            // QFile::copy() does not overwrite an existing file, so the copy of an earlier run has
            // to go first.
            QFile::remove(keep + QStringLiteral("-ohne-privat.pdf"));
            QFile::copy(out.path() + QStringLiteral("/out.pdf"), keep + QStringLiteral("-ohne-privat.pdf"));
        }
        QVERIFY2(text.contains(QStringLiteral("ohne private Daten gespeichert")), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("abweichend")), 2); // Müller and Neumann, not Schmidt

        // A list with private data says nothing and compares them.
        schreibeListe(path, kopf(), dreiSpieler());
        const Result<MeldungTabelle> voll = MeldungLesen(path, listFileKey());
        QVERIFY(voll->fuehrtPrivateDaten());
        const Result<PreparedReport> vollReport = Abgleichdruck::vorbereiten(
            m_pf->session.reportContext(), *voll, abgleichZeilen(*voll), Abgleichdruck::Vollstaendig);
        // The counterpart with full data: the notice must be absent, or readers would believe the
        // addresses had not been compared.
        QVERIFY(!vollReport->html.contains(ReconciliationTexts::ohnePrivateDaten));
    }

    // The trailing "-0" of an outgoing list is replaced by a two-digit number, starting at 01 and
    // moving on while that name is taken.
    void archiveNames_data() {
        QTest::addColumn<QStringList>("vorhanden");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("empty archive") << QStringList() << "4711-beliebig-01.SKBc";
        QTest::newRow("-01 present") << QStringList{"4711-beliebig-01.SKBc"} << "4711-beliebig-02.SKBc";
        // The match ignores letter case, so a file written as "-01.skbc" also occupies number 01.
        // Otherwise the same archive would give other names depending on the file system.
        QTest::newRow("-01 present in other letter case")
            << QStringList{"4711-BELIEBIG-01.skbc"} << "4711-beliebig-02.SKBc";
        // A file in the archive with the unnumbered name does not use up a number, so counting
        // still begins at 01.
        QTest::newRow("same name present") << QStringList{"4711-beliebig-0.SKBc"} << "4711-beliebig-01.SKBc";
    }
    void archiveNames() {
        QFETCH(QStringList, vorhanden);
        QFETCH(QString, erwartet);
        const QString archiv = m_pf->folders.archiveDir;
        QDir().mkpath(archiv);
        // Empty files are enough, as the name is chosen by what exists and not by content. Each
        // QFile closes at the end of its loop pass.
        for (const QString &n : vorhanden) {
            QFile f(archiv + n);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(archivName(archiv, QStringLiteral("4711-beliebig-0.SKBc")), erwartet);
    }

    void movingToTheArchiveKeepsTheBytes() {
        const QString exportDir = m_pf->folders.exportDir, archiv = m_pf->folders.archiveDir;
        QDir().mkpath(archiv);
        schreibeListe(exportDir + "4711-beliebig-0.skbc", kopf(), dreiSpieler());
        // Occupies number 01, so the move has to choose 02 and must not replace this file.
        QFile(archiv + "4711-beliebig-01.SKBc").open(QIODevice::WriteOnly);
        QFile in(exportDir + "4711-beliebig-0.skbc");
        QVERIFY(in.open(QIODevice::ReadOnly));
        // The bytes are read before the move, since the source is gone afterwards, and the file is
        // closed again because an open file cannot be renamed on every platform.
        const QByteArray bytes = in.readAll();
        in.close();
        const Result<QString> r =
            inArchivVerschieben(exportDir, archiv, QStringLiteral("4711-beliebig-0.skbc"));
        QVERIFY2(r.ok(), qPrintable(r.error()));
        // The name takes the next free number and the extension gets its usual spelling, though
        // the source ended in ".skbc".
        QCOMPARE(*r, QStringLiteral("4711-beliebig-02.SKBc"));
        QVERIFY(!QFile::exists(exportDir + "4711-beliebig-0.skbc"));
        QFile out(archiv + *r);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // Still a scrambled list that reads back, whatever the letter case of the extension was.
        QCOMPARE(out.readAll(), bytes);
        QCOMPARE(MeldungLesen(archiv + *r, listFileKey())->kopf(KopfZeile::Vereinsnummer),
                 QStringLiteral("4711"));
    }

    void aFailedMoveKeepsTheFile() {
        const QString exportDir = m_pf->folders.exportDir;
        schreibeListe(exportDir + "4711-beliebig-0.SKBc", kopf(), dreiSpieler());
        // The archive cannot be created: a file stands where the folder belongs.
        const QString blocked = m_pf->folders.programDir + QStringLiteral("kein-ordner/");
        // The file has the folder's name without the slash, so creating the folder fails on every
        // platform, without depending on access rights.
        QFile(m_pf->folders.programDir + QStringLiteral("kein-ordner")).open(QIODevice::WriteOnly);
        const Result<QString> r =
            inArchivVerschieben(exportDir, blocked, QStringLiteral("4711-beliebig-0.SKBc"));
        QVERIFY(!r.ok());
        QVERIFY(r.error().contains(QStringLiteral("konnte nicht nach")));
        // The received list may be the sole copy, so a move that cannot finish must leave it in
        // place.
        QVERIFY(QFile::exists(exportDir + "4711-beliebig-0.SKBc"));
    }

    // The first two kinds split the players between them: Schmidt on one list, the other two on
    // the other. The complete printout holds all three in list order. Neumann has no register
    // entry, so the name column of the register side reads "nicht vorhanden".
    void printoutSelections_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<QStringList>("sNamen");
        QTest::newRow("fehlerfrei") << int(Abgleichdruck::Fehlerfrei) << QStringList{"Schmidt"}
                                    << QStringList{"Schmidt"};
        QTest::newRow("Fehlerliste") << int(Abgleichdruck::Fehlerliste) << QStringList{"Mueller", "Neumann"}
                                     << QStringList{"Müller", "nicht vorhanden"};
        QTest::newRow("vollständig") << int(Abgleichdruck::Vollstaendig)
                                     << QStringList{"Schmidt", "Mueller", "Neumann"}
                                     << QStringList{"Schmidt", "Müller", "nicht vorhanden"};
    }
    void printoutSelections() {
        QFETCH(int, art);
        QFETCH(QStringList, namen);
        QFETCH(QStringList, sNamen);
        registerAnlegen();
        QList<QStringList> rows;
        for (const QStringList &z : dreiSpieler())
            rows << gridZeile(z);
        // aufbauen() leaves its rows in the temporary scratch dataset, and the test reads them
        // back from there, just as a later step of the printout would find them.
        QVERIFY(Abgleichdruck::aufbauen(rows, Abgleichdruck::Art(art), true).ok());
        const Result<ReportDataset> ds = ReportOutput::readDataset(ReportOutput::Scratch::Temp);
        QVERIFY(ds.ok());
        // The 33 columns in their order: list values, register values, flag.
        QStringList spalten = Abgleichdruck::listenSpalten();
        // The register side repeats the 16 list columns with an S in front. That puts list columns
        // at 0 to 15, register columns at 16 to 31 and the flag at 32, the numbers used in the
        // loop below.
        for (const QString &c : Abgleichdruck::listenSpalten())
            spalten << u'S' + c;
        spalten << QStringLiteral("Fehler");
        QCOMPARE(ds->columns, spalten);
        QStringList gedruckt, sGedruckt;
        for (int r = 0; r < ds->rows.size(); ++r) {
            gedruckt << ds->text(r, 0);
            sGedruckt << ds->text(r, 16);
            // The flag is "0" for Schmidt alone; a player missing from the register is flagged
            // just like one with differences.
            QCOMPARE(ds->text(r, 32),
                     gedruckt.last() == u"Schmidt" ? QStringLiteral("0") : QStringLiteral("1"));
        }
        QCOMPARE(gedruckt, namen);
        QCOMPARE(sGedruckt, sNamen);
    }

    void printoutDatesAndTheEmptyRow() {
        registerAnlegen();
        QVERIFY(
            Abgleichdruck::aufbauen({gridZeile(dreiSpieler()[0])}, Abgleichdruck::Vollstaendig, true).ok());
        Result<ReportDataset> ds = ReportOutput::readDataset(ReportOutput::Scratch::Temp);
        QVERIFY(ds.ok());
        // The position on the register side follows by adding 16, the number of list columns.
        // Schmidt has no senior date in the list or in the register, so both cells can be checked
        // with one player.
        const int sen = ds->columns.indexOf(QStringLiteral("SpBerechtSen"));
        // A missing date prints blank on both sides, never as the grid's ". ." mask.
        QCOMPARE(ds->text(0, sen), QString());
        QCOMPARE(ds->text(0, sen + 16), QString());
        QCOMPARE(ds->text(0, ds->columns.indexOf(QStringLiteral("SGebDat"))), QStringLiteral("12.03.2000"));

        // A grid holding only its empty row prints one row reading "nicht vorhanden".
        QVERIFY(Abgleichdruck::aufbauen({leereAbgleichZeile()}, Abgleichdruck::Fehlerliste, true).ok());
        ds = ReportOutput::readDataset(ReportOutput::Scratch::Temp);
        // One row also shows that the second call replaced Schmidt's row from the first instead of
        // adding to it.
        QCOMPARE(ds->rows.size(), 1);
        QCOMPARE(ds->text(0, 16), QStringLiteral("nicht vorhanden"));
    }

    void printoutAsPdf() {
        registerAnlegen();
        const QString path = m_pf->folders.exportDir + QStringLiteral("4711-beliebig-0.SKBc");
        schreibeListe(path, kopf(), dreiSpieler());
        const Result<MeldungTabelle> t = MeldungLesen(path, listFileKey());
        QVERIFY(t.ok());
        const Result<PreparedReport> report = Abgleichdruck::vorbereiten(
            m_pf->session.reportContext(), *t, abgleichZeilen(*t), Abgleichdruck::Vollstaendig);
        QVERIFY2(report.ok(), qPrintable(report.error()));
        // The differing fields are marked for the layout; the identical player has no mark.
        const ReportDataset &ds = report->datasets.first();
        const auto flag = [&](int row, const char *name) {
            return ds.text(row, ds.columns.indexOf(QLatin1String(name)));
        };
        QCOMPARE(flag(1, "AbwName"), QStringLiteral("1"));
        QCOMPARE(flag(1, "AbwStrasse"), QStringLiteral("1"));
        QCOMPARE(flag(1, "AbwSpBerechtSen"), QStringLiteral("1"));
        QCOMPARE(flag(1, "AbwVorname"), QStringLiteral("0"));
        QCOMPARE(flag(0, "AbwName"), QStringLiteral("0"));
        // Neumann's row as a whole is flagged, but his single fields are not: with no register
        // entry there is nothing to compare them with.
        QCOMPARE(flag(2, "AbwName"), QStringLiteral("0"));
        // The highlight sits on the register's value, "Müller" and not "Mueller", in line with
        // differenceRule(), where a differing list value colours the register side.
        QVERIFY(report->html.contains(QStringLiteral("bgcolor=\"#ff9b9b\"><b>Müller</b>")));

        QTemporaryDir out;
        const QString text = renderedText(report, out.path(), true);
        // To look at the pages: KB_ABGLEICH_PDF=/some/file.pdf
        if (const QString keep = qEnvironmentVariable("KB_ABGLEICH_PDF"); !keep.isEmpty()) {
            QFile::remove(keep);
            QFile::copy(out.path() + QStringLiteral("/out.pdf"), keep);
        }
        QVERIFY2(text.contains(QStringLiteral("Abgleich der Meldeliste (vollständig)")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("SV Grün-Weiß Wetzlar")));
        QVERIFY(text.contains(QStringLiteral("Anna Becker")));
        // The blank date mask belongs to the grid. Empty dates were already turned into blanks in
        // the dataset, and none may come back through the layout.
        QVERIFY2(!text.contains(QStringLiteral(". .")), qPrintable(text));
        // List values beside the register values, player by player.
        // Each player's list line above his register line, differing players marked.
        QVERIFY2(folgen(text, {"Meldung", "Schmidt",    "Lahnstr. 3",  "gleich",     "\n",
                               "Bestand", "Schmidt",    "Lahnstr. 3",  "\n",         "Meldung",
                               "Mueller", "01.08.2017", "Neue Str. 2", "abweichend", "\n",
                               "Bestand", "Müller",     "Alte Str. 1", "\n",         "Meldung",
                               "Neumann", "abweichend", "\n",          "Bestand",    "nicht vorhanden"}),
                 qPrintable(text));
        // folgen() would accept further marks between the parts it looks for; the count rules out
        // one on Schmidt's lines.
        QCOMPARE(text.count(QStringLiteral("abweichend")), 2);
    }
};

QTEST_MAIN(TestAbgleich)
#include "tst_abgleich.moc"
