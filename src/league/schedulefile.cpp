/*
 * Turns the bytes of a tab-separated schedule file into typed rows, grouped by target table.
 * readScheduleFile loads a file up to a size limit and hands it to parseSchedule, which decodes
 * the text and splits it into numbered records; previewOf then picks out a few plan fields, while
 * convertSchedule checks and converts the records. Field lists drive the conversion, and the
 * public column functions name the columns in the order of a row's values. Record fields are views
 * into strings owned by the ScheduleFile, so that object must stay alive and unmodified while its
 * records are read. The first problem found ends a conversion with a message and no rows.
 */
#include "schedulefile.h"

#include "core/fileutil.h"
#include "tiebreak.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kb::league {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F (the bytes no character is assigned to
// stand for the control characters of the same number, as ICU's converter has them).
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes outside 0x80 to 0x9F have the same number in Unicode as in Latin-1 (0xE4 becomes U+00E4),
// so text without any byte of that range takes Qt's direct conversion. Otherwise each byte gives
// exactly one QChar, which is why the result can be sized up front.
QString decodeCp1252(const QByteArray &bytes) {
    const auto high = [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F;
    };
    if (std::none_of(bytes.begin(), bytes.end(), high))
        return QString::fromLatin1(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte from 0x80 up would be negative there and
        // index before the start of the table. With it, b - 0x80 runs from 0 to 31 for the bytes
        // that `high` accepts.
        const auto b = static_cast<unsigned char>(c);
        *out++ = high(c) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

// Selects the reading rule in convertValue. SmallInt and Int differ in range, Text is cut to a
// width while Memo keeps its full length, Team demands 1 to maxTeams, and TeamOrNone lets 0
// through as well.
enum class Kind { SmallInt, Int, Text, Memo, Bool, Date, Decimal, Team, TeamOrNone };

struct Field {
    // Position in the split record, where 0 is the record kind and data starts at 1. The place of
    // an entry within its list is a different number: that one is the position of the value in the
    // converted Row.
    int index;
    const char *column;
    Kind kind;
    // A Text entry has to set this: with the default 0 a filled field would be cut to nothing.
    int width = 0; // characters kept of a text
};

// Field numbers the conversion reads itself, beyond the tables below.
namespace pidField {
// These constants serve both the kPid list and the direct reads in previewOf, planRecord and
// convertSchedule, so a change here moves both together.
constexpr int bezeichnung = 1;
constexpr int spielzeit = 5;
constexpr int planTyp = 7;
constexpr int aufsteiger = 13;
constexpr int absteiger = 14;
constexpr int lizenz = 16; // shown as the league manager
constexpr int kennung = 27;
} // namespace pidField
namespace gameField {
constexpr int spielNr = 23;
constexpr int spielNrRueck = 24;
constexpr int spielNrAnzeige = 25;
constexpr int spielart = 50;
constexpr int count = 52; // with field 0, the record kind
} // namespace gameField

// The record of the plan, and the plan type of a cup.
constexpr QStringView kPidTag = u"PID";
// Compared with field 7 of the plan record. The same letter in kRecordKinds is compared with field
// 0 of a record and has nothing to do with this one.
constexpr QStringView kCupPlan = u"P";

// Field number in the record -> column of the table, per record kind.
const QList<Field> kPid = {
    {pidField::bezeichnung, "Bezeichnung", Kind::Text, 50},
    {2, "Vereine", Kind::SmallInt},
    {3, "Spieltage", Kind::SmallInt},
    {4, "Kontrolle", Kind::Bool},
    {pidField::spielzeit, "Spielzeit", Kind::Text, 9},
    {6, "Erstellt", Kind::Date},
    {pidField::planTyp, "PlanTyp", Kind::Text, 1},
    {8, "StaffelTyp", Kind::Text, 1},
    {9, "Dreipunkte", Kind::Bool},
    {10, "Spieldauer", Kind::SmallInt},
    {11, "Archiv", Kind::Bool},
    {12, "ErsteSpielNr", Kind::Int},
    {pidField::aufsteiger, "Aufsteiger", Kind::SmallInt},
    {pidField::absteiger, "Absteiger", Kind::SmallInt},
    {15, "Endetext1", Kind::Memo},
    {pidField::lizenz, "Lizenz", Kind::Text, 200},
    {17, "Altersstufe", Kind::SmallInt},
    {18, "Spielklasse", Kind::SmallInt},
    {19, "Geschlecht", Kind::Text, 1},
    {21, "Relegation", Kind::SmallInt},
    {22, "RelegationAbstieg", Kind::SmallInt},
    {23, "Tordifferenz", Kind::Bool},
    {24, "LfdNrStaffelleiter", Kind::Int},
    {25, "KreisNr", Kind::Text, 6},
    {26, "VerbandNr", Kind::Text, 6},
    {pidField::kennung, "Kennung", Kind::Text, 4},
    {28, "Senioren", Kind::Bool},
    {29, "Junioren", Kind::Bool},
    {30, "Frauen", Kind::Bool},
    {31, "Maedchen", Kind::Bool},
};

// The order of the entries is the order of the values in a game row and of the names from
// gameColumns. completeGame also picks fields from this list by number and kind, so a new entry
// from 24 to 50 that is not a Bool gets 0 when it is empty.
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
    {gameField::spielNr, "SpielNr", Kind::Int},
    {gameField::spielNrRueck, "SpielNrRueck", Kind::Int},
    {gameField::spielNrAnzeige, "SpielNrAnzeige", Kind::Int},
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
    {gameField::spielart, "Spielart", Kind::SmallInt},
    {51, "BText", Kind::Memo},
};

const QList<Field> kDate = {{1, "Spieltag", Kind::SmallInt},    {2, "Typ", Kind::Text, 1},
                            {3, "Datum", Kind::Date},           {4, "Zeit", Kind::Text, 5},
                            {5, "Bezeichnung", Kind::Text, 40}, {6, "spielfrei", Kind::Text, 255},
                            {7, "DatumBis", Kind::Date}};

const QList<Field> kBye = {
    {1, "Runde", Kind::SmallInt}, {2, "VereinStaff", Kind::Int}, {3, "VereinStamm", Kind::Text, 10}};

// StaffNr has to stay the first entry, because checkTeamNumber takes the team number from position
// 0 of the row.
const QList<Field> kTeam = {
    {1, "StaffNr", Kind::Team},       {2, "StammNr", Kind::Text, 10}, {3, "Name", Kind::Text, 30},
    {4, "Abzug", Kind::Int},          {5, "AusserKon", Kind::Bool},   {6, "KorrTore", Kind::SmallInt},
    {7, "KorrGegen", Kind::SmallInt}, {8, "Sortier", Kind::Text, 10}, {9, "SpielGem", Kind::Bool}};

// The 24 counters are numbered in the order of their names, from 5 to 28, and the quotients follow
// with fixed numbers from 29. Adding, removing or moving a name shifts the field numbers after it,
// so the list has to follow the layout of the record exactly.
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

// In this list and the three after it the first entry must be the number of the entity:
// convertSchedule drops a row of these kinds when its first value is NULL.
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
    // The numbers go in first and the three texts in a single call. The single call replaces its
    // markers at once, so a "%5" inside the quoted file text stays as it is and is not filled with
    // the next argument.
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

// The digits of `text` from `from`, at least `least` and at most `most` of them, as a number; -1
// when there are not so many. `from` moves past them.
int asciiNumber(QStringView text, qsizetype &from, int least, int most) {
    // The limit on digits also keeps the value small enough for int. With most = 2 the text "123."
    // gives 12 and leaves `from` at the 3, so the caller's test for a dot fails. On -1 `from` may
    // have moved too.
    int value = 0, digits = 0;
    while (from < text.size() && digits < most && text[from] >= u'0' && text[from] <= u'9') {
        value = value * 10 + (text[from].unicode() - u'0');
        ++from, ++digits;
    }
    return digits >= least ? value : -1;
}

// Returns an invalid QDate both for a text of another form and for a day that does not exist, such
// as "30.2.2024"; convertDate reports the two alike.
QDate parseScheduleDate(QStringView raw) {
    const QStringView text = raw.trimmed();
    // The usual form, "d.m.yyyy" in ASCII digits, read without the expression below.
    qsizetype i = 0;
    const int day = asciiNumber(text, i, 1, 2);
    if (day >= 0 && i < text.size() && text[i] == u'.') {
        ++i;
        const int month = asciiNumber(text, i, 1, 2);
        if (month >= 0 && i < text.size() && text[i] == u'.') {
            ++i;
            const int year = asciiNumber(text, i, 4, 4);
            // Digits must end the text here. "3.4.2024 15:30" reaches this point with text left
            // over and goes on to the expression below.
            if (year >= 0 && i == text.size())
                return QDate(year, month, day);
        }
    }
    // A date, optionally followed by a time.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    // The time is matched for its shape only and then dropped; the column keeps just the day.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

// The range of the database's integer columns.
constexpr qlonglong kSmallIntMin = -32768;
constexpr qlonglong kSmallIntMax = 32767;
constexpr qlonglong kIntMin = INT32_MIN;
constexpr qlonglong kIntMax = INT32_MAX;
// Digits and sign of the longest int; longer texts are no int even with leading zeros.
constexpr qsizetype kIntTextMax = 11;

// Each converter sets `out`, or returns the problem: why the text does not fit.
using Problem = std::optional<QString>;

// An empty text of a typed column is stored as NULL.
template <typename T> QVariant nullOf() {
    // The result is null but still carries its type. Later checks such as the one for a missing
    // team number rely on isNull().
    return QVariant(QMetaType::fromType<T>());
}

// Stores the date as ISO text, so an absent date is a NULL of type QString and not of type QDate.
// "3.4.2024" becomes "2024-04-03".
Problem convertDate(QStringView raw, QVariant &out) {
    if (raw.compare(u"0") <= 0) { // the zero date: no date
        out = nullOf<QString>();
        return {};
    }
    const QDate d = parseScheduleDate(raw);
    if (!d.isValid())
        return QStringLiteral("ist kein gültiges Datum (TT.MM.JJJJ).");
    // As QDate::toString(Qt::ISODate) writes it, for the years 1 to 9999 that four digits give.
    QString iso(10, Qt::Uninitialized);
    QChar *c = iso.data();
    const auto put = [&c](int v, int digits) {
        // Fills the digits from the right, which gives leading zeros: 4 with two digits is written
        // as "04". Afterwards `c` stands behind the number, ready for the next part.
        for (int k = digits - 1; k >= 0; --k, v /= 10)
            c[k] = QChar(u'0' + v % 10);
        c += digits;
    };
    put(d.year(), 4);
    *c++ = u'-';
    put(d.month(), 2);
    *c++ = u'-';
    put(d.day(), 2);
    out = QVariant(iso);
    return {};
}

// Takes a decimal comma or point, whatever the system locale. Since every comma becomes a point,
// "12,50" is 12.5, while "1.234,50" turns into "1.234.50" and is refused rather than misread.
Problem convertDecimal(QStringView text, QVariant &out) {
    if (text.isEmpty()) {
        out = nullOf<double>();
        return {};
    }
    QString c = text.toString();
    c.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    // Texts such as "inf" and "nan" can pass Qt's number parser, so a successful parse alone is
    // not enough.
    if (!ok || !std::isfinite(v))
        return QStringLiteral("ist keine Zahl.");
    out = QVariant(v);
    return {};
}

// Reads all four integer kinds: first the length, then the digits, then the range of the column,
// and last the range of team numbers. An empty text is NULL for each of them, also for a team;
// checkTeamNumber is what insists on the number of a team record.
Problem convertInteger(Kind kind, QStringView text, QVariant &out) {
    if (text.isEmpty()) {
        out = nullOf<int>();
        return {};
    }
    // The length test comes before the loop, so at most 11 digits are added up and v cannot
    // overflow. "-2147483648" has exactly 11 characters; "000000000001" has 12 and is refused
    // although its value would fit.
    bool ok = text.size() <= kIntTextMax;
    qlonglong v = 0;
    // The usual number, an optional minus and ASCII digits, read here; all else as Qt reads it.
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const qsizetype digitsFrom = i;
    while (ok && i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        v = v * 10 + (text[i++].unicode() - u'0');
    // Reached for a text with other characters, such as "+5", and for an empty number such as a
    // lone "-". Qt decides about these; a text that was too long is not tried again and keeps ok =
    // false.
    if (!ok || i != text.size() || i == digitsFrom)
        v = ok ? text.toLongLong(&ok, 10) : 0;
    else if (digitsFrom == 1)
        v = -v;
    // Team numbers share the SmallInt limits here before the narrower test below.
    const bool small = kind != Kind::Int;
    if (!ok || v < (small ? kSmallIntMin : kIntMin) || v > (small ? kSmallIntMax : kIntMax))
        return QStringLiteral("ist keine gültige ganze Zahl.");
    if ((kind == Kind::Team && (v < 1 || v > maxTeams)) ||
        (kind == Kind::TeamOrNone && (v < 0 || v > maxTeams)))
        return QStringLiteral("ist keine Mannschaftsnummer von 1 bis %1.").arg(maxTeams);
    out = QVariant(int(v));
    return {};
}

// Text and Memo take the raw field, while numbers are trimmed first, so blanks around a number do
// no harm. A Text beyond its width is cut without an error. The switch has no default label, which
// lets a compiler that checks enum switches point out a Kind without a case.
Problem convertValue(const Field &f, QStringView raw, QVariant &out) {
    switch (f.kind) {
    case Kind::Bool:
        // A flag is never NULL: an empty field, and any text other than "1", counts as 0.
        out = QVariant(raw == u"1" ? 1 : 0);
        return {};
    case Kind::Text:
        out = raw.isEmpty() ? nullOf<QString>() : QVariant(raw.left(f.width).toString());
        return {};
    case Kind::Memo:
        out = raw.isEmpty() ? nullOf<QString>() : QVariant(withLineBreaks(raw.toString()));
        return {};
    case Kind::Date:
        return convertDate(raw, out);
    case Kind::Decimal:
        return convertDecimal(raw.trimmed(), out);
    case Kind::SmallInt:
    case Kind::Int:
    case Kind::Team:
    case Kind::TeamOrNone:
        return convertInteger(f.kind, raw.trimmed(), out);
    }
    return {};
}

// Converts one field into `out`; false with a German text in `error` when it does not fit.
bool convertField(const ScheduleRecord &r, const Field &f, QStringView raw, QVariant &out, QString &error) {
    const Problem problem = convertValue(f, raw, out);
    if (problem)
        error = fieldError(r, f, raw, *problem);
    return !problem;
}

// The record as read, for the log: kind, line and the first fields.
QString recordCause(const ScheduleRecord &r) {
    QStringList shown;
    // Limits both the number of fields and the length of each, so a damaged file cannot flood the
    // log with one record.
    for (const QStringView field : r.fields.mid(0, 12))
        shown << field.left(40).toString();
    return QStringLiteral("Satz %1 in Zeile %2 mit %3 Feldern: %4")
        .arg(r.kind().toString(), QString::number(r.line), QString::number(r.fields.size()),
             shown.join(u'|'));
}

// Produces one value per entry of `fields`, in that order. `texts` is passed apart from the record
// because callers may have filled in zeros; `r` then serves only for the line number and the error
// report.
Result<Row> convertRecord(const ScheduleRecord &r, const QList<Field> &fields,
                          const QList<QStringView> &texts) {
    Row row(fields.size());
    QString error;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Field &f = fields[i];
        // A record may be shorter than its list: a field past its end is read as an empty text.
        // Trailing fields that the file leaves out therefore give the same values as empty ones,
        // NULL or, for a flag, 0.
        if (!convertField(r, f, f.index < texts.size() ? texts[f.index] : QStringView(), row[i], error))
            return Status::failure(error, recordCause(r));
    }
    return row;
}

} // namespace

namespace {

// A byte order mark decides between UTF-8 and UTF-16 and is cut off, as it would otherwise end up
// in the first field. Without a mark the bytes are taken as Windows-1252, so UTF-8 text that lacks
// its mark is not recognised.
QString decodeBytes(const QByteArray &bytes) {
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

} // namespace

QString decodeScheduleBytes(const QByteArray &bytes) {
    // Names go to the terminal, the screen and printouts: no control characters of the file.
    return withoutControlCharacters(decodeBytes(bytes));
}

namespace {

// Splits one line into views of `line`, or of `unquoted` for a field that was quoted.
void splitInto(QStringView line, QList<QStringView> &fields, QStringList &unquoted) {
    // One pass counts the tabs and looks for quotes. Without quotes a tab can only be a separator,
    // so n tabs mean n + 1 fields and the list can be sized once.
    const char16_t *chars = line.utf16();
    const qsizetype size = line.size();
    qsizetype tabs = 0;
    bool quoted = false;
    for (qsizetype k = 0; k < size; ++k) {
        tabs += chars[k] == u'\t';
        quoted |= chars[k] == u'"';
    }
    if (!quoted) {
        // The usual line: no quotes, so only the leading blanks need care.
        const qsizetype first = fields.size();
        fields.resize(first + tabs + 1);
        QStringView *out = fields.data() + first;
        qsizetype start = 0;
        // Runs one step past the last character, so the end of the line closes the last field just
        // as a tab does. "a\t" gives two fields, the second one empty, and an empty line gives one
        // empty field.
        for (qsizetype k = 0; k <= size; ++k) {
            if (k < size && chars[k] != u'\t')
                continue;
            while (start < k && chars[start] == u' ')
                ++start;
            *out++ = QStringView(chars + start, k - start);
            start = k + 1;
        }
        return;
    }
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        // Only leading blanks are skipped; blanks at the end of a field stay in it. A quote opens
        // a quoted field only as the first character after them, and anywhere later it is ordinary
        // text.
        while (i < n && line[i] == u' ')
            ++i;
        if (i < n && line[i] == u'"') {
            QString field;
            ++i;
            while (i < n) {
                if (line[i] == u'"') {
                    // A doubled quote stands for one quote inside the field. A tab is plain text
                    // in here, and a field whose quote is not closed runs to the end of the line.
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
            // Text between the closing quote and the next tab is kept as part of the field:
            // "a""b"c is read as a"bc.
            field += line.mid(i, (tab < 0 ? n : tab) - i);
            unquoted << field;
            // The view points at the characters on the heap, not at the QString object. Later
            // additions may move the strings within the list, but their characters stay where they
            // are.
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

// Copies the fields into strings of their own, because `unquoted` ends with this function and
// views into it would be left dangling.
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
    // The text is complete before the first view is taken and is read through a const reference
    // from here on. Changing or detaching file.text afterwards could move its characters and
    // invalidate the fields of the records.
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
        // Lines are cut before quotes are looked at, so a quoted field cannot contain a line
        // break; Memo fields carry their breaks as "#" and "~" instead.
        splitInto(line, record.fields, file.unquoted);
        // The first line is no record: only its first field is kept, as the information text. It
        // still counts, so the first record has line number 2. Empty lines count too and become
        // records of an unknown kind, which the conversion skips.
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
            QStringLiteral("Die Datei\n%1\nkann nicht gelesen werden.\n\n%2").arg(path, f.errorString()),
            f.errorString());
    // Read no further than the limit, whatever size the file claims.
    const QByteArray bytes = f.read(maxScheduleBytes + 1);
    // One byte more than the limit was asked for, so a file of exactly the limit passes and a
    // larger one is noticed without being read in full.
    if (bytes.size() > maxScheduleBytes)
        return Status::failure(QStringLiteral("Die Datei\n%1\nist größer als %2 MB und damit kein Spielplan; "
                                              "sie wird nicht eingelesen. Es wurde nichts geändert.")
                                   .arg(path, QString::number(maxScheduleBytes / (1024 * 1024))));
    // A read that breaks off still hands over the bytes it got, so the error state has to be asked
    // for as well, or a cut file would be parsed as a whole one.
    if (f.error() != QFileDevice::NoError)
        return Status::failure(
            QStringLiteral("Die Datei\n%1\nkann nicht gelesen werden.\n\n%2").arg(path, f.errorString()),
            f.errorString());
    return parseSchedule(bytes);
}

// Shows the plan fields as they stand in the file, without checks and without cutting them to
// width. With several plan records the last one wins here, whereas convertSchedule refuses such a
// file.
SchedulePreview previewOf(const ScheduleFile &file) {
    SchedulePreview p;
    p.information = file.information;
    for (const ScheduleRecord &r : file.records) {
        if (r.kind() != kPidTag)
            continue;
        p.bezeichnung = r.field(pidField::bezeichnung);
        p.kennung = r.field(pidField::kennung);
        p.spielzeit = r.field(pidField::spielzeit);
        p.staffelleiter = r.field(pidField::lizenz);
    }
    return p;
}

// The two extra names belong to the values that convertSchedule appends to the plan row at its
// end, in the same order.
QStringList planColumns() {
    return columnsOf(kPid) << QStringLiteral("AnzSpiele") << QStringLiteral("Tabellenregel");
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

namespace {

// What becomes of each kind of record: the rows it adds to, by its fields.
struct RecordKind {
    QStringView tag;
    const QList<Field> *fields;
    // Pointer to the member list that takes the rows, so one loop in convertSchedule can serve
    // every kind listed below.
    QList<Row> ScheduleRows::*target;
    bool keyed; // a reference row without its number (the first column) could never be found again
};

const RecordKind kRecordKinds[] = {
    {u"SPLAN", &kGame, &ScheduleRows::games, false},    {u"TERM", &kDate, &ScheduleRows::dates, false},
    {u"PSPF", &kBye, &ScheduleRows::byes, false},       {u"STV", &kTeam, &ScheduleRows::teams, false},
    {u"TAB", &kTable, &ScheduleRows::tables, false},    {u"V", &kClub, &ScheduleRows::clubs, true},
    {u"K", &kDistrict, &ScheduleRows::districts, true}, {u"P", &kVenue, &ScheduleRows::venues, true},
    {u"SR", &kReferee, &ScheduleRows::referees, true},
};
constexpr QStringView kGameTag = u"SPLAN";
constexpr QStringView kTeamTag = u"STV";

const RecordKind *recordKind(QStringView tag) {
    for (const RecordKind &k : kRecordKinds)
        if (k.tag == tag)
            return &k;
    // The plan record ends up here as well: it has no entry in the list, because planRecord and
    // convertPlan deal with it separately.
    return nullptr;
}

// A lasting object and not a temporary, since zeroIfEmpty stores views of its characters in the
// field lists.
const QString kZero = QStringLiteral("0");

// Empty fields that the file leaves out for 0.
void zeroIfEmpty(QList<QStringView> &texts, int field) {
    if (texts.size() <= field)
        texts.resize(field + 1);
    if (texts[field].trimmed().isEmpty())
        texts[field] = kZero;
}

// The one plan record; fails on a second one and on a file of an older version.
Result<const ScheduleRecord *> planRecord(const ScheduleFile &file) {
    // The pointer leads into file.records and stays valid only as long as that list is not
    // changed.
    const ScheduleRecord *pid = nullptr;
    for (const ScheduleRecord &r : file.records) {
        if (r.kind() != kPidTag)
            continue;
        if (pid)
            return Status::failure(
                QStringLiteral("Zeile %1: die Importdatei enthält mehr als einen Satz „PID“.").arg(r.line));
        pid = &r;
    }
    if (!pid || pid->field(pidField::bezeichnung).isEmpty())
        return Status::failure(ScheduleTexts::olderVersion);
    return pid;
}

Status convertPlan(const ScheduleRecord &pid, ScheduleRows &rows) {
    // A copy of the list of views, so that filling in zeros leaves the records of the const file
    // as they were read.
    QList<QStringView> texts = pid.fields;
    zeroIfEmpty(texts, pidField::aufsteiger);
    zeroIfEmpty(texts, pidField::absteiger);
    Result<Row> plan = convertRecord(pid, kPid, texts);
    if (!plan.ok())
        return plan.status();
    rows.plan = plan.value();
    const QStringList planCols = columnsOf(kPid);
    // Looked up by name, because positions in the row differ from field numbers: kPid starts at
    // field 1 and has no entry for field 20. The value comes from the converted row and so is
    // already cut to the width of its column.
    rows.spielzeit = rows.plan[planCols.indexOf(QStringLiteral("Spielzeit"))].toString();
    rows.kennung = rows.plan[planCols.indexOf(QStringLiteral("Kennung"))].toString();
    return Status::success();
}

// The numbers of a game that the file leaves empty for 0 (its flags stay as they are); a cup
// shows its game numbers as they are.
void completeGame(QList<QStringView> &texts, bool cup) {
    if (texts.size() < gameField::count)
        texts.resize(gameField::count);
    // Starts at field 24, so empty goals in fields 6 to 11 are left alone and become NULL, not a
    // result of 0:0. The SpielNr in field 23 is not filled either.
    for (const Field &f : kGame)
        if (f.index >= gameField::spielNrRueck && f.index <= gameField::spielart && f.kind != Kind::Bool)
            zeroIfEmpty(texts, f.index);
    // Comes after the zeros, so the copy replaces whatever the file or the loop above put into the
    // display number.
    if (cup)
        texts[gameField::spielNrAnzeige] = texts[gameField::spielNr];
}

// Team numbers are the key of a plan's teams: present and unique.
Status checkTeamNumber(const ScheduleRecord &r, const Row &team, QSet<int> &teamNumbers) {
    if (team[0].isNull())
        return Status::failure(
            QStringLiteral("Zeile %1, Feld 1 (StaffNr): die Mannschaftsnummer fehlt.").arg(r.line));
    // Compares converted numbers, so "07" and "7" count as the same team. Values outside 1 to
    // maxTeams were already refused by convertInteger.
    const int nr = team[0].toInt();
    if (teamNumbers.contains(nr))
        return Status::failure(
            QStringLiteral("Zeile %1, Feld 1 (StaffNr): die Mannschaftsnummer %2 kommt mehrfach vor.")
                .arg(r.line)
                .arg(nr));
    teamNumbers.insert(nr);
    return Status::success();
}

// Each team plays at most once per matchday: more games than that are no schedule of this plan
// (and would fill memory and the database for nothing). Checked before any game is converted.
Status checkGameCount(const ScheduleFile &file, const ScheduleRecord &pid) {
    qsizetype games = 0, teamRecords = 0;
    QSet<QStringView> days;
    for (const ScheduleRecord &r : file.records) {
        if (r.kind() == kGameTag) {
            ++games;
            days.insert(r.view(1).trimmed());
        } else if (r.kind() == kTeamTag) {
            ++teamRecords;
        }
    }
    // Takes the larger of the stated number of teams and the team records present. A text that is
    // no number reads as 0, and the clamp then keeps the count at 2 or more.
    const int teams = std::clamp(std::max(pid.view(2).trimmed().toInt(), int(teamRecords)), 2, maxTeams);
    int matchdays = pid.view(3).trimmed().toInt();
    if (matchdays <= 0) // not given: the matchdays the games name
        matchdays = std::max(1, int(days.size()));
    // Half the teams, rounded up: 16 teams on 30 matchdays allow 30 * 8 = 240 games, and 15 teams
    // allow the same 240, which leaves room for an entry whose opponent is 0. The 64-bit product
    // cannot overflow, even for a huge number of matchdays.
    const qint64 allowed = qint64(matchdays) * ((teams + 1) / 2);
    if (games <= allowed)
        return Status::success();
    return Status::failure(
        QStringLiteral("Die Datei enthält %1 Spiele. Bei %2 Mannschaften und %3 Spieltagen sind "
                       "höchstens %4 Spiele möglich; die Datei ist deshalb kein Spielplan dieser "
                       "Staffel und wird nicht importiert.")
            .arg(games)
            .arg(teams)
            .arg(matchdays)
            .arg(allowed));
}

} // namespace

// Works from the cheap checks to the costly ones: a single plan record, the number of games, the
// plan itself, then the other records in file order. `rows` is local until the end, so a failure
// hands no partial result to the caller.
Result<ScheduleRows> convertSchedule(const ScheduleFile &file) {
    const Result<const ScheduleRecord *> pid = planRecord(file);
    if (!pid.ok())
        return pid.status();
    if (const Status size = checkGameCount(file, *pid.value()); !size.ok())
        return size;
    ScheduleRows rows;
    if (const Status plan = convertPlan(*pid.value(), rows); !plan.ok())
        return plan;
    const bool cup = pid.value()->field(pidField::planTyp) == kCupPlan;

    QSet<int> teamNumbers;
    for (const ScheduleRecord &r : file.records) {
        const RecordKind *kind = recordKind(r.kind());
        // Records of unknown kinds are skipped without an error, which also passes over the plan
        // record already converted above.
        if (!kind)
            continue;
        QList<QStringView> texts = r.fields;
        if (kind->tag == kGameTag)
            completeGame(texts, cup);
        Result<Row> row = convertRecord(r, *kind->fields, texts);
        if (!row.ok())
            return row.status();
        // Follows the conversion, as it needs the finished number, and comes before the append, so
        // a duplicate never gets into the rows.
        if (kind->tag == kTeamTag)
            if (const Status team = checkTeamNumber(r, row.value(), teamNumbers); !team.ok())
                return team;
        if (kind->keyed && row.value()[0].isNull())
            continue;
        (rows.*kind->target).append(row.value());
    }
    // Only now is the number of games final. It counts the rows taken over, not a figure stated in
    // the file. This value and the next must be appended in the order of planColumns.
    rows.plan << QVariant(int(rows.games.size())); // AnzSpiele
    // The file knows goal difference and goal quotient only.
    const bool tordifferenz = rows.plan[columnsOf(kPid).indexOf(QStringLiteral("Tordifferenz"))].toBool();
    rows.plan << tieBreakName(tordifferenz ? TieBreak::Tordifferenz : TieBreak::Torquotient);
    return rows;
}

} // namespace kb::league
