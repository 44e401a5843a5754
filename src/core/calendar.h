#pragma once
// Calendar helpers: holidays and special days, Easter, typed dates, ages, file dates and versions.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace kb {

// Stands for "no date" where a date value is required.
inline QDate zeroDate() {
    return QDate(1899, 12, 30);
}

// Easter Sunday by Gauss's rule for the years 1900 to 2099; the zero date when it cannot be formed.
QDate EasterSunday(int year);

struct Holiday {
    QDate date;
    QString name;
};

// `region` is a code selecting the regional holidays (the session's holiday region).

// The named days of a year, by date; where two rules meet on one day the later rule's name wins.
QList<Holiday> holidaysOfYear(int year, int region);

// Name of the holiday or special day, or an empty text.
QString HolidayName(const QDate &date, int region);

// The named days from 1 January of (current year - 80) to 31 December of (current year + 10),
// computed once per region and shared by every date field.
const QHash<QDate, QString> &markedHolidays(int region);

// A date typed as "dd.mm.yyyy"; an invalid QDate when the text is no such date.
QDate parseGermanDate(const QString &text);
QString formatGermanDate(const QDate &date); // "dd.mm.yyyy", empty for no date
// The German weekday as the grids and pages abbreviate it, with one full stop: "Mo.", "Di.", …
QString shortGermanWeekday(const QDate &date);

// Whole years between two dates, truncated toward zero.
int AgeInYears(const QDate &later, const QDate &earlier);

// True when every character is a digit 0 to 9; true for the empty text.
bool IsDigitsOnly(const QString &text);

// Last-write time of a file; the current time when it cannot be read.
QDateTime FileDate(const QString &fileName);

// The version marker of one of our program files as "a.b.c.d", or "Keine Version angegeben".
// An empty name means the running program's file.
QString FileVersionText(const QString &fileName);

// Version of the running build as four numbers.
QString programVersion();

} // namespace kb
