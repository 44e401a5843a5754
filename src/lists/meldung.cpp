#include "meldung.h"

#include "core/fileutil.h"

#include "ansi.h"
#include "scrambler.h"
#include "spielerfelder.h"

#include <QDir>
#include <QFile>

namespace kb {
namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// A line break inside a value would shift every later header line, which readers find by
// position; it is written as a blank.
QByteArray fieldBytes(const QString &value) {
    QByteArray b = toWindows1252(value);
    b.replace('\r', ' ').replace('\n', ' ');
    return b;
}

void headerLine(QByteArray &out, const char *key, const QString &value) {
    out.append(key).append("\t\t").append(fieldBytes(value)).append(kCrLf);
}

// Fields holding dates; only these carry the zero date of 1899.
bool isDateField(int feld) {
    return spielerFeld(feld).art == FeldArt::Datum;
}

bool isPrivateField(int feld) {
    return spielerFeld(feld).privat;
}

// What the club-number message shows of a foreign value: a garbage file must not produce a
// message box of megabytes or of control characters.
QString shownValue(const QString &value) {
    constexpr qsizetype limit = 40;
    QString v = value.left(limit);
    for (QChar &c : v)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u'?';
    if (value.size() > limit)
        v += u'…';
    return v;
}

} // namespace

const QStringList &MeldungTabelle::row(qsizetype r) const {
    static const QStringList empty;
    return r >= 0 && r < m_rows.size() ? m_rows.at(r) : empty;
}

QString MeldungTabelle::cell(qsizetype r, qsizetype c) const {
    const QStringList &fields = row(r);
    return c >= 0 && c < fields.size() ? fields.at(c) : QString();
}

bool MeldungTabelle::hatAltersklasse() const {
    return cell(KopfZeile::Altersklasse, 0) == u"Altersklasse";
}

QList<QStringList> MeldungTabelle::spielerZeilen() const {
    QList<QStringList> players;
    for (const QStringList &r : m_rows) {
        const QString pass = r.value(Feld::Passnummer);
        if (!pass.isEmpty() && pass != u"Passnummer")
            players << r;
    }
    return players;
}

bool MeldungTabelle::fuehrtPrivateDaten() const {
    // The header ends at the first empty line.
    for (const QStringList &r : m_rows) {
        if (r.value(0).isEmpty())
            break;
        if (r.value(0) == privateDatenKopf)
            return r.value(2).trimmed() != u"0";
    }
    for (const QStringList &p : spielerZeilen())
        for (int f = 0; f < Feld::Anzahl; ++f)
            if (isPrivateField(f) && !p.value(f).trimmed().isEmpty())
                return true;
    return false;
}

QStringList splitLines(const QString &text) {
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

namespace {

// The fields of one line, read from a view of the whole text: no copy of the line is made.
QStringList fieldsOf(QStringView line) {
    QStringList fields;
    fields.reserve(Feld::Anzahl + 1);
    const qsizetype n = line.size();
    qsizetype p = 0;
    while (p < n) {
        // Leading blanks go while at least two characters remain.
        while (p < n && line.at(p) == u' ' && n - p >= 2)
            ++p;
        if (line.at(p) == u'"') {
            QString value;
            bool closed = false;
            for (++p; p < n; ++p) {
                if (line.at(p) != u'"') {
                    value += line.at(p);
                } else if (p + 1 < n && line.at(p + 1) == u'"') {
                    value += u'"';
                    ++p;
                } else {
                    closed = true;
                    ++p;
                    break;
                }
            }
            if (!closed) {
                fields << QString();
                break;
            }
            while (p < n && line.at(p) != u'\t')
                ++p;
            fields << value;
        } else {
            const qsizetype start = p;
            while (p < n && line.at(p) != u'\t')
                ++p;
            fields << line.mid(start, p - start).toString();
        }
        // Past the tab; what follows it makes a field only when it is not empty.
        ++p;
    }
    return fields;
}

} // namespace

QStringList splitFields(const QString &line) {
    return fieldsOf(line);
}

MeldungTabelle parseMeldung(const QByteArray &plain) {
    // Line by line on views of the text, by the rules of splitLines(): a list of all lines first
    // would hold the whole text twice, which slows long lists down more than their length.
    // Names go to the terminal, the screen and printouts: no control characters of the file.
    const QString text = withoutControlCharacters(fromWindows1252(plain));
    const QStringView all(text);
    QList<QStringList> rows;
    rows.reserve(text.count(u'\n') + 1);
    const qsizetype n = all.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = all[i];
        if (c != u'\r' && c != u'\n')
            continue;
        rows << fieldsOf(all.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && all[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        rows << fieldsOf(all.mid(start));
    return MeldungTabelle(std::move(rows));
}

void bereinigeZeilen(QList<QStringList> &rows, bool privatNichtExport) {
    for (QStringList &r : rows) {
        if (privatNichtExport)
            for (int f = 0; f < Feld::Anzahl && f < r.size(); ++f)
                if (isPrivateField(f))
                    r[f].clear();
        if (r.value(Feld::Passnummer).isEmpty())
            continue;
        for (int f = 0; f < Feld::Anzahl && f < r.size(); ++f)
            if (isDateField(f) && QStringView(r[f]).mid(6, 4) == u"1899")
                r[f].clear();
    }
}

QByteArray meldungText(const MeldungKopf &k, const QList<QStringList> &rows) {
    QByteArray out;
    out.reserve(1024 + rows.size() * 256);
    headerLine(out, "Art", QString::number(k.art));
    headerLine(out, "Verein", k.verein);
    headerLine(out, "Vereinsnummer", k.vereinsnummer);
    headerLine(out, "Staffel", k.staffel);
    headerLine(out, "Kennung", k.kennung);
    headerLine(out, "Spielzeit", k.spielzeit);
    headerLine(out, "Name", k.name);
    headerLine(out, "Strasse", k.strasse);
    headerLine(out, "Ort", k.ort);
    headerLine(out, "TelefonP", k.telefonP);
    headerLine(out, "TelefonG", k.telefonG);
    headerLine(out, "TelMobil", k.telMobil);
    headerLine(out, "Fax", k.fax);
    headerLine(out, "EMail", k.email);
    headerLine(out, "JahrgangVon", k.jahrgangVon);
    headerLine(out, "JahrgangBis", k.jahrgangBis);
    headerLine(out, "Bemerkung", k.bemerkung);
    if (k.art == 3 || k.art == 4)
        headerLine(out, "Altersklasse", QString::number(k.altersklasse));
    // Last, so that every line before stays where readers look for it by position.
    if (!k.privateDaten)
        headerLine(out, "PrivateDaten", QStringLiteral("0"));
    out.append(kCrLf).append(kCrLf);
    for (const QStringList &r : rows) {
        if (r.value(Feld::Passnummer).isEmpty())
            continue;
        for (int f = 0; f < Feld::Anzahl; ++f)
            out.append(fieldBytes(r.value(f))).append('\t');
        out.append(kCrLf);
    }
    return out;
}

Status MeldungErstellen(const QString &targetPath, const MeldungKopf &kopf, QList<QStringList> &rows,
                        bool privatNichtExport, const QString &key) {
    bereinigeZeilen(rows, privatNichtExport);
    MeldungKopf k = kopf;
    k.privateDaten = !privatNichtExport;
    QByteArray bytes = meldungText(k, rows);
    DateiCodieren(bytes, keyBytes(key));

    // Written beside the target and renamed when complete: a failure keeps any earlier list intact.
    if (const QString failure = saveWhole(targetPath, bytes); !failure.isEmpty())
        return Status::failure(
            QStringLiteral("Die Kaderblatt-Datei\n\n%1\n\nkonnte nicht gespeichert werden.\n\n%2")
                .arg(QDir::toNativeSeparators(targetPath), failure));
    return Status::success();
}

Result<MeldungTabelle> MeldungLesen(const QString &path, const QString &key) {
    Result<QByteArray> bytes = readMeldungBytes(path);
    if (!bytes.ok())
        return bytes.status();
    DateiCodieren(bytes.value(), keyBytes(key));
    return parseMeldung(bytes.value());
}

Result<QByteArray> readMeldungBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(
            QStringLiteral("Die Kaderblatt-Datei\n\n%1\n\nkann nicht gelesen werden.\n\n%2")
                .arg(QDir::toNativeSeparators(path), file.errorString()));
    if (file.size() > maxMeldungBytes)
        return Status::failure(QStringLiteral("Die Datei\n\n%1\n\nist mit %2 KB zu groß für ein Kaderblatt "
                                              "und wird nicht gelesen.")
                                   .arg(QDir::toNativeSeparators(path), QString::number(file.size() / 1024)));
    QByteArray bytes = file.read(maxMeldungBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Status::failure(
            QStringLiteral("Die Kaderblatt-Datei\n\n%1\n\nkann nicht gelesen werden.\n\n%2")
                .arg(QDir::toNativeSeparators(path), file.errorString()));
    if (bytes.size() > maxMeldungBytes)
        return Status::failure(
            QStringLiteral("Die Datei\n\n%1\n\nist zu groß für ein Kaderblatt und wird nicht gelesen.")
                .arg(QDir::toNativeSeparators(path)));
    return bytes;
}

bool vereinsnummerPasst(const MeldungTabelle &t, const QString &eigeneNummer) {
    return t.kopf(KopfZeile::Vereinsnummer).trimmed() == eigeneNummer.trimmed();
}

Status pruefeVereinsnummer(const MeldungTabelle &t, const QString &eigeneNummer) {
    if (vereinsnummerPasst(t, eigeneNummer))
        return Status::success();
    return Status::failure(
        QStringLiteral("Die Vereinsnummer aus der Meldung (\"") +
        shownValue(t.kopf(KopfZeile::Vereinsnummer)) +
        QStringLiteral("\")\nstimmt nicht mit der in den Vereinsdaten\n"
                       "angegebenen Vereinsnummer (\"") +
        eigeneNummer + QStringLiteral("\") überein !\n\nDie Kaderblatt kann nicht eingelesen werden !\n"));
}

namespace ListFileTexts {
QString ueberschreibenFrage(const QString &dateiname) {
    return QStringLiteral("Eine Kaderblatt mit dem Namen\n\n") + dateiname +
           QStringLiteral("\n\nist bereits vorhanden.\n\nSoll die bestehende Datei überschrieben werden ?\n");
}
} // namespace ListFileTexts

} // namespace kb
