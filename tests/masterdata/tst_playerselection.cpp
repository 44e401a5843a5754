/*
 * Checks how a player selection of class, birth years, activity and sex becomes a filter with
 * bound values and German texts, and how the list model and the repositories order and find
 * records. A selection comes from selectionOf, goes through kb::selectionFilter, and is either
 * compared as text or handed to PlayerRepository::list. The tests that need a database open their
 * own ProgramFolder first and insert their rows before they query. Year ranges follow from the
 * current date, so the clock is fixed before a test asks for them.
 */
#include "core/clock.h"
#include "masterdata/addresses.h"
#include "masterdata/players.h"
#include "masterdata/playerselection.h"
#include "masterdata/recordlistmodel.h"
#include "testutil.h"

#include <QAbstractItemModelTester>

using namespace kbtest;

namespace {

// Builds a selection as a class choice would leave it: years first, then the bounds derived from
// them. For aktiv, 0 means active, 1 not active and 2 no condition; for geschlecht, 0 is female, 1
// male and 2 no condition.
kb::PlayerSelection selectionOf(int classIndex, int aktiv, int geschlecht) {
    kb::PlayerSelection s;
    s.classIndex = classIndex;
    s.years = kb::classYears(classIndex);
    // Class 0 stands for "alle Spieler". It borrows the oldest selectable year only so that the
    // lower bound gets a year.
    if (classIndex == 0)
        s.years.first = QString::number(kb::oldestSelectableYear());
    s.lower = kb::lowerBound(s.years);
    s.upper = kb::upperBound(s.years);
    // The borrowed year has to go again after the bounds are computed; selection years are meant
    // to be empty when nobody picked any.
    if (classIndex == 0)
        s.years = {};
    s.aktiv = aktiv;
    s.geschlecht = geschlecht;
    return s;
}

} // namespace

// Qt Test calls init and cleanup around each test function and around each data row, so the fixed
// date holds for the _data rows' expectations too.
class TestPlayerSelection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With 2017 as the current year, class 5 covers 2005 to 2006, that is 2017 - 12 to 2017 - 11,
    // and class 1 ends at 1998, 2017 - 19. Another year here would shift the literal years
    // expected below.
    void init() { kb::Clock::setFixed(QDateTime(QDate(2017, 5, 10), QTime(9, 0))); }
    void cleanup() { kb::Clock::setFixed(QDateTime()); }

    // The summary keeps its separator ", " at the end when no sex is chosen, while the description
    // has none, so the trailing blanks in the expected texts are deliberate. For class 1 the
    // summary leaves out the years and the description names them.
    void filterSummaryAndDescription_data() {
        QTest::addColumn<int>("classIndex");
        QTest::addColumn<int>("aktiv");
        QTest::addColumn<int>("geschlecht");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("description");
        QTest::newRow("D-Junioren") << 5 << 2 << 2 << "(GebDat >= ?) AND (GebDat <= ?)"
                                    << QVariantList{"2005-01-01", "2006-12-31"}
                                    << "Altersklasse: D-Junioren, Jahrgang 2005 bis 2006, "
                                    << "D-Junioren, Jahrgang 2005 bis 2006";
        // Without a class the filter has no date condition and binds nothing; "Name > ''" gives
        // the further AND parts something to follow.
        QTest::newRow("everybody") << 0 << 2 << 2 << "(Name > '')" << QVariantList{}
                                   << "Altersklasse: alle Spieler, "
                                   << "alle Spieler";
        QTest::newRow("Senioren, active, female")
            << 1 << 0 << 0 << "(GebDat >= ?) AND (GebDat <= ?) AND (Aktiv = 1) AND (Geschlecht = 0)"
            << QVariantList{"1947-01-01", "1998-12-31"} << "Altersklasse: Senioren, aktiv, weiblich"
            << "Senioren, Jahrgang 1947 bis 1998, aktiv, weiblich";
        QTest::newRow("B-Junioren, active, male")
            << 3 << 0 << 1 << "(GebDat >= ?) AND (GebDat <= ?) AND (Aktiv = 1) AND (Geschlecht = 1)"
            << QVariantList{"2001-01-01", "2002-12-31"}
            << "Altersklasse: B-Junioren, Jahrgang 2001 bis 2002, aktiv, männlich"
            << "B-Junioren, Jahrgang 2001 bis 2002, aktiv, männlich";
        QTest::newRow("all, not active") << 0 << 1 << 2 << "(Name > '') AND (Aktiv = 0)" << QVariantList{}
                                         << "Altersklasse: alle Spieler, nicht aktiv, "
                                         << "alle Spieler, nicht aktiv";
    }
    void filterSummaryAndDescription() {
        QFETCH(int, classIndex);
        QFETCH(int, aktiv);
        QFETCH(int, geschlecht);
        QFETCH(QString, where);
        QFETCH(QVariantList, values);
        QFETCH(QString, summary);
        QFETCH(QString, description);
        const kb::PlayerSelection s = selectionOf(classIndex, aktiv, geschlecht);
        const kb::PlayerFilter f = kb::selectionFilter(s);
        QCOMPARE(f.where, where);
        // The values must stand in the order of the question marks in the where text: lower bound
        // first, then upper. They are ISO dates, unlike the German form of the bounds in the
        // selection.
        QCOMPARE(f.values, values);
        QCOMPARE(kb::selectionSummary(s), summary);
        QCOMPARE(kb::printDescription(s), description);
    }

    void oneYearIsNamedOnce() {
        kb::PlayerSelection s = selectionOf(5, 2, 2);
        // Only the years change here, the bounds still span 2005 to 2006: the texts are made from
        // the years alone.
        s.years = {"2005", "2005"};
        QCOMPARE(kb::selectionSummary(s), QStringLiteral("Altersklasse: D-Junioren, Jahrgang 2005, "));
        QCOMPARE(kb::printDescription(s), QStringLiteral("D-Junioren, Jahrgang 2005"));
        // Years picked with "alle Spieler" do not filter the printout, so it does not name them.
        s = selectionOf(0, 2, 2);
        s.years = {"2000", "2005"};
        QCOMPARE(kb::printDescription(s), QStringLiteral("alle Spieler"));
    }

    // The first year wins a conflict: a second year older than the first is replaced by it, so
    // 2009 and 2004 give 2009 to 2009. A single year fills the empty side.
    void yearPick_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("result");
        QTest::newRow("second empty") << "2005"
                                      << ""
                                      << "2005-2005";
        QTest::newRow("first empty") << ""
                                     << "2007"
                                     << "2007-2007";
        QTest::newRow("first newer") << "2009"
                                     << "2004"
                                     << "2009-2009";
        QTest::newRow("in order") << "2004"
                                  << "2009"
                                  << "2004-2009";
    }
    void yearPick() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, result);
        const kb::SelectionYears y = kb::afterYearPick({first, second});
        QCOMPARE(y.first + u'-' + y.second, result);
    }

    void yearEntries() {
        const QStringList entries = kb::yearSelectorEntries();
        // One empty entry for "no year" plus the 67 years from 2013 down to 1947, which are 4 and
        // 70 years before the fixed 2017.
        QCOMPARE(entries.size(), 68);
        QCOMPARE(entries.first(), QString());
        QCOMPARE(entries[1], QStringLiteral("2013"));
        QCOMPARE(entries.last(), QStringLiteral("1947"));
    }

    void germanOrderAndNearest_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("empty") << ""
                               << "Abel";
        // "ar" must stop at Ärger and not at Arndt: with ä sorted like a, Ärger comes first
        // because g precedes n.
        QTest::newRow("a finds the umlaut with its base letter") << "ar"
                                                                 << "Ärger";
        QTest::newRow("case ignored") << "MU"
                                      << "müller";
        QTest::newRow("umlaut typed") << QStringLiteral("Mül") << "müller";
        // Text that sorts behind all names gives the last row instead of no row.
        QTest::newRow("after all") << "zz"
                                   << "Zander";
    }
    void germanOrderAndNearest() {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        // The two numbers are the columns to sort by: name, then first name.
        kb::RecordListModel model({"Passnummer", "Name", "Vorname"}, 1, 2);
        // The tester is attached while the model is still empty, so it also watches the change
        // that setRows makes; a broken model rule then fails the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows({{1, {"1", "Zander", "T"}},
                       {2, {"2", "müller", "J"}},
                       {3, {"3", "Mustermann", "M"}},
                       {4, {"4", "Ärger", "A"}},
                       {5, {"5", "Abel", "B"}},
                       {6, {"6", "Abel", "A"}},
                       {7, {"7", "Arndt", "C"}}});
        QStringList order;
        for (int r = 0; r < model.rowCount(); ++r)
            order << model.index(r, 1).data().toString() + model.index(r, 2).data().toString();
        QCOMPARE(order,
                 (QStringList{"AbelA", "AbelB", "ÄrgerA", "ArndtC", "müllerJ", "MustermannM", "ZanderT"}));
        QCOMPARE(model.index(model.nearest(typed), 1).data().toString(), found);
        QCOMPARE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);
        // Ids stay with their records through sorting: id 7 is Arndt, set last but shown in row 3,
        // after two Abel and Ärger.
        QCOMPARE(model.rowOfId(7), 3);
        QCOMPARE(model.idAt(model.rowOfId(4)), 4);
    }

    void passNumberFoundWithoutRegardToCase_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("same") << "AB-1"
                              << "Abel";
        QTest::newRow("lower case") << "ab-1"
                                    << "Abel";
        QTest::newRow("blanks around") << " Ab-1 "
                                       << "Abel";
        // Needs case folding beyond ASCII: a comparison that folds only A to Z would miss Ö
        // against ö.
        QTest::newRow("umlaut in other case") << QStringLiteral("öz-7") << QStringLiteral("Özdemir");
        QTest::newRow("other number") << "AB-2"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void passNumberFoundWithoutRegardToCase() {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        ProgramFolder pf;
        QVERIFY(pf.open());
        exec("INSERT INTO Spieler (Passnummer, Name) VALUES ('AB-1', 'Abel')");
        exec(QStringLiteral("INSERT INTO Spieler (Passnummer, Name) VALUES ('ÖZ-7', 'Özdemir')"));
        const auto r = kb::PlayerRepository::findByPassnummer(typed);
        // A number that is not found is no error: the result is ok but holds no player, which the
        // next line turns into an empty name.
        QVERIFY(r.ok());
        QCOMPARE(r.value() ? r.value()->name : QString(), found);
    }

    void filterValuesAreBound() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        exec("INSERT INTO Spieler (Passnummer, Name, GebDat, Aktiv, Geschlecht) VALUES ('1', 'D', "
             "'2005-06-01', 1, 1)");
        // Born one day before the lower bound of 2005-01-01, so this row catches a bound that is
        // off by a day.
        exec("INSERT INTO Spieler (Passnummer, Name, GebDat, Aktiv, Geschlecht) VALUES ('2', 'C', "
             "'2004-12-31', 1, 1)");
        // In SQL a comparison with NULL is never true, so both date conditions leave this player
        // out.
        exec("INSERT INTO Spieler (Passnummer, Name, GebDat, Aktiv, Geschlecht) VALUES ('3', 'N', NULL, 1, "
             "1)");
        const auto d = kb::PlayerRepository::list(kb::selectionFilter(selectionOf(5, 2, 2)));
        QVERIFY(d.ok());
        QCOMPARE(d->size(), 1);
        QCOMPARE(d->first().cells.value(1), QStringLiteral("D"));
        // A player without birth date is only in "alle Spieler".
        const auto all = kb::PlayerRepository::list(kb::selectionFilter(selectionOf(0, 2, 2)));
        QCOMPARE(all->size(), 3);
        // Bounds that are no dates select nobody.
        kb::PlayerSelection broken = selectionOf(5, 2, 2);
        // The day and month without a year, as a bound looks when its year is missing.
        broken.lower = QStringLiteral("01.01.");
        QCOMPARE(kb::PlayerRepository::list(kb::selectionFilter(broken))->size(), 0);
    }

    // Namesakes stay in the order they were entered after one of them was saved: a server gives
    // rows back in no fixed order, an updated one often last.
    void namesakesKeepTheirOrder() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        for (const char *pass : {"1", "2", "3"}) {
            exec("INSERT INTO Spieler (Passnummer, Name, Vorname) VALUES (?, 'Abel', 'Anna')", {pass});
            // The pass number also goes into the club column, which gives the otherwise equal
            // addresses a mark to tell them apart.
            exec("INSERT INTO Adressen (AdrName, AdrVorname, AdrVerein) VALUES ('Abel', 'Anna', ?)", {pass});
        }
        // The first record is the one updated, since its move to the end would change the order
        // visibly, to 2, 3, 1.
        exec("UPDATE Spieler SET Ort = 'Lindenau' WHERE Passnummer = '1'");
        exec("UPDATE Adressen SET AdrOrt = 'Lindenau' WHERE AdrVerein = '1'");
        // The cell `column` of each row as the list shows them, sorted by name and first name.
        const auto shown = [](const kb::Result<QList<kb::ListRow>> &rows, int surname, int column) {
            QStringList cells;
            // Only the column positions count here, not the headings. Name and first name are
            // equal in all rows, so the order seen is that of the query, kept by the model's
            // sorting.
            kb::RecordListModel model({"1", "2", "3", "4", "5"}, surname, surname + 1);
            // A failed query becomes an empty list, which then fails the comparison with inOrder.
            model.setRows(rows.ok() ? rows.value() : QList<kb::ListRow>());
            for (int r = 0; r < model.rowCount(); ++r)
                cells << model.index(r, column).data().toString();
            return cells;
        };
        const QStringList inOrder{"1", "2", "3"};
        // Players: pass number, name, first name, class; addresses: salutation, club, name, ...
        QCOMPARE(shown(kb::PlayerRepository::list(kb::selectionFilter(selectionOf(0, 2, 2))), 1, 0), inOrder);
        QCOMPARE(shown(kb::AddressRepository::list(), 2, 1), inOrder);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc code has to be included after it.
QTEST_MAIN(TestPlayerSelection)
#include "tst_playerselection.moc"
