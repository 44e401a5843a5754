// The rules of assembling a registration list, without windows: seasons, windows, group code,
// title, candidates from the register, marks, take-over and removal, and the mail link.
#include "core/clock.h"
#include "lists/kaderblattmail.h"
#include "lists/kaderliste.h"
#include "lists/meldung.h"
#include "testutil.h"

#include <QUrl>

using namespace kb;
using namespace kb::Kaderliste;

namespace {

// A grid row with a pass number, a sort key and a mark.
KaderZeile zeile(const QString &pass, const QString &mark = Mark::frei) {
    // The row has the full grid width, mark column included; cells not set below stay empty, among
    // them Feld::Nr.
    KaderZeile r(kKaderSpalten);
    r[Feld::Passnummer] = pass;
    r[Feld::Name] = pass;
    // The pass number doubles as name and sort key, so a list of A, B and C is expected in just
    // that order after sorting.
    r[Feld::Sortierung] = pass;
    r[kMarkSpalte] = mark;
    return r;
}

// "A:0 B:2" -> rows with those pass numbers and marks.
QList<KaderZeile> rows(const QString &spec) {
    QList<KaderZeile> list;
    // Skipping empty parts turns an empty text into an empty list; otherwise it would give one row
    // with an empty pass number.
    for (const QString &item : spec.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u':');
        // An item without a colon gets the free mark.
        list << zeile(parts[0], parts.value(1, Mark::frei));
    }
    return list;
}

// Turns rows back into the notation that rows() reads, so a whole grid can be compared as one
// string that is easy to read when a test fails. An empty list gives an empty string.
QString describe(const QList<KaderZeile> &list) {
    QStringList out;
    for (const KaderZeile &r : list)
        out << r[Feld::Passnummer] + u':' + r[kMarkSpalte];
    return out.join(u' ');
}

// The running numbers are checked apart from describe, which leaves them out.
QString numbers(const QList<KaderZeile> &list) {
    QStringList out;
    for (const KaderZeile &r : list)
        out << r[Feld::Nr];
    return out.join(u',');
}

} // namespace

// Most tests work on rows in memory or on plain values. Those that need the register open a
// ProgramFolder of their own, which lives until the end of the test function. A candidate row and
// a list row belong together when their pass numbers are equal, and the mark of the candidate
// tells whether it is free (0), marked (1) or already taken over (2).
class TestKaderliste : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // fensterAltersklasse is called without a year, and the dates expected of it fit this day,
    // which lies in season 2017/2018. Another day here would need other dates in windows_data and
    // other players in candidatesFromRegister_data.
    void init() { Clock::setFixed(QDateTime(QDate(2017, 6, 1), QTime(12, 0))); }
    // The empty QDateTime takes the place of the fixed one, so the date does not carry over to the
    // next test.
    void cleanup() { Clock::setFixed({}); }

    // The proposed season changes on 1 May: 30 April 2018 still belongs to 2017/2018, and one day
    // later 2018/2019 is proposed. The turn of the year changes nothing, as 31 December 2017 and 1
    // January 2018 give the same season.
    void startSeason_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("season");
        QTest::newRow("1 January") << QDate(2018, 1, 1) << "2017/2018";
        QTest::newRow("30 April") << QDate(2018, 4, 30) << "2017/2018";
        QTest::newRow("1 May") << QDate(2018, 5, 1) << "2018/2019";
        QTest::newRow("31 December") << QDate(2017, 12, 31) << "2017/2018";
    }
    void startSeason() {
        QFETCH(QDate, today);
        QFETCH(QString, season);
        QCOMPARE(startSpielzeit(today), season);
    }

    void seasonButtons() {
        QCOMPARE(spielzeitVor(QStringLiteral("2017/2018")), QStringLiteral("2018/2019"));
        QCOMPARE(spielzeitZurueck(QStringLiteral("2017/2018")), QStringLiteral("2016/2017"));
        // The turn of the century shows that both years are counted back as full numbers: 2000
        // becomes 1999 and 2001 becomes 2000.
        QCOMPARE(spielzeitZurueck(QStringLiteral("2000/2001")), QStringLiteral("1999/2000"));
    }

    // The code is filled with zeros on the left up to four digits. An empty input becomes 0000,
    // which is the value for which titel leaves the code out of the title.
    void groupCodePadding_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("padded");
        QTest::newRow("one digit") << "7"
                                   << "0007";
        QTest::newRow("two digits") << "12"
                                    << "0012";
        QTest::newRow("empty") << ""
                               << "0000";
        QTest::newRow("four digits") << "4711"
                                     << "4711";
    }
    void groupCodePadding() {
        QFETCH(QString, typed);
        QFETCH(QString, padded);
        QCOMPARE(kennungAuffuellen(typed), padded);
    }

    void birthYearLists() {
        // For 2017 the list runs from the youngest year, 2017 - 4 = 2013, down to 2017 - 70 =
        // 1947, which makes 67 entries. The order matters, because yearRule works with positions
        // in this list and takes a higher position for an older year.
        const QStringList years = jahrgaenge(2017);
        QCOMPARE(years.size(), 67);
        QCOMPARE(years.first(), QStringLiteral("2013"));
        QCOMPARE(years.last(), QStringLiteral("1947"));
        // The two selectors count differently. The one for the Staffel begins with beliebig, while
        // the one for the Altersklasse begins with Senioren, so Senioren is at 0 there but has
        // index 1 in windows_data.
        QCOMPARE(altersklassenStaffel().first(), QStringLiteral("beliebig"));
        QCOMPARE(altersklassenStaffel().size(), 9);
        QCOMPARE(altersklassenAltersklasse().first(), QStringLiteral("Senioren"));
        QCOMPARE(altersklassenAltersklasse().last(), QStringLiteral("G-Junioren"));
    }

    // Positions: 0 the empty item, 1 = 2013 (youngest) ... 67 = 1947.
    void yearRule_data() {
        // The rule keeps von at the same year as bis or an older one, which means at the same or a
        // higher position. Positions 12 and 8 are 2002 and 2006 and stay. Positions 6 and 8 are
        // 2008 and 2006, the wrong way round, so bis moves to 6. If one side is empty it takes the
        // value of the other, and two empty sides stay empty.
        QTest::addColumn<int>("von");
        QTest::addColumn<int>("bis");
        QTest::addColumn<int>("newVon");
        QTest::addColumn<int>("newBis");
        QTest::newRow("older von, younger bis: kept") << 12 << 8 << 12 << 8;
        QTest::newRow("younger von pulls bis (bis 2006, von 2008)") << 6 << 8 << 6 << 6;
        QTest::newRow("empty von takes bis") << 0 << 9 << 9 << 9;
        QTest::newRow("empty bis takes von") << 9 << 0 << 9 << 9;
        QTest::newRow("both empty") << 0 << 0 << 0 << 0;
        QTest::newRow("same year") << 5 << 5 << 5 << 5;
    }
    void yearRule() {
        QFETCH(int, von);
        QFETCH(int, bis);
        QFETCH(int, newVon);
        QFETCH(int, newBis);
        // The extra parentheses keep the comma inside the braces from splitting the arguments of
        // the macro.
        QCOMPARE(jahrgangRegel({von, bis}), (JahrgangPositionen{newVon, newBis}));
    }

    // Each junior class here covers two birth years, and each step of the index moves the window
    // by two years: index 2 starts in 1999, index 5 in 1999 + 6 = 2005 and index 8 in 1999 + 12 =
    // 2011. Senioren end on the last day before the A-Junioren begin, so nobody falls between the
    // two. The open windows run to the end of 2017.
    void windows_data() {
        QTest::addColumn<int>("klasse"); // class selector index; -1 = kind 1
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::newRow("kind 1") << -1 << "01.01.1900"
                                << "31.12.2017";
        QTest::newRow("beliebig") << 0 << "01.01.1900"
                                  << "31.12.2017";
        QTest::newRow("Senioren") << 1 << "01.01.1900"
                                  << "31.12.1998";
        QTest::newRow("A-Junioren") << 2 << "01.01.1999"
                                    << "31.12.2000";
        QTest::newRow("D-Junioren") << 5 << "01.01.2005"
                                    << "31.12.2006";
        QTest::newRow("G-Junioren") << 8 << "01.01.2011"
                                    << "31.12.2012";
    }
    void windows() {
        QFETCH(int, klasse);
        QFETCH(QString, von);
        QFETCH(QString, bis);
        // A negative class stands for kind 1, which has no class selector and gets its year
        // directly. Its window must equal that of index 0, beliebig.
        const Geburtsfenster w = klasse < 0 ? fensterBeliebig(2017) : fensterAltersklasse(klasse);
        QCOMPARE(w, (Geburtsfenster{von, bis}));
    }

    // The window runs from the first day of the older year to the last day of the younger one,
    // both included. The dates are held as text in the form day, month, year.
    void yearWindow() {
        QCOMPARE(fensterJahrgang(QStringLiteral("2005"), QStringLiteral("2006")),
                 (Geburtsfenster{QStringLiteral("01.01.2005"), QStringLiteral("31.12.2006")}));
    }

    // For kind 2 an empty bis gives the title with a single year. For kind 3 the code 0000 counts
    // as no code and is left out, while 0042 is added with its leading zeros.
    void titles_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("kennung");
        QTest::addColumn<QString>("title");
        QTest::newRow("kind 1") << 1 << ""
                                << "0000"
                                << "Spielermeldung für beliebige Spieler des Vereins";
        QTest::newRow("kind 2 one year") << 2 << ""
                                         << "0000"
                                         << "Spielermeldung für Jahrgang 2005";
        QTest::newRow("kind 2 range") << 2 << "2006"
                                      << "0000"
                                      << "Spielermeldung für Jahrgang 2005 bis Jahrgang 2006";
        QTest::newRow("kind 3 no code") << 3 << ""
                                        << "0000"
                                        << "Spielermeldung für Staffel: Kreisliga A/2";
        QTest::newRow("kind 3 code") << 3 << ""
                                     << "0042"
                                     << "Spielermeldung für Staffel: Kreisliga A/2, Kennung: 0042";
        QTest::newRow("kind 4") << 4 << ""
                                << "0000"
                                << "Spielermeldung für Altersklasse D-Junioren";
    }
    void titles() {
        QFETCH(int, art);
        QFETCH(QString, bis);
        QFETCH(QString, kennung);
        QFETCH(QString, title);
        TitelAngaben a;
        // All fields are filled whatever the kind, so the test also shows that titel uses only
        // those of the given kind: with kind 4 the Staffel and the years must not appear.
        a.art = art;
        a.jahrgangVon = QStringLiteral("2005");
        a.jahrgangBis = bis;
        a.staffel = QStringLiteral("Kreisliga A/2");
        a.kennung = kennung;
        a.altersklasse = QStringLiteral("D-Junioren");
        QCOMPARE(titel(a), title);
    }

    // Sequences of clicks and button presses on two small grids.
    void marksTakeOverRemove_data() {
        // Grids are written as pass number and mark: 0 free, 1 marked, 2 taken over. The action is
        // a row of words carried out from left to right, so one case can check how several steps
        // work together.
        QTest::addColumn<QString>("candidates");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("candidatesAfter");
        QTest::addColumn<QString>("listAfter");
        QTest::newRow("click marks") << "A:0 B:0"
                                     << ""
                                     << "click0"
                                     << "A:1 B:0"
                                     << "";
        QTest::newRow("click unmarks") << "A:1 B:0"
                                       << ""
                                       << "click0"
                                       << "A:0 B:0"
                                       << "";
        QTest::newRow("click on taken candidate changes nothing") << "A:2 B:0"
                                                                  << ""
                                                                  << "click0"
                                                                  << "A:2 B:0"
                                                                  << "";
        QTest::newRow("mark all skips taken") << "A:2 B:0 C:1"
                                              << ""
                                              << "all"
                                              << "A:2 B:1 C:1"
                                              << "";
        QTest::newRow("unmark all keeps taken") << "A:2 B:1"
                                                << ""
                                                << "none"
                                                << "A:2 B:0"
                                                << "";
        // C and B are marked, so both become taken and are added to the list, where they are free
        // again and sorted as B, C. The candidates keep their own order, and A stays out.
        QTest::newRow("take over marked, sorted") << "C:1 A:0 B:1"
                                                  << ""
                                                  << "take"
                                                  << "C:2 A:0 B:2"
                                                  << "B:0 C:0";
        // Taking over also clears the marks that were already in the list: B goes from 1 to 0, and
        // the new row A is sorted in before it.
        QTest::newRow("take over into existing list, list marks cleared") << "A:1 B:2 C:0"
                                                                          << "B:1"
                                                                          << "take"
                                                                          << "A:2 B:2 C:0"
                                                                          << "A:0 B:0";
        // Marking all skips A, which is already taken, so only B is marked and taken over. That is
        // how a player is kept from being in the list twice.
        QTest::newRow("taking over twice is impossible") << "A:2 B:0"
                                                         << "A:0"
                                                         << "all take"
                                                         << "A:2 B:2"
                                                         << "A:0 B:0";
        QTest::newRow("nothing marked takes nothing") << "A:0 B:2"
                                                      << "B:0"
                                                      << "take"
                                                      << "A:0 B:2"
                                                      << "B:0";
        // A is marked in the list, so its row goes and the candidate with the same pass number
        // falls from 2 to 0, ready to be taken again. B is unmarked and stays taken.
        QTest::newRow("remove frees the candidate") << "A:2 B:2"
                                                    << "A:1 B:0"
                                                    << "remove"
                                                    << "A:0 B:2"
                                                    << "B:0";
        QTest::newRow("remove the last player") << "A:2"
                                                << "A:1"
                                                << "remove"
                                                << "A:0"
                                                << "";
        // X has no candidate that could be set free. The row then stays in the list, still marked,
        // instead of being lost.
        QTest::newRow("marked row without candidate stays marked") << "A:0"
                                                                   << "X:1 Y:0"
                                                                   << "remove"
                                                                   << "A:0"
                                                                   << "X:1 Y:0";
        // After remove, candidate A is at 0 and the list holds only B. The click sets A to 1, and
        // take makes it 2 and puts it back in front of B.
        QTest::newRow("remove then take again") << "A:2 B:2"
                                                << "A:1 B:0"
                                                << "remove click0 take"
                                                << "A:2 B:2"
                                                << "A:0 B:0";
    }
    void marksTakeOverRemove() {
        QFETCH(QString, candidates);
        QFETCH(QString, list);
        QFETCH(QString, action);
        QFETCH(QString, candidatesAfter);
        QFETCH(QString, listAfter);
        QList<KaderZeile> k = rows(candidates);
        QList<KaderZeile> l = rows(list);
        // The steps share k and l, so each word sees what the one before it left. click0 needs at
        // least one candidate, because it goes straight to the first row.
        for (const QString &a : action.split(u' ')) {
            if (a == u"click0")
                markeUmschalten(k[0]);
            else if (a == u"all")
                alleMarkieren(k, true);
            else if (a == u"none")
                alleMarkieren(k, false);
            else if (a == u"take")
                uebernehmen(k, l);
            else if (a == u"remove")
                entfernen(k, l);
        }
        QCOMPARE(describe(k), candidatesAfter);
        QCOMPARE(describe(l), listAfter);
        // The list must be numbered from 1 without gaps. Since rows() leaves the number empty,
        // these numbers can only come from uebernehmen or entfernen. They have to renumber even
        // when no row moves, as in the case where nothing is marked.
        QStringList expected;
        for (int i = 1; i <= l.size(); ++i)
            expected << QString::number(i);
        QCOMPARE(numbers(l), expected.join(u','));
    }

    void takeOverSortsByNameInGermanOrder() {
        QList<KaderZeile> k = rows("1:1 2:1 3:1");
        // With a plain comparison of character codes the order would be ZanderTim, abelAnna,
        // ÖzdemirCan. German order ignores case and puts Ö with O, which gives the reverse of the
        // order entered here.
        k[0][Feld::Sortierung] = QStringLiteral("ZanderTim");
        k[1][Feld::Sortierung] = QStringLiteral("ÖzdemirCan");
        k[2][Feld::Sortierung] = QStringLiteral("abelAnna");
        QList<KaderZeile> l;
        // The return value is the number of rows taken over.
        QCOMPARE(uebernehmen(k, l), 3);
        QCOMPARE(describe(l), QStringLiteral("3:0 2:0 1:0"));
    }

    void loadedListMarksItsPlayers() {
        // The second cell of a table row is matched with the pass numbers, which finds B and Z.
        // The first row, the empty one and the two with the word Passnummer match no candidate and
        // must do no harm.
        const MeldungTabelle t({{"Art", "", "4"},
                                {},
                                {"1", "B", "x"},
                                {"", "Passnummer", "Name"},
                                {"2", "Z", "y"},
                                {"3", "Passnummer"}});
        QList<KaderZeile> k = rows("A:0 B:0 C:2 Z:0");
        // Marks are only set here, not taken back: C is missing from the table and still keeps its
        // 2.
        markiereGeladene(k, t);
        QCOMPARE(describe(k), QStringLiteral("A:0 B:1 C:2 Z:1"));
    }

    // The sex filter takes 0 for female, 1 for male and 2 for all. The activity filter takes 0 for
    // active, 1 for inactive and 2 for all, so 0 is a real choice in both and not an empty filter.
    void candidatesFromRegister_data() {
        QTest::addColumn<int>("klasse");
        QTest::addColumn<int>("geschlecht");
        QTest::addColumn<int>("aktiv");
        QTest::addColumn<QStringList>("passes");
        QTest::newRow("D-Junioren, all, all") << 5 << 2 << 2 << QStringList{"ab123", "MU-200", "MU-300"};
        QTest::newRow("D-Junioren, male, active") << 5 << 1 << 0 << QStringList{"MU-200"};
        QTest::newRow("D-Junioren, female") << 5 << 0 << 2 << QStringList{"ab123"};
        QTest::newRow("D-Junioren, inactive") << 5 << 2 << 1 << QStringList{"MU-300"};
        // German order: "ohm" between Müller and Özdemir; the player without birth date never comes.
        QTest::newRow("beliebig") << 0 << 2 << 2
                                  << QStringList{"ab123", "ME-400", "MU-200", "MU-300", "OH-600", "OE-500"};
    }
    void candidatesFromRegister() {
        QFETCH(int, klasse);
        QFETCH(int, geschlecht);
        QFETCH(int, aktiv);
        QFETCH(QStringList, passes);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        kbtest::loadFixture(QStringLiteral("masterdata/spieler_2017.sql"));
        // Class 0 goes through fensterAltersklasse as well and gives the open window of beliebig.
        const Result<QList<KaderZeile>> k = kandidaten(fensterAltersklasse(klasse), geschlecht, aktiv);
        QVERIFY2(k.ok(), qPrintable(k.error()));
        QStringList got;
        for (const KaderZeile &r : k.value())
            got << r[Feld::Passnummer];
        // The order is compared along with the content, so this also checks the sorting by name.
        QCOMPARE(got, passes);
    }

    void candidateRowHoldsThePlayerLine() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        // The player has a value of each sort: a date to convert, the date 1899-12-30, which must
        // count as no date, and NULL in two date columns.
        kbtest::exec(QStringLiteral(
            "INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, SpielBerPflicht, SpielBerFreund, "
            "Strasse, PLZ, "
            "Ort, Telefon1, Telefon2, TelMobil, Telefax, EMail, SpBerEnde, SpielBerSenioren, Geschlecht, "
            "Aktiv, "
            "Status, VStatus, VertragVon, VertragBis) VALUES ('P1', 'Groß', 'Jörg', '2005-03-04', "
            "'2016-08-01', "
            "'1899-12-30', 'Weg 1', '12345', 'Ort', 't1', 't2', 'm', 'f', 'e@x', NULL, NULL, 1, 0, "
            "'Vertragsspieler', 'Junioren', '2017-07-01', '2018-06-30')"));
        // The open window with 2 for both filters lets each complete player through who was born
        // by the end of 2017.
        const Result<QList<KaderZeile>> k = kandidaten(fensterBeliebig(2017), 2, 2);
        QVERIFY(k.ok());
        QCOMPARE(k->size(), 1);
        // Dates change from the database form to day, month, year, so 2005-03-04 becomes
        // 04.03.2005. The missing dates become empty texts, the sort key is name and first name
        // joined as GroßJörg, and the 0 at the end is the free mark.
        const QStringList expected = {
            "1",   "P1", "Groß", "Jörg", "04.03.2005", "01.08.2016", "", "Weg 1", "12345",
            "Ort", "t1", "t2",   "m",    "f",          "e@x",        "", "",      "GroßJörg",
            "1",   "0",  "1",    "1",    "01.07.2017", "30.06.2018", "0"};
        // The whole row is compared, so a column that is added or moved in the grid has to be
        // changed here too.
        QCOMPARE(k->first(), expected);
    }

    // Namesakes are numbered in the order they were entered, also after one of them was saved.
    void namesakesNumberedInEnteredOrder() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        // Name, first name and birth date are the same for all three, so only the order of entry
        // can tell them apart.
        for (const char *pass : {"P1", "P2", "P3"})
            kbtest::exec(QStringLiteral("INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat) VALUES "
                                        "(?, 'Abel', 'Anna', '2006-03-01')"),
                         {QString::fromLatin1(pass)});
        // SQL promises no order among equal rows, and saving one of them may change the order in
        // which they are read. P1 must still come first.
        kbtest::exec(QStringLiteral("UPDATE Spieler SET Ort = 'Lindenau' WHERE Passnummer = 'P1'"));
        const Result<QList<KaderZeile>> k = kandidaten(fensterBeliebig(2017), 2, 2);
        QVERIFY(k.ok());
        QStringList numbered;
        for (const KaderZeile &r : *k)
            numbered << r[Feld::Nr] + u' ' + r[Feld::Passnummer];
        QCOMPARE(numbered, (QStringList{"1 P1", "2 P2", "3 P3"}));
    }

    // Incomplete players are named, never candidates, and never deleted.
    void incompletePlayersNamedNotOffered() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        kbtest::loadFixture(QStringLiteral("masterdata/spieler_2017.sql"));
        // Four players are incomplete in different ways. An empty text, NULL and blanks all count
        // as missing, both for the pass number and for the name.
        kbtest::exec(QStringLiteral("INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat) VALUES "
                                    "('', 'Weber', 'Jonas', '2006-03-01')"));
        kbtest::exec(QStringLiteral("INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat) VALUES "
                                    "(NULL, 'Adam', 'Eva', '2006-03-01')"));
        kbtest::exec(QStringLiteral("INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat) VALUES "
                                    "('X1', ' ', 'Lena', '2006-03-01')"));
        // This player lacks both pass number and name. He is expected only among those without a
        // pass number, shown as (ohne Namen), and not a second time among those without a name.
        kbtest::exec(QStringLiteral("INSERT INTO Spieler (Passnummer, Name, GebDat) VALUES "
                                    "('  ', NULL, '2006-03-01')"));
        // Counted after the last insert and again at the end, so a row deleted by either query
        // would show.
        const int before = kbtest::scalar(QStringLiteral("SELECT COUNT(*) FROM Spieler")).toInt();
        const Result<Unvollstaendige> u = unvollstaendigeSpieler();
        QVERIFY(u.ok());
        // The names come sorted and not as entered: Weber was added before Adam.
        QCOMPARE(u->ohnePassnummer, (QStringList{"(ohne Namen)", "Adam, Eva", "Weber, Jonas"}));
        QCOMPARE(u->ohneName, QStringList{"Passnummer X1 (Lena)"});
        // The players are separated by semicolons because a name already contains a comma. The
        // second group is added only with its own heading, and the closing sentence tells where to
        // complete the entries.
        QCOMPARE(SquadListTexts::nichtAngeboten(*u),
                 QStringLiteral("Nicht angeboten werden Spieler ohne Passnummer: (ohne Namen); Adam, Eva; "
                                "Weber, Jonas – und ohne Namen: Passnummer X1 (Lena). Auf der Seite "
                                "„Spieler“ können sie ergänzt werden."));
        const Result<QList<KaderZeile>> k = kandidaten(fensterBeliebig(2017), 2, 2);
        QVERIFY(k.ok());
        // The trim matters, because a pass number or name made of blanks would pass a plain check
        // for empty text.
        for (const KaderZeile &r : *k) {
            QVERIFY(!r[Feld::Passnummer].trimmed().isEmpty());
            QVERIFY(!r[Feld::Name].trimmed().isEmpty());
        }
        QCOMPARE(kbtest::scalar(QStringLiteral("SELECT COUNT(*) FROM Spieler")).toInt(), before);
    }

    // At most 20 names are written out and the rest is given as a number: of 23 players, S1 to S20
    // are named and 3 are counted.
    void longListOfIncompletePlayersIsCut() {
        Unvollstaendige u;
        for (int i = 1; i <= 23; ++i)
            u.ohnePassnummer << QStringLiteral("S%1").arg(i);
        const QString text = SquadListTexts::nichtAngeboten(u);
        QVERIFY2(text.contains(QStringLiteral("S19; S20 und 3 weitere.")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("S21")));
        // With nobody to name, the text is empty, without even the opening words.
        QCOMPARE(SquadListTexts::nichtAngeboten({}), QString());
    }

    // Subject and body are percent-encoded as UTF-8, so Ü becomes %C3%9C and a blank becomes %20.
    // The & must become %26, because a bare one would end the subject and start a new field.
    void mailLinkIsEncoded_data() {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("link");
        QTest::newRow("umlauts, blanks and &")
            << "jugend@tsv-nord.example"
            << "Spielerkaderblatt SV Über & Söhne"
            << "01.06.2017, Spielermeldung für Jahrgang 2005"
            << "mailto:jugend@tsv-nord.example?subject=Spielerkaderblatt%20SV%20%C3%9Cber%20%26%20S%C3%B6hne"
               "&body=01.06.2017%2C%20Spielermeldung%20f%C3%BCr%20Jahrgang%202005";
        // The ? and = in the recipient are encoded, so the cc part stays inside the address and
        // does not become a field of the mail. The @ stays readable.
        QTest::newRow("recipient cannot add fields")
            << "a@b.example?cc=x@y.example"
            << "S"
            << "a=b&c"
            << "mailto:a@b.example%3Fcc%3Dx@y.example?subject=S&body=a%3Db%26c";
        // A single line feed in the body becomes the pair %0D%0A, the line break that mailto links
        // use.
        QTest::newRow("line breaks as CR LF") << "a@b.example"
                                              << "S"
                                              << "eins\nzwei"
                                              << "mailto:a@b.example?subject=S&body=eins%0D%0Azwei";
    }
    void mailLinkIsEncoded() {
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, link);
        const QUrl url = KaderblattMail::standardMailLink(to, subject, body);
        QVERIFY(url.isValid());
        // The encoded form is compared, because toString of a QUrl may show some escapes decoded
        // and would hide a difference.
        QCOMPARE(QString::fromLatin1(url.toEncoded()), link);
    }

    // Sending needs a saved list and four filled fields, the name and mail address of two people.
    void sendCondition_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("allowed");
        const QStringList all{"Hans Meier", "hans@x", "Ute Brandt", "ute@y"};
        QTest::newRow("saved and filled") << true << all << true;
        QTest::newRow("filled, not saved") << false << all << false;
        // Each round empties one field in a copy of the full list, which gives four rows. That way
        // a field left out of the condition shows up by its number in the row name.
        for (int i = 0; i < 4; ++i) {
            QStringList f = all;
            f[i].clear();
            QTest::addRow("saved, field %d empty", i) << true << f << false;
        }
    }
    void sendCondition() {
        QFETCH(bool, saved);
        QFETCH(QStringList, fields);
        QFETCH(bool, allowed);
        QCOMPARE(KaderblattMail::mailTest(saved, fields), allowed);
    }
};

// The rules tested here need no windows, so an application object without a GUI is enough. The moc
// include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestKaderliste)
#include "tst_kaderliste.moc"
