/*
 * Lists addresses by club and function, lets rows be marked, and prepares the marked ones for
 * printing. liste reads and sorts the rows, AdressListeModel holds them with their marks for a
 * view, and vorbereiten copies the marked ones into the scratch table Temp before it prepares the
 * report. The mark travels inside each AdressZeile, so the rows must come back from the model for
 * printing. Column order is repeated in several places here and has to agree.
 */
#include "adressdruck.h"

#include "core/database.h"
#include "masterdata/clubdata.h"
#include "report/reportoutput.h"

#include <QCollator>
#include <QColor>
#include <QLocale>
#include <QSqlQuery>
#include <algorithm>

namespace kb {
namespace Adressendruck {
namespace {

// Fixed to German, so the order does not depend on the user's locale. Upper and lower case compare
// as equal.
QCollator germanCollator() {
    QCollator c{QLocale(QLocale::German, QLocale::Germany)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// Returns the column's different values in German order. Rows with NULL drop out, since the
// comparison is not true for them.
Result<QStringList> distinctValues(const QString &column, const QString &first) {
    QSqlQuery q(Database::connection());
    // The column name is one of two fixed names; the empty text is bound.
    if (!Database::run(q, QStringLiteral("SELECT DISTINCT %1 FROM Adressen WHERE %1 > ?").arg(column),
                       {QStringLiteral("")}))
        return Database::errorOf(q);
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    const QCollator collator = germanCollator();
    std::sort(values.begin(), values.end(), collator);
    // Added after sorting, so that the entry for "all" stays at the top.
    values.prepend(first);
    return values;
}

} // namespace

// The first entry is only a label. liste takes an empty text for any club and would search for
// "alle Vereine" literally; the same holds for funktionen.
Result<QStringList> vereine() {
    return distinctValues(QStringLiteral("AdrVerein"), alleVereine);
}
Result<QStringList> funktionen() {
    return distinctValues(QStringLiteral("AdrFunktion"), alleFunktionen);
}

Result<QList<AdressZeile>> liste(const QString &verein, const QString &funktion) {
    QString sql = QStringLiteral(
        "SELECT AdrVerein, AdrName, AdrVorname, AdrStrasse, AdrPLZ, AdrOrt, AdrTelPriv, AdrFunktion, "
        "AdrTelGesch, "
        "AdrTelFax, AdrTelMobil, AdrEMail, AdrBemerk, AdrAnrede FROM Adressen WHERE AdrName > ?");
    // Values are added in the order of the question marks: surname bound, then club, then
    // function.
    QVariantList values{QStringLiteral("")};
    if (!verein.isEmpty()) {
        sql += QStringLiteral(" AND AdrVerein = ?");
        values << verein;
    }
    if (!funktion.isEmpty()) {
        sql += QStringLiteral(" AND AdrFunktion = ?");
        values << funktion;
    }
    // Names equal but for case or accents keep one order on every backend: by their characters,
    // then by the record's number.
    sql += QStringLiteral(" ORDER BY AdrName, AdrVorname, AdrLfdNr");
    QSqlQuery q(Database::connection());
    if (!Database::run(q, sql, values))
        return Database::errorOf(q);
    QList<AdressZeile> rows;
    while (q.next()) {
        AdressZeile z;
        // The targets follow the SELECT list position by position, so both must be changed
        // together, along with the count of 14 in the loop.
        QString *fields[] = {&z.verein,   &z.name,    &z.vorname,  &z.strasse,  &z.plz,
                             &z.ort,      &z.telPriv, &z.funktion, &z.telGesch, &z.telFax,
                             &z.telMobil, &z.email,   &z.bemerk,   &z.anrede};
        for (int i = 0; i < 14; ++i)
            *fields[i] = q.value(i).toString();
        rows << z;
    }
    const QCollator collator = germanCollator();
    // The steps are surname, first name, then exact spelling. "MEIER, Carl" comes after "Meier,
    // Anna" because the surnames compare as equal and the first names decide. With equal first
    // names "MEIER" precedes "Meier", as capitals have lower character codes. Full namesakes keep
    // the query's order by AdrLfdNr, which is why the sort must be stable.
    std::stable_sort(rows.begin(), rows.end(), [&](const AdressZeile &a, const AdressZeile &b) {
        if (const int byName = collator.compare(a.name, b.name); byName != 0)
            return byName < 0;
        if (const int byVorname = collator.compare(a.vorname, b.vorname); byVorname != 0)
            return byVorname < 0;
        if (const int exact = a.name.compare(b.name); exact != 0)
            return exact < 0;
        return a.vorname.compare(b.vorname) < 0;
    });
    return rows;
}

// The order of these columns is the order of the values in aufbauen, which are inserted without
// column names.
QString scratchColumns() {
    return QStringLiteral(
        "AdrVerein VARCHAR(30), AdrFunktion VARCHAR(20), AdrAnrede VARCHAR(5), AdrName VARCHAR(30), "
        "AdrVorname VARCHAR(20), AdrStrasse VARCHAR(30), AdrPLZ VARCHAR(7), AdrOrt VARCHAR(30), "
        "AdrTelPriv VARCHAR(20), AdrTelGesch VARCHAR(20), AdrTelFax VARCHAR(20), AdrTelMobil VARCHAR(20), "
        "AdrEMail VARCHAR(40), AdrBemerk VARCHAR(255)");
}

// The table is created anew on each call, so rows of an earlier printout cannot remain. With
// nothing marked it stays empty.
Status aufbauen(const QList<AdressZeile> &zeilen) {
    if (Status s = ReportOutput::RecreateScratchTable(ReportOutput::Scratch::Temp, scratchColumns()); !s.ok())
        return s;
    QList<QVariantList> rows;
    for (const AdressZeile &z : zeilen) {
        if (!z.markiert)
            continue;
        const QVariantList values{z.verein,  z.funktion, z.anrede, z.name,    z.vorname,
                                  z.strasse, z.plz,      z.ort,    z.telPriv, z.telGesch,
                                  z.telFax,  z.telMobil, z.email,  z.bemerk};
        QVariantList bound;
        for (const QVariant &v : values)
            bound << sqlText(v.toString());
        rows << bound;
    }
    return ReportOutput::insertRows(ReportOutput::Scratch::Temp, rows);
}

Result<PreparedReport> vorbereiten(const ReportContext &context, const QList<AdressZeile> &zeilen,
                                   const Ausgabe &ausgabe) {
    // Checked first, so a refusal leaves the scratch table as it was.
    if (std::none_of(zeilen.begin(), zeilen.end(), [](const AdressZeile &z) { return z.markiert; }))
        return Status::failure(nichtsMarkiert);
    if (Status s = aufbauen(zeilen); !s.ok())
        return s;
    const Result<LizenzRow> club = ClubRepository::load();
    if (!club)
        return club.status();
    ReportVariables vars;
    // The choices reach the report as the numbers 1 and 0.
    vars.number(QStringLiteral("AusVerein"), ausgabe.verein ? 1 : 0)
        .number(QStringLiteral("AusTel"), ausgabe.telefon ? 1 : 0)
        .number(QStringLiteral("AusBemerk"), ausgabe.bemerkung ? 1 : 0)
        // The own club heads every page.
        .text(QStringLiteral("VName"), club->verein);
    return ReportOutput::prepare(context, Templates::adressen, vars);
}

} // namespace Adressendruck

// Replaces the marks too: they are whatever the new rows carry. The reset makes attached views
// drop their old indexes.
void AdressListeModel::setRows(const QList<AdressZeile> &rows) {
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void AdressListeModel::toggleMark(int row) {
    // A row outside the list, such as -1 for no current row, is ignored.
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].markiert = !m_rows[row].markiert;
    // The mark colours the whole row, so all its columns are reported as changed.
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void AdressListeModel::markAll(bool marked) {
    for (AdressZeile &z : m_rows)
        z.markiert = marked;
    // An empty list has no last row to name, so no change is signalled.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

// Returns copies in list order; later changes to the marks do not reach them.
QList<AdressZeile> AdressListeModel::markedRows() const {
    QList<AdressZeile> marked;
    for (const AdressZeile &z : m_rows)
        if (z.markiert)
            marked << z;
    return marked;
}

int AdressListeModel::rowCount(const QModelIndex &parent) const {
    // A table has no child rows, so a valid parent yields 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AdressListeModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AdressListeModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AdressZeile &z = m_rows.at(index.row());
    // Background and text colour are both fixed, so the text stays dark on light under a dark
    // theme as well.
    if (role == Qt::BackgroundRole)
        return z.markiert ? QColor(255, 255, 170) : QColor(Qt::white);
    if (role == Qt::ForegroundRole)
        return QColor(Qt::black);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Verein:
        return z.verein;
    case Name:
        return z.name;
    case Vorname:
        return z.vorname;
    case Strasse:
        return z.strasse;
    case PLZ:
        return z.plz;
    case Ort:
        return z.ort;
    case TelPriv:
        return z.telPriv;
    case Funktion:
        return z.funktion;
    case TelGesch:
        return z.telGesch;
    case TelFax:
        return z.telFax;
    case TelMobil:
        return z.telMobil;
    case EMail:
        return z.email;
    case Bemerk:
        return z.bemerk;
    case Anrede:
        return z.anrede;
    case Mark:
        // The mark is also offered as text in its own column, for readers that see only cell
        // contents.
        return z.markiert ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return {};
    }
}

QVariant AdressListeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headings and other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Ordered like the enum Column; the empty last title belongs to Mark. A section beyond the
    // list also yields an empty text.
    static const QStringList titles = {
        QStringLiteral("Verein"),    QStringLiteral("Name"),        QStringLiteral("Vorname"),
        QStringLiteral("Straße"),    QStringLiteral("PLZ"),         QStringLiteral("Ort"),
        QStringLiteral("Telefon"),   QStringLiteral("Funktion"),    QStringLiteral("AdrTelGesch"),
        QStringLiteral("AdrTelFax"), QStringLiteral("AdrTelMobil"), QStringLiteral("AdrEMail"),
        QStringLiteral("AdrBemerk"), QStringLiteral("AdrAnrede"),   QString()};
    return titles.value(section);
}

} // namespace kb
