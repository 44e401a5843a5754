/*
 * Works out the named days of a German year and gathers small helpers for typed dates, ages, file
 * dates and version markers. Easter Sunday and the fourth Advent Sunday are the two anchors from
 * which holidaysOfYear counts the movable days. HolidayName searches one such year for a single
 * date, while markedHolidays collects 91 years per region into a table that stays in memory.
 * Failure is told by value: an invalid or zero date, an empty text or a fixed phrase.
 */
#include "calendar.h"

#include "clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <map>

namespace kb {
namespace {

// Strictly before the given day: when 25 December is itself a Sunday, as in 2022, the fourth
// Advent is 18 December.
QDate lastSundayBefore(const QDate &day) {
    QDate d = day.addDays(-1);
    while (d.dayOfWeek() != Qt::Sunday)
        d = d.addDays(-1);
    return d;
}

QDate firstSundayOf(int year, int month) {
    QDate d(year, month, 1);
    while (d.dayOfWeek() != Qt::Sunday)
        d = d.addDays(1);
    return d;
}

bool inRegions(int region, std::initializer_list<int> regions) {
    for (int r : regions)
        if (r == region)
            return true;
    return false;
}

} // namespace

// Example 2025: a = 11, b = 1, c = 2 give d = 23 and e = 6; day 51 of March passes 31 and becomes
// 23 + 6 - 9 = 20 April.
QDate EasterSunday(int year) {
    const int a = year % 19, b = year % 4, c = year % 7;
    const int d = (19 * a + 24) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
    int day = 22 + d + e;
    int month = 3;
    if (day > 31) {
        day = d + e - 9;
        month = 4;
    }
    // The two exceptions of the rule move Easter a week earlier. 1981 gives d = 29, e = 6 and so
    // 26 April, corrected to the 19th; 1954 gives d = 28, e = 6, a = 16 and so 25 April, corrected
    // to the 18th.
    if (month == 4 && day == 26)
        day = 19;
    else if (month == 4 && day == 25 && d == 28 && e == 6 && a > 10)
        day = 18;
    const QDate easter(year, month, day);
    return easter.isValid() ? easter : zeroDate();
}

QList<Holiday> holidaysOfYear(int year, int region) {
    // There is no year 0; the Sunday searches below would never end on its invalid dates.
    if (!QDate(year, 1, 1).isValid())
        return {};
    const QDate e = EasterSunday(year);
    const QDate a4 = lastSundayBefore(QDate(year, 12, 25));
    // The second Sunday in May, unless that is Whit Sunday. In 2008 both fall on 11 May, so
    // Mother's Day moves to 4 May.
    QDate mothersDay = firstSundayOf(year, 5).addDays(7);
    if (mothersDay == e.addDays(49))
        mothersDay = mothersDay.addDays(-7);

    // The rules in their order of precedence: a later rule overrides an earlier one on the same day.
    const std::pair<QDate, const char *> rules[] = {
        {e.addDays(-48), "Rosenmontag"},
        {e.addDays(-47), "Fastnacht"},
        {e.addDays(-46), "Aschermittwoch"},
        {e.addDays(-7), "Palmsonntag"},
        {e.addDays(-3), "Gründonnerstag"},
        {mothersDay, "Muttertag"},
        {firstSundayOf(year, 10), "Erntedankfest"},
        {QDate(year, 12, 31), "Silvester"},
        {a4.addDays(-21), "1. Advent"},
        {a4.addDays(-14), "2. Advent"},
        {a4.addDays(-7), "3. Advent"},
        {a4, "4. Advent"},
        {QDate(year, 12, 24), "Heiligabend"},
        {QDate(year, 1, 1), "Neujahr"},
        {QDate(year, 5, 1), "Maifeiertag"},
        {QDate(year, 10, 3), "Tag der deutschen Einheit"},
        {QDate(year, 11, 1), "Allerheiligen"},
        {a4.addDays(-28), "Totensonntag"},
        {inRegions(region, {12}) ? a4.addDays(-32) : QDate(), "Buß- und Bettag"},
        {a4.addDays(-35), "Volkstrauertag"},
        {QDate(year, 12, 25), "1. Weihnachtstag"},
        {QDate(year, 12, 26), "2. Weihnachtstag"},
        {e.addDays(-2), "Karfreitag"},
        {e, "Ostersonntag"},
        {e.addDays(1), "Ostermontag"},
        {e.addDays(39), "Christi Himmelfahrt"},
        {e.addDays(49), "Pfingstsonntag"},
        {e.addDays(50), "Pfingstmontag"},
        {inRegions(region, {2, 9, 12, 15}) ? e.addDays(60) : QDate(), "Fronleichnam"},
        {inRegions(region, {0, 1, 13}) ? QDate(year, 1, 6) : QDate(), "Heilige 3 Könige"},
        {inRegions(region, {1, 11}) ? QDate(year, 8, 15) : QDate(), "Mariä Himmelfahrt"},
        {inRegions(region, {3, 7, 12, 13, 15}) ? QDate(year, 10, 31) : QDate(), "Reformationstag"},
    };

    // Assignment lets the later rule replace the name, and the map sorts by date. On 24 December
    // 2023 "4. Advent" is stored first and then becomes "Heiligabend". Regional rules that do not
    // apply carry an invalid date and drop out in the loop.
    std::map<QDate, QString> byDate;
    for (const auto &[date, name] : rules) {
        // Easter-based days of a year outside the formula's range may fall into another year.
        if (date.isValid() && date.year() == year)
            byDate[date] = QString::fromUtf8(name);
    }
    QList<Holiday> result;
    result.reserve(int(byDate.size()));
    for (const auto &[date, name] : byDate)
        result.append({date, name});
    return result;
}

QString HolidayName(const QDate &date, int region) {
    if (!date.isValid())
        return {};
    for (const Holiday &h : holidaysOfYear(date.year(), region))
        if (h.date == date)
            return h.name;
    return {};
}

// The range of years is fixed by the current year at a region's first call; later calls return the
// same table.
const QHash<QDate, QString> &markedHolidays(int region) {
    // Node-based, so references handed out stay valid when another region is added.
    static std::map<int, QHash<QDate, QString>> tables;
    auto it = tables.find(region);
    if (it == tables.end()) {
        QHash<QDate, QString> t;
        const int year = Clock::currentYear();
        // 80 years back, the current year and 10 ahead make 91, each with at most the 32 rules
        // above.
        t.reserve(91 * 32);
        for (int y = year - 80; y <= year + 10; ++y)
            for (const Holiday &h : holidaysOfYear(y, region))
                t.insert(h.date, h.name);
        it = tables.emplace(region, std::move(t)).first;
    }
    return it->second;
}

QDate parseGermanDate(const QString &text) {
    static const QRegularExpression form(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return {};
    // The pattern checks the shape alone. "31.02.2024" passes it, and the QDate constructor then
    // yields an invalid date.
    return QDate(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.left(2).toInt());
}

QString formatGermanDate(const QDate &date) {
    return date.isValid() && date != zeroDate() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString shortGermanWeekday(const QDate &date) {
    QString day = QLocale(QLocale::German, QLocale::Germany).dayName(date.dayOfWeek(), QLocale::ShortFormat);
    // The locale's short name may or may not bring its own full stop; it is removed first so that
    // the result has exactly one.
    if (day.endsWith(u'.'))
        day.chop(1);
    return day + u'.';
}

int AgeInYears(const QDate &later, const QDate &earlier) {
    // Dates as yyyymmdd numbers: 20240310 - 20100311 = 139999 gives 13 years, and one day later
    // 140000 gives 14. The division drops the months and days, so no calendar arithmetic is
    // needed.
    const auto number = [](const QDate &d) { return d.year() * 10000 + d.month() * 100 + d.day(); };
    return (number(later) - number(earlier)) / 10000;
}

bool IsDigitsOnly(const QString &text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QDateTime FileDate(const QString &fileName) {
    const QFileInfo info(fileName);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    return modified.isValid() ? modified : Clock::now();
}

QString FileVersionText(const QString &fileName) {
    const QString noVersion = QStringLiteral("Keine Version angegeben");
    const QString name =
        fileName.trimmed().isEmpty() ? QCoreApplication::applicationFilePath() : fileName.trimmed();
    static const QRegularExpression version(
        QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})"));
    // The running program carries its marker in memory: no need to search its whole file.
    if (QFileInfo(name).canonicalFilePath() ==
        QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath()) {
        if (const auto own = version.match(programVersion()); own.hasMatch())
            return own.captured(0);
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return noVersion;
    const qint64 size = file.size();
    if (size <= 0)
        return noVersion;
    const uchar *data = file.map(0, size);
    // fromRawData does not copy: the bytes point into the mapping, so the file object must outlive
    // them. When mapping fails, the content is read into memory instead.
    const QByteArray bytes =
        data ? QByteArray::fromRawData(reinterpret_cast<const char *>(data), size) : file.readAll();

    static const QByteArray needle = QByteArrayLiteral("KBFILEVERSION=");
    // A marker without a version behind it is skipped and the search goes on, since the bare
    // marker text can also stand in a program file as a constant. The 24 bytes taken hold the
    // longest version, four groups of five digits with three stops, 23 characters.
    for (qsizetype at = bytes.indexOf(needle); at >= 0; at = bytes.indexOf(needle, at + 1)) {
        const QString tail = QString::fromLatin1(bytes.mid(at + needle.size(), 24));
        const auto m = version.match(tail);
        if (m.hasMatch())
            return m.captured(0);
    }
    return noVersion;
}

} // namespace kb
