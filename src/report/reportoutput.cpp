/*
 * Turns a printout's rows and variables into a filled HTML report. A printout first builds its
 * scratch table with RecreateScratchTable and then adds rows with insertRows, appendRows or
 * insertSelected; readDataset reads them back in the order they were added, together with the
 * column types that decide how values are formatted. prepare finds and reads the template, and
 * fill renders it with Mustache and takes title, header and orientation from the rendered HTML.
 * The scratch tables are shared state: recreating one drops its rows, so a report must be prepared
 * before its table is used for the next one. Errors travel up as Status or Result, and the first
 * failure ends the operation.
 */
#include "reportoutput.h"

#include "core/calendar.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/fileutil.h"
#include "core/folders.h"
#include "core/sqlrows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextDocumentFragment>
#include <QUrl>
#include <algorithm>
#include <optional>

#include <kainjow/mustache.hpp>

namespace kb {

QStringList Templates::all() {
    return {meldung, meldAbgleich, entwick, serien, spv, spielplan, ergTab, spieler, adrSpieler, adressen};
}

// A null string is stored as an empty one, so a variable that was set can be told from an unknown
// name, for which value() gives an invalid QVariant.
ReportVariables &ReportVariables::text(const QString &name, const QString &value) {
    m_items.append({name, QVariant(value.isNull() ? QStringLiteral("") : value)});
    return *this;
}

// The value stays an int because fill() looks at the type: the number 0 makes the "name?" flag
// false, while the text "0" makes it true.
ReportVariables &ReportVariables::number(const QString &name, int value) {
    m_items.append({name, QVariant(value)});
    return *this;
}

// The path is stored as a file URL, the form an image source in the template's HTML needs.
ReportVariables &ReportVariables::picture(const QString &name, const QString &imageFile) {
    return text(name, QUrl::fromLocalFile(imageFile).toString());
}

// Names are compared with regard to case, and the first entry added under a name wins.
QVariant ReportVariables::value(const QString &name) const {
    for (const auto &[n, v] : m_items)
        if (n == name)
            return v;
    return {};
}

namespace {

// The whole type name must match, so a type such as DATETIME is not treated as a date.
bool isDateType(const QString &type) {
    return type.compare(u"DATE", Qt::CaseInsensitive) == 0;
}
bool isLogicalType(const QString &type) {
    return type.compare(u"LOGICAL", Qt::CaseInsensitive) == 0;
}
bool isFloatType(const QString &type) {
    return type.compare(u"FLOAT", Qt::CaseInsensitive) == 0 ||
           type.compare(u"CURRENCY", Qt::CaseInsensitive) == 0;
}

} // namespace

// The text a template prints for a cell, chosen by the column's type and not by the type of the
// stored value. NULL gives an empty string.
QString ReportDataset::text(int row, int column) const {
    const QVariant &v = rows.at(row).at(column);
    if (v.isNull())
        return {};
    const QString &type = types.at(column);
    if (isDateType(type)) {
        const QDate d = dateFromSql(v);
        // Dates up to and including zeroDate() stand for "no date" and print as nothing.
        return d.isValid() && d > zeroDate() ? formatGermanDate(d) : QString();
    }
    if (isLogicalType(type))
        return v.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    // Floats are rounded to three decimals, currency to two, then trailing zeros go, and the comma
    // with them if no decimals remain: 2.5 becomes "2,500" and then "2,5", and 100 becomes
    // "100,000" and then "100". The pattern is tied to the end of the text, so zeros before the
    // comma stay.
    if (isFloatType(type))
        return QLocale(QLocale::German)
            .toString(v.toDouble(), 'f', type.startsWith(u"CURR", Qt::CaseInsensitive) ? 2 : 3)
            .remove(QRegularExpression(QStringLiteral(",?0+$")));
    return v.toString();
}

// Decides the "column?" flag in templates. It differs from text() for numbers: a zero prints as
// "0" but counts as not set.
bool ReportDataset::isSet(int row, int column) const {
    const QVariant &v = rows.at(row).at(column);
    if (v.isNull())
        return false;
    const QString &type = types.at(column);
    // "INT" is searched for anywhere in the name, which covers INTEGER and SMALLINT alike.
    if (isLogicalType(type) || isFloatType(type) || type.contains(u"INT", Qt::CaseInsensitive))
        return v.toDouble() != 0;
    // Other types go by their printed text, so a date that text() leaves blank counts as not set
    // too.
    return !text(row, column).isEmpty();
}

namespace ReportOutput {
namespace {

// The name without its schema, as the dialect's functions take it; plain SQL statements use
// tableName() instead.
QString bareName(Scratch table) {
    return table == Scratch::Temp ? QStringLiteral("Temp") : QStringLiteral("Temp1");
}

// Splits at commas outside parentheses.
QStringList splitTopLevel(const QString &text) {
    // "Name VARCHAR(30), INDEX i (A, B)" gives two parts, because the comma between A and B is at
    // depth 1. An empty piece after the last comma is dropped.
    QStringList parts;
    int depth = 0;
    QString current;
    for (const QChar c : text) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c == u',' && depth == 0) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

// The column that numbers a scratch table's rows in the order they were added, where the printout
// declares no counter of its own: both backends give the rows back in that order. Datasets never
// show it.
const QString kRowNumber = QStringLiteral("KbZeile");

// Bound values per statement, below both backends' limits (SQLite 32766, the server 65535), and rows
// per statement, so that a long list goes in a few statements of moderate size.
constexpr qsizetype kMaxValues = 30000;
constexpr qsizetype kMaxRows = 500;

// One column of a printout's table definition. The declared type is kept unchanged, since the
// dialect maps it to a storage type while datasets report shown().
struct ScratchColumn {
    QString name;
    QString declared; // as the printout wrote it

    bool counter() const { return declared.compare(u"AUTOINC", Qt::CaseInsensitive) == 0; }
    bool text() const {
        return declared.startsWith(u"VARCHAR", Qt::CaseInsensitive) ||
               declared.compare(u"MEMO", Qt::CaseInsensitive) == 0;
    }
    // The type a dataset reports: the declared one, the stored one for a counter and a long text.
    QString shown() const {
        if (counter())
            return QStringLiteral("INTEGER");
        return declared.compare(u"MEMO", Qt::CaseInsensitive) == 0 ? QStringLiteral("TEXT") : declared;
    }
};

struct IndexClause {
    QString name;
    QList<std::pair<QString, bool>> columns; // name, without regard to case
    bool unique;
};

// "PRIMARY KEY name (col)", "INDEX name (col NOCASE, ...)", "UNIQUE INDEX ..."; nullopt otherwise.
std::optional<IndexClause> indexClause(const QString &part) {
    // The index name is required and the closing bracket must end the part; a part that does not
    // match is taken for a column by RecreateScratchTable.
    static const QRegularExpression re(
        QStringLiteral(R"(^(PRIMARY\s+KEY|UNIQUE\s+INDEX|INDEX)\s+(\w+)\s*\((.*)\)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(part);
    if (!m.hasMatch())
        return std::nullopt;
    // A primary key is treated as a unique index, so only a clause starting with INDEX allows
    // duplicates.
    IndexClause clause{m.captured(2), {}, !m.captured(1).startsWith(u"INDEX", Qt::CaseInsensitive)};
    for (const QString &c : m.captured(3).split(u',')) {
        // simplified() collapses whitespace, so "Name  NOCASE" yields the column Name with the
        // flag set, and "Name" alone yields it without.
        const QStringList words = c.simplified().split(u' ');
        clause.columns.append(
            {words.first(), words.size() > 1 && words.last().compare(u"NOCASE", Qt::CaseInsensitive) == 0});
    }
    return clause;
}

// The first word is the name and the rest is the type, so a type of several words stays whole.
ScratchColumn scratchColumn(const QString &part) {
    const QStringList words = part.simplified().split(u' ');
    return {words.first(), words.mid(1).join(u' ')};
}

// An index's columns; only text compares without case (a number has none, and the server's form of
// it is a function of text).
QString indexColumns(const IndexClause &idx, const QList<ScratchColumn> &columns) {
    QStringList out;
    for (const auto &[name, nocase] : idx.columns) {
        // Index clauses may spell a column in another case than its definition. A name that is not
        // found goes into the index as written.
        const auto col = std::find_if(columns.begin(), columns.end(), [&](const ScratchColumn &c) {
            return c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        out << (nocase && col != columns.end() && col->text()
                    ? Database::dialect().caseInsensitiveIndexColumn(name)
                    : name);
    }
    return out.join(QStringLiteral(", "));
}

// A scratch table's columns as the database reports them.
struct StoredColumn {
    QString name;
    QString type;
    bool numbersRows;
};

// Reads the columns back from the database, so that insertRows and readDataset need no copy of the
// definition. The list keeps the order of the query, on which insertRows relies to match values to
// columns.
Result<QList<StoredColumn>> storedColumns(Scratch table) {
    QSqlQuery q(Database::connection());
    if (Status s = Database::run(q, Database::dialect().scratchColumnsQuery(bareName(table))); !s.ok())
        return s;
    const Database::Columns c(q);
    const int name = c["name"], type = c["type"], pk = c["pk"];
    QList<StoredColumn> columns;
    while (q.next())
        columns.append({q.value(name).toString(), q.value(type).toString(), q.value(pk).toInt() != 0});
    return columns;
}

bool isRowNumber(const QString &name) {
    return name.compare(kRowNumber, Qt::CaseInsensitive) == 0;
}

// The first text is for the user; the second holds the counts and columns a developer needs to
// find the printout at fault.
Status rowMismatch(qsizetype values, const QStringList &columns) {
    return Status::failure(
        QStringLiteral("Die Zeilen des Ausdrucks passen nicht zu seiner Tabelle (Programmfehler)."),
        QStringLiteral("scratch row of %1 values for the columns %2")
            .arg(QString::number(values), columns.join(QStringLiteral(", "))));
}

// Inserts rows of values in the order of `columns`: one statement per batch of rows, prepared once
// for all full batches; more than one batch in one transaction.
Status insertValues(Scratch table, const QStringList &columns, const QList<QVariantList> &rows) {
    if (rows.isEmpty())
        return Status::success();
    // Row lengths are checked before the first statement runs, so a wrong row leaves the table
    // untouched. The check also rules out an empty column list, by whose size the next step
    // divides.
    for (const QVariantList &row : rows)
        if (row.size() != columns.size() || columns.isEmpty())
            return rowMismatch(row.size(), columns);
    // With 12 columns the value limit would allow 2500 rows, so the row limit of 500 applies; with
    // 100 columns it is 300 rows.
    const qsizetype perStatement = std::clamp(kMaxValues / columns.size(), qsizetype(1), kMaxRows);
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    const QString oneRow = u'(' + marks.join(u',') + u')';
    const auto work = [&]() -> Status {
        QSqlQuery q(Database::connection());
        qsizetype prepared = 0; // rows of the statement prepared in q
        for (qsizetype first = 0; first < rows.size(); first += perStatement) {
            const qsizetype count = std::min(perStatement, rows.size() - first);
            // The SQL depends on the number of rows, so it is prepared again only when that
            // changes: 1200 rows of 12 columns go as 500, 500 and 200 with two prepares.
            if (count != prepared) {
                QStringList values;
                values.fill(oneRow, count);
                const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                                        .arg(tableName(table), columns.join(QStringLiteral(", "))) +
                                    values.join(QStringLiteral(", "));
                if (!q.prepare(sql))
                    return Database::errorOf(q);
                prepared = count;
            }
            // Positions run on across the rows of a statement: with 12 columns, the second row
            // starts at position 12. A repeated execution overwrites the values bound for the
            // previous batch.
            int at = 0;
            for (qsizetype r = first; r < first + count; ++r)
                for (const QVariant &v : rows[r])
                    q.bindValue(at++, v);
            if (!q.exec())
                return Database::errorOf(q);
        }
        return Status::success();
    };
    // A single statement takes effect as a whole or not at all and needs no transaction of its
    // own.
    return rows.size() <= perStatement ? work() : Database::transaction(work);
}

std::string toStd(const QString &s) {
    return s.toStdString();
}

// HTML escaping that Qt's rich text reader understands, keeping line breaks of remarks.
std::string escapeHtml(const std::string &s) {
    // Works on single bytes of UTF-8, which is correct because the bytes of a multibyte character
    // never equal an ASCII character. Carriage returns are dropped, so a Windows line end gives
    // one break and not two.
    std::string out;
    out.reserve(s.size() + 16);
    for (const char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\n':
            out += "<br/>";
            break;
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Undoes the escaping of rendered values, so that "A &amp; B" in the HTML becomes "A & B" in a
// title or header.
QString plainFromHtml(const QString &html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

// The name attribute must come before content, and both values must be in double quotes. A quote
// inside a rendered value has been escaped by then and does not end the match. A missing tag gives
// an empty string.
QString metaContent(const QString &html, const QString &name) {
    const QRegularExpression re(
        QStringLiteral(R"re(<meta\s+name\s*=\s*"%1"\s+content\s*=\s*"([^"]*)"\s*/?>)re")
            .arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(html);
    return m.hasMatch() ? plainFromHtml(m.captured(1)) : QString();
}

} // namespace

QString tableName(Scratch table) {
    return Database::scratchSchema() + u'.' + bareName(table);
}

// Takes a definition such as "Nr INTEGER, Name VARCHAR(30), INDEX iName (Name NOCASE)", which
// creates Nr, Name and the added KbZeile, then the index. The steps do not share a transaction
// here, so a failure returns at once with the earlier steps done.
Status RecreateScratchTable(Scratch table, const QString &columns) {
    const QString name = tableName(table);
    QList<ScratchColumn> cols;
    QList<IndexClause> indexes;
    for (const QString &part : splitTopLevel(columns)) {
        if (const auto idx = indexClause(part))
            indexes << *idx;
        else
            cols << scratchColumn(part);
    }
    const SqlDialect &dialect = Database::dialect();
    QStringList defs, note;
    for (const ScratchColumn &c : cols) {
        defs << c.name + u' ' + dialect.scratchColumnType(c.declared);
        // One line per column with name, reported type and a 1 for the counter, separated by tabs;
        // for example Nr, INTEGER, 0. Its columns must stay in step with those in defs.
        note << c.name + u'\t' + c.shown() + u'\t' + (c.counter() ? u'1' : u'0');
    }
    // A printout's own counter numbers its rows already.
    if (std::none_of(cols.begin(), cols.end(), [](const ScratchColumn &c) { return c.counter(); })) {
        defs << kRowNumber + u' ' + dialect.scratchColumnType(QStringLiteral("AUTOINC"));
        note << kRowNumber + QStringLiteral("\tINTEGER\t1");
    }
    if (Status s = Database::exec(QStringLiteral("DROP TABLE IF EXISTS ") + name); !s.ok())
        return s;
    if (Status s =
            Database::exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, defs.join(QStringLiteral(", "))));
        !s.ok())
        return s;
    // An empty statement means the dialect has nothing to record about the columns.
    if (const QString sql = dialect.noteScratchColumns(bareName(table), note.join(u'\n')); !sql.isEmpty())
        if (Status s = Database::exec(sql); !s.ok())
            return s;
    for (const IndexClause &idx : indexes)
        if (Status s = Database::exec(
                dialect.createScratchIndex(idx.unique, bareName(table), idx.name, indexColumns(idx, cols)));
            !s.ok())
            return s;
    return Status::success();
}

// Looks up the table's columns on each call, so a list of rows is better passed to insertRows in
// one go.
Status insertRow(Scratch table, const QVariantList &values) {
    return insertRows(table, {values});
}

// Values are matched to columns by position, in table order. A row needs a place for the
// printout's own counter, even if it is null, but none for KbZeile.
Status insertRows(Scratch table, const QList<QVariantList> &rows) {
    if (rows.isEmpty())
        return Status::success();
    const Result<QList<StoredColumn>> stored = storedColumns(table);
    if (!stored)
        return stored.status();
    QStringList columns;
    QList<qsizetype> left; // positions of the values that go in
    qsizetype at = 0;
    for (const StoredColumn &c : stored.value()) {
        if (isRowNumber(c.name))
            continue;
        // A counter given no value in any row numbers the rows itself (the server refuses NULL).
        const bool noValue =
            c.numbersRows && std::all_of(rows.begin(), rows.end(),
                                         [&](const QVariantList &r) { return r.value(at).isNull(); });
        if (!noValue) {
            columns << c.name;
            left << at;
        }
        // Counts skipped counters as well, so it ends as the number of values a row must have. For
        // a counter Nr and a column Name with rows (null, "A") and (null, "B"), it ends at 2 while
        // left holds just position 1.
        ++at;
    }
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const QVariantList &row : rows) {
        if (row.size() != at)
            return rowMismatch(row.size(), columns);
        QVariantList v;
        for (const qsizetype i : left)
            v << row[i];
        values << v;
    }
    return insertValues(table, columns, values);
}

// Fills Temp straight from a query whose result columns must be in the order of the given names;
// values are bound to the placeholders in it. The select is appended after arg() has run, so a
// percent sign in a LIKE pattern is left alone.
Status insertSelected(const QStringList &columns, const QString &select, const QVariantList &values) {
    return Database::exec(QStringLiteral("INSERT INTO %1 (%2) ")
                                  .arg(tableName(Scratch::Temp), columns.join(QStringLiteral(", "))) +
                              select,
                          values);
}

// Unlike insertRows, this matches values by name, and a counter that no row names is left to the
// database. Keys go into the SQL as column names and are compared with regard to case, so a field
// must be spelled alike in all rows.
Status appendRows(Scratch table, const QList<QVariantMap> &rows) {
    // Every field any row names; the others stay NULL.
    QStringList columns;
    for (const QVariantMap &row : rows)
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (!columns.contains(it.key()))
                columns << it.key();
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        QVariantList v;
        v.reserve(columns.size());
        // A field the row lacks gives an invalid QVariant, which is bound as NULL.
        for (const QString &c : columns)
            v << row.value(c);
        values << v;
    }
    return insertValues(table, columns, values);
}

Result<ReportDataset> readDataset(Scratch table) {
    ReportDataset ds;
    // Templates refer to the rows by these names, so changing them breaks the templates that loop
    // over them.
    ds.name = table == Scratch::Temp ? QStringLiteral("frxDBTemp") : QStringLiteral("frxDBTemp1");
    const Result<QList<StoredColumn>> stored = storedColumns(table);
    if (!stored)
        return stored.status();
    QString order;
    for (const StoredColumn &c : stored.value()) {
        // Taken before the row number is skipped, because KbZeile sets the order even though it is
        // not shown. A printout's own counter sets the order and stays visible.
        if (c.numbersRows && order.isEmpty())
            order = c.name;
        if (isRowNumber(c.name))
            continue;
        ds.columns << c.name;
        ds.types << c.type;
    }
    // Without columns the SELECT below would not be valid SQL, so the result is an empty dataset
    // that has just its name.
    if (ds.columns.isEmpty())
        return ds;
    QSqlQuery q(Database::connection());
    // The rows are read once from start to end, so the driver need not keep them for going back.
    q.setForwardOnly(true);
    QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(ds.columns.join(QStringLiteral(", ")), tableName(table));
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    if (Status s = Database::run(q, sql); !s.ok())
        return s;
    while (q.next()) {
        QVariantList row;
        row.reserve(ds.columns.size());
        for (int c = 0; c < ds.columns.size(); ++c)
            row << q.value(c);
        ds.rows << row;
    }
    return ds;
}

// A template in the report folder wins over the shipped one, so a user's changed copy is used. If
// neither exists, the path in the report folder is returned and prepare() names it in its error
// message.
QString templatePath(const QString &reportDir, const QString &templateFile) {
    const QString inReports = resolveFile(reportDir, templateFile);
    if (QFileInfo::exists(inReports))
        return inReports;
    // Shipped templates are copied on first use, so the updater can later replace the copy.
    const QString shipped = resolveFile(shippedDataDir() + QStringLiteral("Berichte/"), templateFile);
    if (QFileInfo::exists(shipped) &&
        QFileInfo(shipped).absoluteFilePath() != QFileInfo(inReports).absoluteFilePath()) {
        QDir().mkpath(reportDir);
        // A folder that may not be written prints from the shipped template.
        if (!QFile::copy(shipped, inReports))
            return shipped;
    }
    return inReports;
}

// Builds the data tree, renders the template and reads the report's properties from the result. It
// touches neither database nor files, so it can run with any template text and datasets.
Result<PreparedReport> fill(const QString &templateText, const ReportVariables &variables,
                            const QList<ReportDataset> &datasets) {
    using namespace kainjow::mustache;
    data root;
    root.set("Druckdatum", toStd(formatGermanDate(Clock::today())));
    for (const auto &[name, value] : variables.items()) {
        const bool isNumber = value.typeId() == QMetaType::Int;
        root.set(toStd(name), toStd(value.toString()));
        // The flag lets a template leave out a label together with its empty value, as a section
        // on "Ort?" does for a variable Ort.
        root.set(toStd(name + u'?'), isNumber ? value.toInt() != 0 : !value.toString().isEmpty());
    }
    for (const ReportDataset &ds : datasets) {
        list rows;
        for (int r = 0; r < ds.rows.size(); ++r) {
            data row;
            for (int c = 0; c < ds.columns.size(); ++c) {
                row.set(toStd(ds.columns[c]), toStd(ds.text(r, c)));
                row.set(toStd(ds.columns[c] + u'?'), ds.isSet(r, c));
            }
            // Row numbers start at 1 while r starts at 0, so "_gerade?" is true for the second,
            // fourth and sixth row, which allows striped tables.
            row.set("_Nr", std::to_string(r + 1));
            row.set("_gerade?", r % 2 == 1);
            rows.push_back(row);
        }
        root.set(toStd(ds.name), rows);
        root.set(toStd(ds.name + QStringLiteral("_Anzahl")), std::to_string(ds.rows.size()));
    }
    mustache tmpl(toStd(templateText));
    // Must be set before rendering. It applies to values in double braces; Mustache leaves those
    // in triple braces as they are, so they must already be valid HTML.
    tmpl.set_custom_escape(escapeHtml);
    if (!tmpl.is_valid())
        return Status::failure(QString::fromStdString(tmpl.error_message()));
    const std::string out = tmpl.render(root);
    // Checked again because an error can also arise while rendering, after the template has been
    // parsed without one.
    if (!tmpl.is_valid())
        return Status::failure(QString::fromStdString(tmpl.error_message()));

    PreparedReport report;
    report.html = QString::fromStdString(out);
    static const QRegularExpression titleRe(QStringLiteral("<title>(.*?)</title>"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    // Searched in the rendered HTML and not in the template, so variables inside the title are
    // already filled in.
    if (const QRegularExpressionMatch m = titleRe.match(report.html); m.hasMatch())
        report.title = plainFromHtml(m.captured(1));
    report.header = metaContent(report.html, QStringLiteral("kopfzeile"));
    // Any other format, or none, means portrait.
    report.landscape =
        metaContent(report.html, QStringLiteral("format")).compare(u"quer", Qt::CaseInsensitive) == 0;
    // The raw datasets travel with the report because the CSV export works from them and not from
    // the HTML.
    report.datasets = datasets;
    return report;
}

// Reads the tables at once, so later changes to them do not affect the report. The order of the
// list matters, as the first dataset is the one exported as CSV.
Result<PreparedReport> prepare(const ReportContext &context, const QString &templateFile,
                               const ReportVariables &variables, const QList<Scratch> &datasets) {
    QList<ReportDataset> sets;
    for (const Scratch table : datasets) {
        Result<ReportDataset> ds = readDataset(table);
        if (!ds)
            return ds.status();
        sets << ds.value();
    }
    return prepare(context, templateFile, variables, sets);
}

Result<PreparedReport> prepare(const ReportContext &context, const QString &templateFile,
                               const ReportVariables &variables, const QList<ReportDataset> &sets) {
    const QString path = templatePath(context.reportDir, templateFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("Die Druckvorlage\n%1\nfehlt oder kann nicht gelesen "
                                              "werden.\n\nDer Ausdruck ist nicht möglich.")
                                   .arg(QDir::toNativeSeparators(path)));
    const QString text = QString::fromUtf8(file.readAll());
    Result<PreparedReport> report = fill(text, variables, sets);
    // fill() does not know where the text came from, so the path is added to its error message
    // here.
    if (!report)
        return Status::failure(QStringLiteral("Die Druckvorlage\n%1\nist fehlerhaft: %2")
                                   .arg(QDir::toNativeSeparators(path), report.error()));
    // These two are set here for the same reason: fill() receives neither the path nor the
    // context.
    report.value().templateFile = path;
    report.value().context = context;
    return report;
}

} // namespace ReportOutput
} // namespace kb
