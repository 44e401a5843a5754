#pragma once
// The information file of the update server and its comparison with the local files.
#include "core/result.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace kb::update {

struct Places;

// One line of the information file with what the check found locally.
struct InfoRow {
    int line = 0;     // position among the non-empty lines, from 1; decides what the file is
    QString name;     // field 1, a bare file name
    qint64 size = 0;  // field 2
    QString dateText; // field 3, "dd.mm.yyyy"
    QDate date;
    QString version; // field 4, compared for line 1 only
    QString sha256;  // field 5, lower-case hex
    // Filled by the comparison.
    QString localDate;
    QString localVersion;
    bool offered = false;

    // Lines 1 to 3 belong into the program folder, later lines into the report folder.
    bool inProgramFolder() const { return line <= 3; }
};

// True for a plain file name: no folder parts, not "." or "..", no control characters.
bool isBareName(const QString &name);

// The rows of an information file whose signature has been checked. Lines whose first field is
// empty are dropped; any other line that is not a valid entry refuses the whole file with a
// German error naming it.
Result<QList<InfoRow>> parseInfo(const QByteArray &text);

// "a.b.c.d" from the version marker of a program file, or "Keine Versionsnummer".
QString DateiVersion(const QString &file);

// The local file of a row (its existing spelling where only the letter case differs).
QString localPath(const InfoRow &row, const Places &places);

// Fills local date, local version and the mark of every row.
void compareWithLocal(QList<InfoRow> &rows, const Places &places);

struct Offer {
    int count = 0;
    qint64 totalSize = 0;
};
Offer offerOf(const QList<InfoRow> &rows);

// The lines of the text area after a check.
QStringList offerText(const QList<InfoRow> &rows);

// For the publisher: writes size (field 2) and SHA-256 (field 5) of every entry from the files of
// `filesDir` into the information file, after checking name and date of each line.
Result<QByteArray> fillSizesAndHashes(const QByteArray &info, const QString &filesDir);

} // namespace kb::update
