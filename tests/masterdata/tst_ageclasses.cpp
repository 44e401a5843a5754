/*
 * Checks how birth dates map to age classes and how a class maps back to a range of birth years,
 * with the clock held at 10 May 2017. What counts is the calendar year: the age is 2017 minus the
 * birth year, whatever the day and month. Two tests call the functions directly with values at the
 * class limits. The third goes through the database: it stores players with an outdated class,
 * closes the folder and opens it again, and expects the classes to be recomputed by that second
 * opening.
 */
#include "core/clock.h"
#include "masterdata/ageclasses.h"
#include "testutil.h"

using namespace kbtest;

class TestAgeClasses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected classes and years below hold for 2017 only. With the real date they would shift
    // by one each year.
    void init() { kb::Clock::setFixed(QDateTime(QDate(2017, 5, 10), QTime(9, 0))); }
    void cleanup() { kb::Clock::setFixed(QDateTime()); }

    void classOfABirthDate_data() {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QString>("cls");
        QTest::newRow("future") << QDate(2018, 1, 1) << "";
        QTest::newRow("born this year") << QDate(2017, 1, 1) << "";
        // 2017 - 2013 = 4, although this child is still 3 on the fixed day. One birth year later
        // in age, 2012, the first class begins.
        QTest::newRow("4 years") << QDate(2013, 12, 31) << "";
        QTest::newRow("5 years") << QDate(2012, 1, 1) << "G - Junioren";
        QTest::newRow("6 years") << QDate(2011, 6, 1) << "G - Junioren";
        QTest::newRow("7 years") << QDate(2010, 6, 1) << "F - Junioren";
        QTest::newRow("10 years") << QDate(2007, 6, 1) << "E - Junioren";
        QTest::newRow("11 years") << QDate(2006, 6, 1) << "D - Junioren";
        QTest::newRow("14 years") << QDate(2003, 6, 1) << "C - Junioren";
        // Both ends of 2002 give 2017 - 2002 = 15 and so the same class, even though the child
        // born on 31 December is still 14 in May.
        QTest::newRow("15 years, first of January") << QDate(2002, 1, 1) << "B - Junioren";
        QTest::newRow("15 years, last of December") << QDate(2002, 12, 31) << "B - Junioren";
        QTest::newRow("18 years") << QDate(1999, 6, 1) << "A - Junioren";
        QTest::newRow("19 years") << QDate(1998, 6, 1) << "Senioren";
        // The upper limit: 2017 - 1917 = 100 is still Senioren, while 1916 gives 101 and no class.
        QTest::newRow("100 years") << QDate(1917, 6, 1) << "Senioren";
        QTest::newRow("101 years") << QDate(1916, 6, 1) << "";
    }
    void classOfABirthDate() {
        QFETCH(QDate, birth);
        QFETCH(QString, cls);
        QCOMPARE(kb::AgeClassOf(birth), cls);
    }

    void birthYearsOfAClass_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Senioren has no youngest-year partner class above it, so its range starts at the year
        // passed in, 1947, and ends at 2017 - 19 = 1998.
        QTest::newRow("Senioren") << 1 << 1947 << 1998;
        // A youth class spans two birth years: 2017 - 18 = 1999 and 2017 - 17 = 2000.
        QTest::newRow("A") << 2 << 1999 << 2000;
        QTest::newRow("B") << 3 << 2001 << 2002;
        QTest::newRow("D") << 5 << 2005 << 2006;
        QTest::newRow("G") << 8 << 2011 << 2012;
    }
    // Youth classes are also checked against AgeClassOf, using 1 March of the first year. Its
    // result is written with blanks, as in "G - Junioren", and the selector names without, so the
    // blanks are removed before comparing.
    void birthYearsOfAClass() {
        QFETCH(int, index);
        QFETCH(int, first);
        QFETCH(int, last);
        const auto range = kb::BirthYearRange(index, 1947);
        QVERIFY(range);
        QCOMPARE(range->first, first);
        QCOMPARE(range->last, last);
        // Every youth range agrees with the stored class of its years.
        if (index > 1)
            QCOMPARE(kb::AgeClassOf(QDate(first, 3, 1)).remove(u' '), kb::ageClassSelectorNames()[index]);
        // Index 0 stands for no single class and therefore yields no range.
        QVERIFY(!kb::BirthYearRange(0, 1947));
    }

    // A register with a player in each class range, one without birth date and one born in the
    // future: opening the folder gives the classes of the current year.
    void recomputedAtStart() {
        ProgramFolder pf;
        QVERIFY(pf.open());
        const QList<std::pair<QString, QString>> players = {{"2016-03-01", ""},
                                                            {"2013-07-01", ""},
                                                            {"2012-01-01", "G - Junioren"},
                                                            {"2009-12-31", "F - Junioren"},
                                                            {"2007-05-10", "E - Junioren"},
                                                            {"2005-01-01", "D - Junioren"},
                                                            {"2003-02-02", "C - Junioren"},
                                                            {"2001-11-11", "B - Junioren"},
                                                            {"1999-01-01", "A - Junioren"},
                                                            {"1998-12-31", "Senioren"},
                                                            {"1917-01-01", "Senioren"},
                                                            {"1916-12-31", ""},
                                                            {"2030-01-01", ""}};
        // Pass numbers count from 1 in list order. Every row starts with the class 'alt', which is
        // never a valid result, so a row that was not recomputed stands out.
        int nr = 0;
        for (const auto &[birth, cls] : players)
            exec("INSERT INTO Spieler (Passnummer, Name, GebDat, Altersklasse) VALUES (?, 'X', ?, 'alt')",
                 {QString::number(++nr), birth});
        // Without a birth date nothing can be computed, so the stored class has to survive the
        // reopening.
        exec("INSERT INTO Spieler (Passnummer, Name, GebDat, Altersklasse) VALUES ('ohne', 'Y', NULL, 'F - "
             "Junioren')");
        kb::Database::close();

        // Opened again as both programs open a folder.
        QVERIFY(pf.open());
        // Counting restarts so that each pass number meets the same list entry as when it was
        // inserted. The birth date is added to both sides only to name the player in a failure
        // message.
        nr = 0;
        for (const auto &[birth, cls] : players)
            QCOMPARE(scalar("SELECT Altersklasse FROM Spieler WHERE Passnummer = ?", {QString::number(++nr)})
                             .toString() +
                         u'|' + birth,
                     cls + u'|' + birth);
        QCOMPARE(scalar("SELECT Altersklasse FROM Spieler WHERE Passnummer = 'ohne'").toString(),
                 QStringLiteral("F - Junioren"));
    }
};

QTEST_MAIN(TestAgeClasses)
#include "tst_ageclasses.moc"
