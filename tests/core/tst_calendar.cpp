// Holidays, Easter, typed dates, ages and the version marker of program files.
#include "core/calendar.h"
#include "core/clock.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using kb::Clock::setFixed;
using kbtest::ymd;

namespace {

// The holiday rules once more, written day by day and independently of the library's table:
// every rule is a predicate on the day, a later match overrides an earlier one.
QString expectedName(const QDate &day, int region) {
    // The day must be valid and lie in 1900 to 2099, since the Easter rule below uses constants
    // for those years alone.
    const int year = day.year();
    // Gauss's rule with the two exceptions, for 1900 to 2099.
    const int a = year % 19, b = year % 4, c = year % 7;
    // For 2017, a = 3, b = 1 and c = 1, so dd = 81 % 30 = 21 and e = 137 % 7 = 4. Easter is then
    // 25 days after 22 March, on 16 April.
    const int dd = (19 * a + 24) % 30, e = (2 * b + 4 * c + 6 * dd + 5) % 7;
    QDate easter = QDate(year, 3, 22).addDays(dd + e);
    // The raw sum dd + e can reach 35, which is 26 April, and that date is pulled back a week. In
    // 1981 dd = 29 and e = 6 give 26 April, so Easter is 19 April. In 1954 dd = 28, e = 6 and a =
    // 16 give 25 April, which the second branch turns into 18 April.
    if (easter == QDate(year, 4, 26))
        easter = QDate(year, 4, 19);
    else if (easter == QDate(year, 4, 25) && dd == 28 && e == 6 && a > 10)
        easter = QDate(year, 4, 18);
    // Signed distance in days: negative before Easter Sunday, 0 on it, positive after it.
    const int fromEaster = int(easter.daysTo(day));

    const QDate christmas(year, 12, 25);
    // 25 December minus its weekday number gives the Sunday before it (7 days back on a Sunday).
    const QDate advent4 = christmas.addDays(-christmas.dayOfWeek());
    // The Sundays before Christmas are counted back from the fourth Advent. In 2016 that is 18
    // December, so -21 is 27 November, -28 is 20 November, -32 is Wednesday 16 November and -35 is
    // 13 November.
    const int fromAdvent4 = int(advent4.daysTo(day));

    const bool sunday = day.dayOfWeek() == Qt::Sunday;
    const auto is = [&](int m, int d) { return day.month() == m && day.day() == d; };
    const auto in = [region](std::initializer_list<int> regions) {
        return std::find(regions.begin(), regions.end(), region) != regions.end();
    };
    const QDate mayFirst(year, 5, 1);
    // Second Sunday in May: the remainder leads to the first Sunday, 0 days if 1 May is one, and 7
    // more lead to the second. In 2017 1 May is a Monday, so 6 + 7 days give 14 May. In 2008 the
    // result, 11 May, is also Easter plus 49, so the day moves to 4 May.
    QDate mothersDay = mayFirst.addDays((7 - mayFirst.dayOfWeek()) % 7 + 7);
    if (mothersDay == easter.addDays(49))
        mothersDay = mothersDay.addDays(-7);

    QString name;
    // Overwrites the name on each match, so the order of the calls below is the order of
    // precedence. Moving a line can change the result on days where two rules meet.
    const auto rule = [&name](bool matches, const char *text) {
        if (matches)
            name = QString::fromUtf8(text);
    };
    rule(fromEaster == -48, "Rosenmontag");
    rule(fromEaster == -47, "Fastnacht");
    rule(fromEaster == -46, "Aschermittwoch");
    rule(fromEaster == -7, "Palmsonntag");
    rule(fromEaster == -3, "Gründonnerstag");
    rule(day == mothersDay, "Muttertag");
    // The first Sunday in October is the one with a day number up to 7. It can fall on 3 October,
    // as in 2021, and then the later rule for that date replaces it.
    rule(sunday && day.month() == 10 && day.day() <= 7, "Erntedankfest");
    rule(is(12, 31), "Silvester");
    rule(fromAdvent4 == -21, "1. Advent");
    rule(fromAdvent4 == -14, "2. Advent");
    rule(fromAdvent4 == -7, "3. Advent");
    rule(fromAdvent4 == 0, "4. Advent");
    // Has to come after the Advent rules: when 24 December is a Sunday, as in 2017, it is also the
    // fourth Advent, and Heiligabend is the name expected.
    rule(is(12, 24), "Heiligabend");
    rule(is(1, 1), "Neujahr");
    rule(is(5, 1), "Maifeiertag");
    rule(is(10, 3), "Tag der deutschen Einheit");
    rule(is(11, 1), "Allerheiligen");
    rule(fromAdvent4 == -28, "Totensonntag");
    rule(fromAdvent4 == -32 && in({12}), "Buß- und Bettag");
    rule(fromAdvent4 == -35, "Volkstrauertag");
    rule(is(12, 25), "1. Weihnachtstag");
    rule(is(12, 26), "2. Weihnachtstag");
    rule(fromEaster == -2, "Karfreitag");
    rule(fromEaster == 0, "Ostersonntag");
    rule(fromEaster == 1, "Ostermontag");
    // Has to follow the rule for 1 May. Easter 2008 was on 23 March, so day 39 after it is 1 May
    // and takes the name from Maifeiertag.
    rule(fromEaster == 39, "Christi Himmelfahrt");
    rule(fromEaster == 49, "Pfingstsonntag");
    rule(fromEaster == 50, "Pfingstmontag");
    rule(fromEaster == 60 && in({2, 9, 12, 15}), "Fronleichnam");
    rule(is(1, 6) && in({0, 1, 13}), "Heilige 3 Könige");
    rule(is(8, 15) && in({1, 11}), "Mariä Himmelfahrt");
    rule(is(10, 31) && in({3, 7, 12, 13, 15}), "Reformationstag");
    // Still a null string if no rule matched. QString treats null and empty as equal, so it
    // compares equal to any empty name.
    return name;
}

// Returns the full path of the new file, or an empty string if opening fails or fewer bytes are
// written than given. Callers check for the empty string before they use the path.
QString writeTemp(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// The marker's keyword, assembled at run time so that this program's own file does not contain it.
QByteArray markerKeyword() {
    // The two halves are separate literals joined only in memory. This matters to
    // fileVersionOfThisProgram, which has the running executable itself searched for its version.
    return QByteArray("KBFILE").append("VERSION=");
}

} // namespace

// Qt Test runs a slot once per row of the _data slot of the same name, and QFETCH reads the
// columns by the names and types declared there. The holiday tests check the library twice:
// against dates typed in by hand, and against expectedName for every day of selected years.
class TestCalendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void easterSunday_data();
    void easterSunday();

    void holidayName_data();
    void holidayName();
    void holidaysAgreeWithRules_data();
    void holidaysAgreeWithRules();
    void sharedTableCoversItsYears();
    void noYearZero();

    void ageInYears_data();
    void ageInYears();
    void isDigitsOnly_data();
    void isDigitsOnly();
    void parseGermanDate_data();
    void parseGermanDate();
    void formatGermanDateOfNoDate();

    void fileVersionText_data();
    void fileVersionText();
    void fileVersionOfThisProgram();
    void fileDateOfMissingFileIsNow();
};

void TestCalendar::cleanup() {
    // Qt Test calls this after every test function and every data row, even a failed one, so a
    // moment fixed by one test is not carried into the next.
    setFixed(QDateTime());
}

void TestCalendar::easterSunday_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("expected");
    // The exception rows are years in which the plain formula lands on 25 or 26 April, one week
    // later than the date expected here.
    QTest::newRow("1954, exception 25 -> 18 April") << 1954 << ymd(1954, 4, 18);
    QTest::newRow("1981, exception 26 -> 19 April") << 1981 << ymd(1981, 4, 19);
    QTest::newRow("2008, in March") << 2008 << ymd(2008, 3, 23);
    QTest::newRow("2016") << 2016 << ymd(2016, 3, 27);
    QTest::newRow("2017") << 2017 << ymd(2017, 4, 16);
    QTest::newRow("2049, exception 25 -> 18 April") << 2049 << ymd(2049, 4, 18);
    QTest::newRow("2076, exception 26 -> 19 April") << 2076 << ymd(2076, 4, 19);
}

void TestCalendar::easterSunday() {
    QFETCH(int, year);
    QFETCH(QDate, expected);
    QCOMPARE(kb::EasterSunday(year), expected);
    // Checks the weekday apart from the date, which also catches a row whose expected date was
    // typed wrongly.
    QCOMPARE(kb::EasterSunday(year).dayOfWeek(), int(Qt::Sunday));
}

void TestCalendar::holidayName_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("expected");
    // The names contain umlauts as UTF-8 bytes, so they are converted explicitly. The tags are
    // kept in plain ASCII.
    const auto row = [](const char *tag, QDate d, int region, const char *name) {
        QTest::newRow(tag) << d << region << QString::fromUtf8(name);
    };
    // These three rows belong together: with Easter on 23 March 2008, Muttertag gives way to
    // Pfingstsonntag and moves a week, and Himmelfahrt lands on 1 May.
    row("Muttertag moved before Pfingsten 2008", ymd(2008, 5, 4), 9, "Muttertag");
    row("Pfingstsonntag on second Sunday of May 2008", ymd(2008, 5, 11), 9, "Pfingstsonntag");
    row("Christi Himmelfahrt beats Maifeiertag 2008", ymd(2008, 5, 1), 9, "Christi Himmelfahrt");
    row("Maifeiertag 2017", ymd(2017, 5, 1), 9, "Maifeiertag");
    row("Muttertag 2017", ymd(2017, 5, 14), 9, "Muttertag");
    // With Christmas on a Sunday the fourth Advent must be a full week earlier, on 18 December,
    // and not 25 December itself.
    row("4. Advent 2016, Christmas on Sunday", ymd(2016, 12, 18), 9, "4. Advent");
    row("4. Advent 2022, Christmas on Sunday", ymd(2022, 12, 18), 9, "4. Advent");
    row("1. Advent 2016", ymd(2016, 11, 27), 9, "1. Advent");
    row("Totensonntag 2016", ymd(2016, 11, 20), 9, "Totensonntag");
    row("Volkstrauertag 2016", ymd(2016, 11, 13), 9, "Volkstrauertag");
    row("1. Weihnachtstag 2016", ymd(2016, 12, 25), 9, "1. Weihnachtstag");
    row("1. Weihnachtstag 2022", ymd(2022, 12, 25), 9, "1. Weihnachtstag");
    row("Heiligabend beats 4. Advent 2017", ymd(2017, 12, 24), 9, "Heiligabend");
    row("Heiligabend beats 4. Advent 2023", ymd(2023, 12, 24), 9, "Heiligabend");
    row("Einheit beats Erntedank 2021", ymd(2021, 10, 3), 9, "Tag der deutschen Einheit");
    row("Erntedankfest 2017", ymd(2017, 10, 1), 9, "Erntedankfest");
    row("Rosenmontag 2017", ymd(2017, 2, 27), 9, "Rosenmontag");
    row("Karfreitag 2017", ymd(2017, 4, 14), 9, "Karfreitag");
    row("Silvester", ymd(2017, 12, 31), 9, "Silvester");
    // Regional holidays are tested in pairs: the same date must have its name in a region that
    // keeps the day and an empty name in one that does not.
    row("Fronleichnam region 9", ymd(2017, 6, 15), 9, "Fronleichnam");
    row("no Fronleichnam region 0", ymd(2017, 6, 15), 0, "");
    row("Buss- und Bettag region 12", ymd(2016, 11, 16), 12, "Buß- und Bettag");
    row("no Buss- und Bettag region 9", ymd(2016, 11, 16), 9, "");
    row("Heilige 3 Koenige region 0", ymd(2017, 1, 6), 0, "Heilige 3 Könige");
    row("Heilige 3 Koenige region 1", ymd(2017, 1, 6), 1, "Heilige 3 Könige");
    row("Heilige 3 Koenige region 13", ymd(2017, 1, 6), 13, "Heilige 3 Könige");
    row("no Heilige 3 Koenige region 9", ymd(2017, 1, 6), 9, "");
    row("Mariae Himmelfahrt region 1", ymd(2017, 8, 15), 1, "Mariä Himmelfahrt");
    row("Mariae Himmelfahrt region 11", ymd(2017, 8, 15), 11, "Mariä Himmelfahrt");
    row("no Mariae Himmelfahrt region 9", ymd(2017, 8, 15), 9, "");
    for (int region : {3, 7, 12, 13, 15})
        QTest::addRow("Reformationstag region %d", region)
            << ymd(2018, 10, 31) << region << QStringLiteral("Reformationstag");
    row("no Reformationstag region 9", ymd(2018, 10, 31), 9, "");
    // Allerheiligen has no region condition in expectedName, so it is expected in regions that
    // differ in their other holidays.
    for (int region : {0, 1, 9, 12, 15})
        QTest::addRow("Allerheiligen region %d", region)
            << ymd(2017, 11, 1) << region << QStringLiteral("Allerheiligen");
    row("ordinary day", ymd(2017, 3, 15), 9, "");
    row("invalid date", QDate(), 9, "");
}

void TestCalendar::holidayName() {
    QFETCH(QDate, date);
    QFETCH(int, region);
    QFETCH(QString, expected);
    QCOMPARE(kb::HolidayName(date, region), expected);
}

// Twelve years times four regions give 48 rows, each of which walks through a whole year.
void TestCalendar::holidaysAgreeWithRules_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("region");
    // Years with Christmas on every weekday, both Easter exceptions and Himmelfahrt on 1 May.
    for (int year : {1954, 1981, 2008, 2016, 2017, 2018, 2019, 2021, 2022, 2023, 2049, 2076})
        for (int region : {0, 1, 9, 12})
            QTest::addRow("%d region %d", year, region) << year << region;
}

// Compares by day and not by table entry, so a holiday missing from the table fails just as a
// surplus or misnamed one does.
void TestCalendar::holidaysAgreeWithRules() {
    QFETCH(int, year);
    QFETCH(int, region);
    const QList<kb::Holiday> table = kb::holidaysOfYear(year, region);
    QHash<QDate, QString> byDate;
    for (int i = 0; i < table.size(); ++i) {
        QCOMPARE(table[i].date.year(), year);
        // Strictly ascending dates rule out duplicates. This must be checked here, because
        // inserting the same date into the hash twice would silently keep only the later name.
        if (i > 0)
            QVERIFY2(table[i - 1].date < table[i].date, "table not ordered by date or with a day twice");
        byDate.insert(table[i].date, table[i].name);
    }
    // Ends when addDays reaches 1 January of the next year, so leap years get their 366 days
    // without a special case.
    for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
        const QString expected = expectedName(day, region);
        // A day without an entry yields an empty string, which is what expectedName returns for an
        // ordinary day. The next line asks the same of the lookup for a single day.
        QCOMPARE(byDate.value(day), expected);
        QCOMPARE(kb::HolidayName(day, region), expected);
    }
}

void TestCalendar::sharedTableCoversItsYears() {
    const QHash<QDate, QString> &table = kb::markedHolidays(9);
    // Compares addresses, not contents: a second call for the same region must return the very
    // same table.
    QCOMPARE(&kb::markedHolidays(9), &table);
    // Another region gets its own table; the first stays where it is.
    QVERIFY(&kb::markedHolidays(1) != &table);
    // Asked again after region 1 was requested, because callers hold references, and adding a
    // table for another region must not move the first one.
    QCOMPARE(&kb::markedHolidays(9), &table);
    // Built on first use; years -80 .. +10 around the current year, region 9.
    const int year = kb::Clock::currentYear();
    // Samples both ends of the range and the current year. Every holiday of these years must be in
    // the shared table under the same name.
    for (int y : {year - 80, year, year + 10}) {
        for (const kb::Holiday &h : kb::holidaysOfYear(y, 9))
            QCOMPARE(table.value(h.date), h.name);
    }
    // 31 December and 1 January are holidays in every year, as Silvester and Neujahr. Their
    // absence just outside the range therefore shows that the table ends exactly there.
    QVERIFY(!table.contains(QDate(year - 81, 12, 31)));
    QVERIFY(!table.contains(QDate(year + 11, 1, 1)));
}

void TestCalendar::noYearZero() {
    // QDate has no year 0: year -1 is followed directly by year 1. The table for it must be empty,
    // while the first day of year 1 must still get its name.
    QVERIFY(kb::holidaysOfYear(0, 9).isEmpty());
    QCOMPARE(kb::HolidayName(QDate(1, 1, 1), 9), QStringLiteral("Neujahr"));
}

void TestCalendar::ageInYears_data() {
    QTest::addColumn<QDate>("later");
    QTest::addColumn<QDate>("earlier");
    QTest::addColumn<int>("expected");
    QTest::newRow("day before birthday") << ymd(2017, 5, 9) << ymd(2000, 5, 10) << 16;
    QTest::newRow("on birthday") << ymd(2017, 5, 10) << ymd(2000, 5, 10) << 17;
    QTest::newRow("same day") << ymd(2017, 5, 10) << ymd(2017, 5, 10) << 0;
    // Someone born on 29 February completes a year on 1 March in a common year, so 28 February
    // 2017 still counts 16.
    QTest::newRow("29 February, not yet on 28th") << ymd(2017, 2, 28) << ymd(2000, 2, 29) << 16;
    QTest::newRow("29 February, on 1 March") << ymd(2017, 3, 1) << ymd(2000, 2, 29) << 17;
    // With the dates reversed only whole years count, cut towards zero: one day back is 0, not -1,
    // and a year and a day back is -1, not -2.
    QTest::newRow("one day backwards") << ymd(2000, 1, 1) << ymd(2000, 1, 2) << 0;
    QTest::newRow("a year and a day backwards") << ymd(2000, 1, 1) << ymd(2001, 1, 2) << -1;
    QTest::newRow("two years backwards") << ymd(2000, 1, 1) << ymd(2002, 1, 1) << -2;
}

void TestCalendar::ageInYears() {
    QFETCH(QDate, later);
    QFETCH(QDate, earlier);
    QFETCH(int, expected);
    QCOMPARE(kb::AgeInYears(later, earlier), expected);
}

void TestCalendar::isDigitsOnly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("letter") << QStringLiteral("12a") << false;
    // No characters means no wrong character, so an empty text passes. Callers that need a number
    // have to test for empty themselves.
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("leading zero") << QStringLiteral("0123") << true;
    QTest::newRow("sign") << QStringLiteral("-1") << false;
    QTest::newRow("blank") << QStringLiteral("1 2") << false;
    // U+0662 is a digit to Unicode, and QChar::isDigit accepts it, but only 0 to 9 are wanted
    // here.
    QTest::newRow("arabic-indic digit") << QStringLiteral("1\u0662") << false;
}

void TestCalendar::isDigitsOnly() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(kb::IsDigitsOnly(text), expected);
}

void TestCalendar::parseGermanDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("31 February") << QStringLiteral("31.02.2017") << QDate();
    QTest::newRow("1900") << QStringLiteral("01.01.1900") << ymd(1900, 1, 1);
    QTest::newRow("before the zero date") << QStringLiteral("15.06.1890") << ymd(1890, 6, 15);
    QTest::newRow("leap day") << QStringLiteral("29.02.2016") << ymd(2016, 2, 29);
    QTest::newRow("no leap day") << QStringLiteral("29.02.2017") << QDate();
    // Day and month need two digits each. The next two rows are masks with blanks left in them,
    // which give no date rather than a guessed one.
    QTest::newRow("single digits") << QStringLiteral("1.1.2017") << QDate();
    QTest::newRow("empty mask") << QStringLiteral("  .  .    ") << QDate();
    QTest::newRow("half typed") << QStringLiteral("01.05.20  ") << QDate();
    QTest::newRow("month 13") << QStringLiteral("01.13.2017") << QDate();
}

void TestCalendar::parseGermanDate() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(kb::parseGermanDate(text), expected);
    // A valid date must format back to the very text it was read from. Rejected texts are left
    // out, since an invalid date formats to an empty string.
    if (expected.isValid())
        QCOMPARE(kb::formatGermanDate(expected), text);
}

void TestCalendar::formatGermanDateOfNoDate() {
    QCOMPARE(kb::formatGermanDate(QDate()), QString());
    // The zero date stands for no date and prints as nothing. The day before it prints as
    // 29.12.1899, so the zero date is 30.12.1899 and only that exact day is blank.
    QCOMPARE(kb::formatGermanDate(kb::zeroDate()), QString());
    QCOMPARE(kb::formatGermanDate(kb::zeroDate().addDays(-1)), QStringLiteral("29.12.1899"));
}

void TestCalendar::fileVersionText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    const QByteArray kw = markerKeyword();
    // The length is passed explicitly because the bytes contain a NUL, at which a plain C string
    // would end.
    QTest::newRow("no marker") << QByteArray("just some bytes\0here", 20) << "Keine Version angegeben";
    QTest::newRow("empty file") << QByteArray() << "Keine Version angegeben";
    QTest::newRow("marker") << QByteArray("xx" + kw + QByteArray("8.1.2.3\0yy", 10)) << "8.1.2.3";
    // The keyword occurs three times: followed by NUL bytes, by a letter and by four numbers. The
    // search must go on past the first two and return 10.20.30.40.
    QTest::newRow("false hit before the marker")
        << QByteArray("a" + kw + QByteArray("\0\0", 2) + "b" + kw + "x.1.2.3 " + kw + "10.20.30.40" + '\0')
        << "10.20.30.40";
    QTest::newRow("three numbers only") << QByteArray(kw + "8.1.2") << "Keine Version angegeben";
}

void TestCalendar::fileVersionText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeTemp(dir, QStringLiteral("probe.bin"), bytes);
    QVERIFY(!path.isEmpty());
    QCOMPARE(kb::FileVersionText(path), expected);
    // A file that cannot be found gives the same text as one without a marker, so callers cannot
    // tell the two apart by the result.
    QCOMPARE(kb::FileVersionText(dir.filePath(QStringLiteral("missing.bin"))),
             QStringLiteral("Keine Version angegeben"));
}

void TestCalendar::fileVersionOfThisProgram() {
    const QString version = kb::programVersion();
    QCOMPARE(version.split(QLatin1Char('.')).size(), 4);
    QCOMPARE(kb::FileVersionText(QCoreApplication::applicationFilePath()), version);
    // An empty path means the running program, so it must give the same version as the path of the
    // executable above.
    QCOMPARE(kb::FileVersionText(QString()), version);
}

void TestCalendar::fileDateOfMissingFileIsNow() {
    const QDateTime moment(ymd(2017, 3, 15), QTime(10, 30));
    setFixed(moment);
    QTemporaryDir dir;
    // The clock is fixed, so the substitute for a missing file's date can be compared exactly.
    QCOMPARE(kb::FileDate(dir.filePath(QStringLiteral("missing.bin"))), moment);

    const QString path = writeTemp(dir, QStringLiteral("present.bin"), "x");
    QVERIFY(!path.isEmpty());
    const QDateTime written(ymd(2011, 6, 1), QTime(8, 0));
    {
        // QFile sets a file time only while the file is open. The inner block closes it again
        // before FileDate looks at it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(written, QFileDevice::FileModificationTime));
    }
    // The clock still stands at 2017, so getting 2011 shows that the file's own time was read and
    // not the substitute.
    QCOMPARE(kb::FileDate(path), written);
}

// Creates a QCoreApplication without a GUI, which applicationFilePath needs. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
