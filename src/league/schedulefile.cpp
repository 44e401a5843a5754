#include "schedulefile.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <cmath>

namespace kb::league {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; used when the ICU codec is missing.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeCp1252(const QByteArray &bytes) {
    QStringDecoder icu("windows-1252");
    if (icu.isValid())
        return icu.decode(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

enum class Kind { SmallInt, Int, Text, Memo, Bool, Date, Decimal, Team, TeamOrNone };

struct Field {
    int index;
    const char *column;
    Kind kind;
    int width = 0; // characters kept of a text
};

// Field number in the record -> column of the table, per record kind.
const QList<Field> kPid = {
    {1, "Bezeichnung", Kind::Text, 50},
    {2, "Vereine", Kind::SmallInt},
    {3, "Spieltage", Kind::SmallInt},
    {4, "Kontrolle", Kind::Bool},
    {5, "Spielzeit", Kind::Text, 9},
    {6, "Erstellt", Kind::Date},
    {7, "PlanTyp", Kind::Text, 1},
    {8, "StaffelTyp", Kind::Text, 1},
    {9, "Dreipunkte", Kind::Bool},
    {10, "Spieldauer", Kind::SmallInt},
    {11, "Archiv", Kind::Bool},
    {12, "ErsteSpielNr", Kind::Int},
    {13, "Aufsteiger", Kind::SmallInt},
    {14, "Absteiger", Kind::SmallInt},
    {15, "Endetext1", Kind::Memo},
    {16, "Lizenz", Kind::Text, 200},
    {17, "Altersstufe", Kind::SmallInt},
    {18, "Spielklasse", Kind::SmallInt},
    {19, "Geschlecht", Kind::Text, 1},
    {21, "Relegation", Kind::SmallInt},
    {22, "RelegationAbstieg", Kind::SmallInt},
    {23, "Tordifferenz", Kind::Bool},
    {24, "LfdNrStaffelleiter", Kind::Int},
    {25, "KreisNr", Kind::Text, 6},
    {26, "VerbandNr", Kind::Text, 6},
    {27, "Kennung", Kind::Text, 4},
    {28, "Senioren", Kind::Bool},
    {29, "Junioren", Kind::Bool},
    {30, "Frauen", Kind::Bool},
    {31, "Maedchen", Kind::Bool},
};

const QList<Field> kGame = {
    {1, "Spieltag", Kind::SmallInt},
    {2, "Verein1", Kind::TeamOrNone},
    {3, "Verein2", Kind::TeamOrNone},
    {4, "Verein1Stamm", Kind::Text, 10},
    {5, "Verein2Stamm", Kind::Text, 10},
    {6, "ToreV1", Kind::SmallInt},
    {7, "ToreV2", Kind::SmallInt},
    {8, "Tore90V1", Kind::SmallInt},
    {9, "Tore90V2", Kind::SmallInt},
    {10, "ToreHzV1", Kind::SmallInt},
    {11, "ToreHzV2", Kind::SmallInt},
    {12, "SchiriNr", Kind::Text, 15},
    {13, "PlatzNr", Kind::Text, 10},
    {14, "Linie1", Kind::Text, 15},
    {15, "Linie2", Kind::Text, 15},
    {16, "Datum", Kind::Date},
    {17, "DatumAngesetzt", Kind::Date},
    {18, "Zeit", Kind::Text, 5},
    {19, "Wertung", Kind::Bool},
    {20, "WertDruck", Kind::Bool},
    {21, "ErgText", Kind::Text, 9},
    {22, "Zusatz", Kind::Text, 10},
    {23, "SpielNr", Kind::Int},
    {24, "SpielNrRueck", Kind::Int},
    {25, "SpielNrAnzeige", Kind::Int},
    {26, "SchiriKosten", Kind::Decimal},
    {27, "Zuschauer", Kind::Int},
    {28, "FPGelbHeim", Kind::SmallInt},
    {29, "FPGRHeim", Kind::SmallInt},
    {30, "FPRotHeim", Kind::SmallInt},
    {31, "FPZeitHeim", Kind::SmallInt},
    {32, "FPExtraHeim", Kind::SmallInt},
    {33, "FPGelbAusw", Kind::SmallInt},
    {34, "FPGRAusw", Kind::SmallInt},
    {35, "FPRotAusw", Kind::SmallInt},
    {36, "FPZeitAusw", Kind::SmallInt},
    {37, "FPExtraAusw", Kind::SmallInt},
    {38, "WertOpt", Kind::Bool},
    {39, "ToreV1Orig", Kind::SmallInt},
    {40, "ToreV2Orig", Kind::SmallInt},
    {41, "ToreV1Wert", Kind::SmallInt},
    {42, "GToreV1Wert", Kind::SmallInt},
    {43, "ToreV2Wert", Kind::SmallInt},
    {44, "GToreV2Wert", Kind::SmallInt},
    {45, "PktV1", Kind::SmallInt},
    {46, "PktV2", Kind::SmallInt},
    {47, "Ausg", Kind::Bool},
    {48, "PokalHeim", Kind::SmallInt},
    {49, "PokalAusw", Kind::SmallInt},
    {50, "Spielart", Kind::SmallInt},
    {51, "BText", Kind::Memo},
};

const QList<Field> kDate = {{1, "Spieltag", Kind::SmallInt},    {2, "Typ", Kind::Text, 1},
                            {3, "Datum", Kind::Date},           {4, "Zeit", Kind::Text, 5},
                            {5, "Bezeichnung", Kind::Text, 40}, {6, "spielfrei", Kind::Text, 255},
                            {7, "DatumBis", Kind::Date}};

const QList<Field> kBye = {
    {1, "Runde", Kind::SmallInt}, {2, "VereinStaff", Kind::Int}, {3, "VereinStamm", Kind::Text, 10}};

const QList<Field> kTeam = {
    {1, "StaffNr", Kind::Team},       {2, "StammNr", Kind::Text, 10}, {3, "Name", Kind::Text, 30},
    {4, "Abzug", Kind::Int},          {5, "AusserKon", Kind::Bool},   {6, "KorrTore", Kind::SmallInt},
    {7, "KorrGegen", Kind::SmallInt}, {8, "Sortier", Kind::Text, 10}, {9, "SpielGem", Kind::Bool}};

QList<Field> tableFields() {
    QList<Field> f = {{1, "Verein", Kind::Team},
                      {2, "Spieltag", Kind::SmallInt},
                      {3, "Platz", Kind::SmallInt},
                      {4, "PlatzVor", Kind::SmallInt}};
    static const char *const counters[] = {"GSpiele", "GGew",   "GUnent",  "GVerl",  "GTore",   "GGegen",
                                           "GPlus",   "GMinus", "HSpiele", "HGew",   "HUnent",  "HVerl",
                                           "HTore",   "HGegen", "HPlus",   "HMinus", "ASpiele", "AGew",
                                           "AUnent",  "AVerl",  "ATore",   "AGegen", "APlus",   "AMinus"};
    int i = 5;
    for (const char *c : counters)
        f.append({i++, c, Kind::SmallInt});
    f.append({29, "GTorquotient", Kind::Decimal});
    f.append({30, "HTorquotient", Kind::Decimal});
    f.append({31, "ATorquotient", Kind::Decimal});
    return f;
}
const QList<Field> kTable = tableFields();

const QList<Field> kClub = {{1, "VNr", Kind::Text, 10}, {2, "VereinName", Kind::Text, 30}};
const QList<Field> kDistrict = {
    {1, "Nummer", Kind::Text, 6}, {2, "Name", Kind::Text, 60}, {10, "Verband", Kind::Text, 6}};
const QList<Field> kVenue = {
    {1, "PlNummer", Kind::Text, 10}, {2, "PlBezeichnung", Kind::Text, 50}, {3, "PlVerein", Kind::Text, 10}};
const QList<Field> kReferee = {
    {1, "SRNummer", Kind::Text, 15}, {3, "SRName", Kind::Text, 30}, {4, "SRVorname", Kind::Text, 20}};

QStringList columnsOf(const QList<Field> &fields) {
    QStringList names;
    for (const Field &f : fields)
        names << QLatin1String(f.column);
    return names;
}

QString fieldError(const ScheduleRecord &r, const Field &f, QStringView raw, const QString &what) {
    return QStringLiteral("Zeile %1, Feld %2 (%3): „%4“ %5")
        .arg(r.line)
        .arg(f.index)
        .arg(QLatin1String(f.column), raw.left(40).toString(), what);
}

// "#" and "~" stand for the line breaks CR and LF of a multi-line text.
QString withLineBreaks(QString text) {
    text.replace(u'#', u'\r');
    text.replace(u'~', u'\n');
    return text;
}

QDate parseScheduleDate(const QString &text) {
    // A date, optionally followed by a time.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

// Converts one field into `out`; false with a German text in `error` when it does not fit.
bool convertField(const ScheduleRecord &r, const Field &f, QStringView raw, QVariant &out, QString &error) {
    const QStringView text = raw.trimmed();
    const auto fail = [&](const QString &what) {
        error = fieldError(r, f, raw, what);
        return false;
    };
    switch (f.kind) {
    case Kind::Bool:
        out = QVariant(raw == u"1" ? 1 : 0);
        return true;
    case Kind::Text:
        out =
            raw.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(raw.left(f.width).toString());
        return true;
    case Kind::Memo:
        out = raw.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                            : QVariant(withLineBreaks(raw.toString()));
        return true;
    case Kind::Date: {
        if (raw.compare(u"0") <= 0) { // the zero date: no date
            out = QVariant(QMetaType::fromType<QString>());
            return true;
        }
        const QDate d = parseScheduleDate(raw.toString());
        if (!d.isValid())
            return fail(QStringLiteral("ist kein gültiges Datum (TT.MM.JJJJ)."));
        out = QVariant(d.toString(Qt::ISODate));
        return true;
    }
    case Kind::Decimal: {
        if (text.isEmpty()) {
            out = QVariant(QMetaType::fromType<double>());
            return true;
        }
        QString c = text.toString();
        c.replace(u',', u'.');
        bool ok = false;
        const double v = QLocale::c().toDouble(c, &ok);
        if (!ok || !std::isfinite(v))
            return fail(QStringLiteral("ist keine Zahl."));
        out = QVariant(v);
        return true;
    }
    case Kind::SmallInt:
    case Kind::Int:
    case Kind::Team:
    case Kind::TeamOrNone: {
        if (text.isEmpty()) {
            out = QVariant(QMetaType::fromType<int>());
            return true;
        }
        bool ok = text.size() <= 11;
        const qlonglong v = ok ? text.toLongLong(&ok, 10) : 0;
        const bool small = f.kind != Kind::Int;
        if (!ok || v < (small ? -32768 : INT32_MIN) || v > (small ? 32767 : INT32_MAX))
            return fail(QStringLiteral("ist keine gültige ganze Zahl."));
        if ((f.kind == Kind::Team && (v < 1 || v > maxTeams)) ||
            (f.kind == Kind::TeamOrNone && (v < 0 || v > maxTeams)))
            return fail(QStringLiteral("ist keine Mannschaftsnummer von 1 bis %1.").arg(maxTeams));
        out = QVariant(int(v));
        return true;
    }
    }
    return true;
}

Result<Row> convertRecord(const ScheduleRecord &r, const QList<Field> &fields,
                          const QList<QStringView> &texts) {
    Row row(fields.size());
    QString error;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Field &f = fields[i];
        if (!convertField(r, f, f.index < texts.size() ? texts[f.index] : QStringView(), row[i], error))
            return Status::failure(error);
    }
    return row;
}

} // namespace

QString decodeScheduleBytes(const QByteArray &bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                          : QStringConverter::Utf16BE,
                             QStringConverter::Flag::Default);
        return utf16.decode(QByteArrayView(bytes).sliced(2));
    }
    return decodeCp1252(bytes);
}

namespace {

// Splits one line into views of `line`, or of `unquoted` for a field that was quoted.
void splitInto(QStringView line, QList<QStringView> &fields, QStringList &unquoted) {
    if (!line.contains(u'"')) {
        // The usual line: no quotes, so only the leading blanks need care.
        for (QStringView field : line.split(u'\t')) {
            qsizetype i = 0;
            while (i < field.size() && field[i] == u' ')
                ++i;
            fields << field.mid(i);
        }
        return;
    }
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        while (i < n && line[i] == u' ')
            ++i;
        if (i < n && line[i] == u'"') {
            QString field;
            ++i;
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            const qsizetype tab = line.indexOf(u'\t', i);
            field += line.mid(i, (tab < 0 ? n : tab) - i);
            unquoted << field;
            fields << QStringView(unquoted.last());
            if (tab < 0)
                return;
            i = tab + 1;
            continue;
        }
        const qsizetype tab = line.indexOf(u'\t', i);
        fields << line.mid(i, (tab < 0 ? n : tab) - i);
        if (tab < 0)
            return;
        i = tab + 1;
    }
}

} // namespace

QStringList splitScheduleLine(QStringView line) {
    QList<QStringView> views;
    QStringList unquoted;
    splitInto(line, views, unquoted);
    QStringList fields;
    fields.reserve(views.size());
    for (QStringView v : views)
        fields << v.toString();
    return fields;
}

ScheduleFile parseSchedule(const QByteArray &bytes) {
    ScheduleFile file;
    file.text = decodeScheduleBytes(bytes);
    const QString &text = file.text;
    int lineNo = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        ++lineNo;
        const QStringView line = QStringView(text).mid(start, end - start);
        ScheduleRecord record{lineNo, {}};
        splitInto(line, record.fields, file.unquoted);
        if (lineNo == 1)
            file.information = record.field(0);
        else
            file.records.append(std::move(record));
        // CR LF ends one line; a lone CR or LF does too.
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return file;
}

Result<ScheduleFile> readScheduleFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Status::failure(
            QStringLiteral("Die Datei\n%1\nkann nicht gelesen werden.\n\n%2").arg(path, f.errorString()));
    // Read no further than the limit, whatever size the file claims.
    const QByteArray bytes = f.read(maxScheduleBytes + 1);
    if (bytes.size() > maxScheduleBytes)
        return Status::failure(QStringLiteral("Die Datei\n%1\nist größer als %2 MB und damit kein Spielplan; "
                                              "sie wird nicht eingelesen. Es wurde nichts geändert.")
                                   .arg(path, QString::number(maxScheduleBytes / (1024 * 1024))));
    if (f.error() != QFileDevice::NoError)
        return Status::failure(
            QStringLiteral("Die Datei\n%1\nkann nicht gelesen werden.\n\n%2").arg(path, f.errorString()));
    return parseSchedule(bytes);
}

SchedulePreview previewOf(const ScheduleFile &file) {
    SchedulePreview p;
    p.information = file.information;
    for (const ScheduleRecord &r : file.records) {
        if (r.kind() != u"PID")
            continue;
        p.bezeichnung = r.field(1);
        p.kennung = r.field(27);
        p.spielzeit = r.field(5);
        p.staffelleiter = r.field(16);
    }
    return p;
}

QStringList planColumns() {
    return columnsOf(kPid) << QStringLiteral("AnzSpiele");
}
QStringList gameColumns() {
    return columnsOf(kGame);
}
QStringList dateColumns() {
    return columnsOf(kDate);
}
QStringList byeColumns() {
    return columnsOf(kBye);
}
QStringList teamColumns() {
    return columnsOf(kTeam);
}
QStringList tableColumns() {
    return columnsOf(kTable);
}
QStringList clubColumns() {
    return columnsOf(kClub);
}
QStringList districtColumns() {
    return columnsOf(kDistrict);
}
QStringList venueColumns() {
    return columnsOf(kVenue);
}
QStringList refereeColumns() {
    return columnsOf(kReferee);
}

Result<ScheduleRows> convertSchedule(const ScheduleFile &file) {
    const ScheduleRecord *pid = nullptr;
    for (const ScheduleRecord &r : file.records) {
        if (r.kind() != u"PID")
            continue;
        if (pid)
            return Status::failure(
                QStringLiteral("Zeile %1: die Importdatei enthält mehr als einen Satz „PID“.").arg(r.line));
        pid = &r;
    }
    if (!pid || pid->field(1).isEmpty())
        return Status::failure(ScheduleTexts::olderVersion);

    ScheduleRows rows;
    static const QString zero = QStringLiteral("0");
    QList<QStringView> pidTexts = pid->fields;
    for (int i : {13, 14}) {
        if (pidTexts.size() <= i)
            pidTexts.resize(i + 1);
        if (pidTexts[i].trimmed().isEmpty())
            pidTexts[i] = zero;
    }
    Result<Row> plan = convertRecord(*pid, kPid, pidTexts);
    if (!plan.ok())
        return plan.status();
    rows.plan = plan.value();
    const QStringList planCols = columnsOf(kPid);
    rows.spielzeit = rows.plan[planCols.indexOf(QStringLiteral("Spielzeit"))].toString();
    rows.kennung = rows.plan[planCols.indexOf(QStringLiteral("Kennung"))].toString();
    const bool cup = pid->field(7) == u"P";

    QSet<int> teamNumbers;
    for (const ScheduleRecord &r : file.records) {
        const QStringView kind = r.kind();
        QList<Row> *target = nullptr;
        const QList<Field> *fields = nullptr;
        QList<QStringView> texts = r.fields;
        if (kind == u"SPLAN") {
            if (texts.size() < 52)
                texts.resize(52);
            for (int i = 24; i <= 50; ++i)
                if (i != 38 && i != 47 && texts[i].trimmed().isEmpty())
                    texts[i] = zero;
            if (cup)
                texts[25] = texts[23]; // a cup shows its game numbers as they are
            target = &rows.games;
            fields = &kGame;
        } else if (kind == u"TERM") {
            target = &rows.dates, fields = &kDate;
        } else if (kind == u"PSPF") {
            target = &rows.byes, fields = &kBye;
        } else if (kind == u"STV") {
            target = &rows.teams, fields = &kTeam;
        } else if (kind == u"TAB") {
            target = &rows.tables, fields = &kTable;
        } else if (kind == u"V") {
            target = &rows.clubs, fields = &kClub;
        } else if (kind == u"K") {
            target = &rows.districts, fields = &kDistrict;
        } else if (kind == u"P") {
            target = &rows.venues, fields = &kVenue;
        } else if (kind == u"SR") {
            target = &rows.referees, fields = &kReferee;
        } else {
            continue;
        }
        Result<Row> row = convertRecord(r, *fields, texts);
        if (!row.ok())
            return row.status();
        if (kind == u"STV") {
            const int nr = row.value()[0].toInt();
            if (row.value()[0].isNull())
                return Status::failure(
                    QStringLiteral("Zeile %1, Feld 1 (StaffNr): die Mannschaftsnummer fehlt.").arg(r.line));
            if (teamNumbers.contains(nr))
                return Status::failure(
                    QStringLiteral("Zeile %1, Feld 1 (StaffNr): die Mannschaftsnummer %2 kommt mehrfach vor.")
                        .arg(r.line)
                        .arg(nr));
            teamNumbers.insert(nr);
        }
        // A reference row without its number could never be found again.
        if (target == &rows.clubs || target == &rows.districts || target == &rows.venues ||
            target == &rows.referees)
            if (row.value()[0].isNull())
                continue;
        target->append(row.value());
    }
    rows.plan << QVariant(int(rows.games.size())); // AnzSpiele
    return rows;
}

} // namespace kb::league
