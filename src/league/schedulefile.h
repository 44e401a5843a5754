#pragma once
// Schedule files (*.MSP) of the league-management program: reading, preview and conversion of
// their records into the typed rows of the league tables. No database access here.
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QByteArray;

namespace kb::league {

// Fields are views into the decoded text held by their ScheduleFile (or its copies), so reading a
// season does not allocate one string per field.
struct ScheduleRecord {
    int line = 0; // line number in the file, from 1
    QList<QStringView> fields;
    QStringView view(int i) const { return i < fields.size() ? fields[i] : QStringView(); }
    QString field(int i) const { return view(i).toString(); }
    QStringView kind() const { return view(0); }
};

struct ScheduleFile {
    QString information;           // field 0 of the heading line
    QList<ScheduleRecord> records; // every line after the heading, in file order
    QString text;                  // what the fields point into
    QStringList unquoted;          // quoted fields as read, which the text does not hold
};

// Windows-1252 unless the bytes start with a UTF-8 or UTF-16 byte-order mark.
QString decodeScheduleBytes(const QByteArray &bytes);
// One line into its tab-separated fields: leading blanks dropped, quoted fields with "" for ".
QStringList splitScheduleLine(QStringView line);
ScheduleFile parseSchedule(const QByteArray &bytes);
// The largest schedule file read: far above any league's.
inline constexpr qint64 maxScheduleBytes = qint64(32) * 1024 * 1024;
Result<ScheduleFile> readScheduleFile(const QString &path);

// What the import page shows of a file, from its "PID" record.
struct SchedulePreview {
    QString information, bezeichnung, spielzeit, kennung, staffelleiter;
    // A file without "PID" record or with an empty name cannot be imported.
    bool importable() const { return !bezeichnung.isEmpty(); }
};
SchedulePreview previewOf(const ScheduleFile &file);

// Values in the order of the column lists below, ready to be bound.
using Row = QVariantList;

struct ScheduleRows {
    Row plan;
    QString spielzeit, kennung; // as stored, for finding an earlier import
    QList<Row> games, dates, byes, teams, tables;
    QList<Row> clubs, districts, venues, referees; // key first
};

// Columns of each target table, in the order of the rows above (without PlanID).
QStringList planColumns();
QStringList gameColumns();
QStringList dateColumns();
QStringList byeColumns();
QStringList teamColumns();
QStringList tableColumns();
QStringList clubColumns();
QStringList districtColumns();
QStringList venueColumns();
QStringList refereeColumns();

// Converts every record; the first field that does not fit its column stops it with a German
// text naming line, field and column.
Result<ScheduleRows> convertSchedule(const ScheduleFile &file);

// At most this many teams per plan, numbered from 1.
inline constexpr int maxTeams = 24;

namespace ScheduleTexts {
inline const QString caption = QStringLiteral("Spielplan importieren");
inline const QString olderVersion =
    QStringLiteral("Die Importdatei wurde mit einer älteren RUNVEX-Version erstellt.\n\n"
                   "Der Spielplan kann nicht importiert werden !\n");
} // namespace ScheduleTexts

} // namespace kb::league
