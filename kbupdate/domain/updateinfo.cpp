/*
 * Turns the tab-separated information file into rows, decides which of them are newer than the
 * local files, and words the offer for the user. The position of an entry among the non-empty
 * lines carries meaning: it selects the target folder, the wording, and whether a version is
 * compared. parseInfo has to run first, then compareWithLocal sets the marks, and offerOf and
 * offerText read them. fillSizesAndHashes is the publishing counterpart, which shares the line
 * splitting, the numbering and the entry checks with the parser.
 */
#include "updateinfo.h"

#include "signing.h"
#include "updatesettings.h"

#include "core/calendar.h"
#include "core/fileutil.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kb::update {
namespace {

// Indexes count from 0, whereas the field numbers in the header count from 1: hashField 4 is field
// 5.
constexpr int nameField = 0;
constexpr int sizeField = 1;
constexpr int dateField = 2;
constexpr int versionField = 3;
constexpr int hashField = 4;

// A final line break produces one empty last element. Both callers skip it as an entry, and
// fillSizesAndHashes needs it to write the break back.
QStringList splitLines(const QByteArray &text) {
    static const QRegularExpression eol(QStringLiteral("\r?\n"));
    return QString::fromUtf8(text).split(eol);
}

// A line may have fewer fields than expected; a missing one reads as empty and is then judged by
// the check for that field.
QString field(const QStringList &fields, int i) {
    return i < fields.size() ? fields[i] : QString();
}

Status refused(int line, const QString &what) {
    return Status::failure(QStringLiteral("Zeile %1 der Update-Informationen: %2").arg(line).arg(what));
}

// Name, size and date of a line; the hash is checked by the caller that needs it.
Status checkEntry(int line, const QStringList &fields, InfoRow &row) {
    // Set before any check. On an error the row stays partly filled, and the callers discard it.
    row.line = line;
    // The name is taken exactly as written, blanks included, whereas date and version are trimmed.
    row.name = field(fields, nameField);
    if (!isBareName(row.name))
        return refused(line, QStringLiteral("Der Dateiname \"%1\" ist nicht erlaubt; zulässig ist nur ein "
                                            "Dateiname ohne Ordnerangabe.")
                                 .arg(row.name));
    row.dateText = field(fields, dateField).trimmed();
    row.date = parseGermanDate(row.dateText);
    if (!row.date.isValid())
        return refused(
            line,
            QStringLiteral("\"%1\" ist kein gültiges Datum (Datei \"%2\").").arg(row.dateText, row.name));
    row.version = field(fields, versionField).trimmed();
    return Status::success();
}

} // namespace

// The name is later joined to a folder, so anything that could lead out of it is refused. Both
// slashes count on every platform, and the colon covers drive prefixes such as "C:x". Dots inside
// a name are fine: "a..b" passes, ".." does not.
bool isBareName(const QString &name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

Result<QList<InfoRow>> parseInfo(const QByteArray &text) {
    static const QRegularExpression sha256(QStringLiteral("^[0-9a-fA-F]{64}$"));
    QList<InfoRow> rows;
    for (const QString &lineText : splitLines(text)) {
        const QStringList fields = lineText.split(u'\t');
        // split() returns at least one element even for an empty line, so index 0 exists here.
        if (fields[nameField].isEmpty())
            continue;
        InfoRow row;
        // Every accepted entry is appended and every bad one ends the function, so the list size
        // gives the next number. With a blank line between two entries they are numbered 1 and 2,
        // not 1 and 3.
        if (Status s = checkEntry(int(rows.size()) + 1, fields, row); !s.ok())
            return s;
        bool ok = false;
        // The conversion fails for empty text, for digit grouping and for values beyond 64 bits; a
        // size of 0 is accepted.
        row.size = field(fields, sizeField).trimmed().toLongLong(&ok);
        if (!ok || row.size < 0)
            return refused(row.line, QStringLiteral("\"%1\" ist keine gültige Dateigröße (Datei \"%2\").")
                                         .arg(field(fields, sizeField), row.name));
        // Lower case matches the form sha256OfFile returns, so both can be compared as plain text.
        row.sha256 = field(fields, hashField).trimmed().toLower();
        if (!sha256.match(row.sha256).hasMatch())
            return refused(row.line,
                           QStringLiteral("Für die Datei \"%1\" fehlt die SHA-256-Prüfsumme.").arg(row.name));
        rows << row;
    }
    return rows;
}

QString DateiVersion(const QString &file) {
    const QString version = FileVersionText(file);
    static const QRegularExpression numbers(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"));
    return numbers.match(version).hasMatch() ? version : QStringLiteral("Keine Versionsnummer");
}

// Comparison and installation both ask here, so they address the same file. Row 3 resolves in the
// program folder, row 4 in the report folder.
QString localPath(const InfoRow &row, const Places &places) {
    return resolveFile(row.inProgramFolder() ? places.programDir : places.reportDir, row.name);
}

void compareWithLocal(QList<InfoRow> &rows, const Places &places) {
    for (InfoRow &row : rows) {
        // Earlier results are cleared first, so the function can be repeated on the same list.
        row.offered = false;
        row.localDate.clear();
        row.localVersion.clear();
        const QFileInfo local(localPath(row, places));
        if (!local.exists()) {
            row.offered = true;
            continue;
        }
        // Whole days: the time of day of either file plays no part.
        const QDate localDate = local.lastModified().date();
        row.localDate = formatGermanDate(localDate);
        // Strictly newer: a local file dated the same day as the entry is not offered on account
        // of its date.
        row.offered = row.date > localDate;
        if (row.line == 1) {
            row.localVersion = DateiVersion(local.filePath());
            // A plain text comparison, as the published versions have always been compared.
            if (QString::compare(row.localVersion, row.version, Qt::CaseSensitive) < 0)
                row.offered = true;
        }
    }
}

// Uses the same condition as the loop in installUpdates, so count and size describe what an
// installation would fetch.
Offer offerOf(const QList<InfoRow> &rows) {
    Offer o;
    for (const InfoRow &row : rows)
        if (row.offered && !row.name.isEmpty()) {
            ++o.count;
            o.totalSize += row.size;
        }
    return o;
}

QStringList offerText(const QList<InfoRow> &rows) {
    const Offer offer = offerOf(rows);
    if (offer.count == 0)
        return {QStringLiteral("Ihr KADERBLATT - Programmsystem ist aktuell.")};
    QStringList lines;
    lines << (offer.count == 1
                  ? QStringLiteral("Im Internet steht eine neue Version zur Installation bereit")
                  : QStringLiteral("Im Internet stehen %1 neue Versionen zur Installation bereit")
                        .arg(offer.count))
          << QString();
    for (const InfoRow &row : rows) {
        if (!row.offered || row.name.isEmpty())
            continue;
        switch (row.line) {
        case 1:
            lines << u"KADERBLATT - Programmdatei, Version " + row.version + u" vom " + row.dateText;
            break;
        case 2:
            lines << u"KADERBLATT - Handbuch vom " + row.dateText;
            break;
        case 3:
            lines << u"KADERBLATT - Hilfedatei vom " + row.dateText;
            break;
        default:
            lines << u"Druckdatei \"" + row.name + u"\" vom " + row.dateText;
        }
    }
    lines << QString() << QString()
          << u"Gesamtgröße des Downloads: " + QString::number(offer.totalSize) + u" Bytes" << QString()
          << QString() << QStringLiteral("Klicken Sie auf \"Updates installieren\" um das")
          << QStringLiteral("KADERBLATT - Programmsystem zu aktualisieren.");
    return lines;
}

// Changes only the size and hash fields; blank lines and additional fields stay. Sign the result
// and not the input, since a signature covers the exact bytes.
Result<QByteArray> fillSizesAndHashes(const QByteArray &info, const QString &filesDir) {
    const QString dir = QDir(filesDir).absolutePath() + u'/';
    QStringList lines = splitLines(info);
    int entry = 0;
    for (QString &lineText : lines) {
        QStringList fields = lineText.split(u'\t');
        if (fields[nameField].isEmpty())
            continue;
        InfoRow row;
        // The counter advances for non-empty lines only, so the numbers in errors agree with those
        // of parseInfo.
        if (Status s = checkEntry(++entry, fields, row); !s.ok())
            return s;
        const QString path = resolveFile(dir, row.name);
        const QFileInfo file(path);
        if (!file.isFile())
            return Status::failure(
                QStringLiteral("Die Datei \"%1\" aus Zeile %2 liegt nicht im Ordner \"%3\".")
                    .arg(row.name, QString::number(entry), dir));
        const Result<QString> hash = sha256OfFile(path);
        if (!hash)
            return hash.status();
        // A line with only name, empty size and date has three fields and grows to five here, so
        // that index 4 can be assigned.
        while (fields.size() <= hashField)
            fields << QString();
        fields[sizeField] = QString::number(file.size());
        fields[hashField] = hash.value();
        lineText = fields.join(u'\t');
    }
    // Splitting removed the line ends. A single CRLF anywhere in the input makes the whole output
    // use CRLF.
    const QString eol = info.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    return lines.join(eol).toUtf8();
}

} // namespace kb::update
