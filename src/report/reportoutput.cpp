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

#include <kainjow/mustache.hpp>

namespace kb {

QStringList Templates::all() {
    return {meldung, meldAbgleich, entwick, serien, spv, spielplan, ergTab, spieler, adrSpieler, adressen};
}

ReportVariables &ReportVariables::text(const QString &name, const QString &value) {
    m_items.append({name, QVariant(value.isNull() ? QStringLiteral("") : value)});
    return *this;
}

ReportVariables &ReportVariables::number(const QString &name, int value) {
    m_items.append({name, QVariant(value)});
    return *this;
}

ReportVariables &ReportVariables::picture(const QString &name, const QString &imageFile) {
    return text(name, QUrl::fromLocalFile(imageFile).toString());
}

QVariant ReportVariables::value(const QString &name) const {
    for (const auto &[n, v] : m_items)
        if (n == name)
            return v;
    return {};
}

namespace {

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

QString ReportDataset::text(int row, int column) const {
    const QVariant &v = rows.at(row).at(column);
    if (v.isNull())
        return {};
    const QString &type = types.at(column);
    if (isDateType(type)) {
        const QDate d = dateFromSql(v);
        return d.isValid() && d > zeroDate() ? formatGermanDate(d) : QString();
    }
    if (isLogicalType(type))
        return v.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    if (isFloatType(type))
        return QLocale(QLocale::German)
            .toString(v.toDouble(), 'f', type.startsWith(u"CURR", Qt::CaseInsensitive) ? 2 : 3)
            .remove(QRegularExpression(QStringLiteral(",?0+$")));
    return v.toString();
}

bool ReportDataset::isSet(int row, int column) const {
    const QVariant &v = rows.at(row).at(column);
    if (v.isNull())
        return false;
    const QString &type = types.at(column);
    if (isLogicalType(type) || isFloatType(type) || type.contains(u"INT", Qt::CaseInsensitive))
        return v.toDouble() != 0;
    return !text(row, column).isEmpty();
}

namespace ReportOutput {
namespace {

QString bareName(Scratch table) {
    return table == Scratch::Temp ? QStringLiteral("Temp") : QStringLiteral("Temp1");
}

// Splits at commas outside parentheses.
QStringList splitTopLevel(const QString &text) {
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

struct IndexClause {
    QString name;
    QString columns; // SQLite form
    bool unique;
};

// "PRIMARY KEY name (col)", "INDEX name (col NOCASE, ...)", "UNIQUE INDEX ..."; nullopt otherwise.
std::optional<IndexClause> indexClause(const QString &part) {
    static const QRegularExpression re(
        QStringLiteral(R"(^(PRIMARY\s+KEY|UNIQUE\s+INDEX|INDEX)\s+(\w+)\s*\((.*)\)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(part);
    if (!m.hasMatch())
        return std::nullopt;
    QStringList cols;
    for (const QString &c : m.captured(3).split(u',')) {
        QStringList words = c.simplified().split(u' ');
        const bool nocase = words.size() > 1 && words.last().compare(u"NOCASE", Qt::CaseInsensitive) == 0;
        cols << words.first() + (nocase ? QStringLiteral(" COLLATE NOCASE") : QString());
    }
    return IndexClause{m.captured(2), cols.join(QStringLiteral(", ")),
                       !m.captured(1).startsWith(u"INDEX", Qt::CaseInsensitive)};
}

// Declared types stay visible to the datasets; only the counter and long texts need SQLite's words.
QString columnDefinition(const QString &part) {
    QStringList words = part.simplified().split(u' ');
    if (words.size() < 2)
        return part;
    const QString type = words.mid(1).join(u' ');
    if (type.compare(u"AUTOINC", Qt::CaseInsensitive) == 0)
        return words[0] + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    if (type.compare(u"MEMO", Qt::CaseInsensitive) == 0)
        return words[0] + QStringLiteral(" TEXT");
    return words[0] + u' ' + type;
}

std::string toStd(const QString &s) {
    return s.toStdString();
}

// HTML escaping that Qt's rich text reader understands, keeping line breaks of remarks.
std::string escapeHtml(const std::string &s) {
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

QString plainFromHtml(const QString &html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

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

Status RecreateScratchTable(Scratch table, const QString &columns) {
    const QString name = tableName(table);
    QStringList defs;
    QList<IndexClause> indexes;
    for (const QString &part : splitTopLevel(columns)) {
        if (const auto idx = indexClause(part))
            indexes << *idx;
        else
            defs << columnDefinition(part);
    }
    if (Status s = Database::exec(QStringLiteral("DROP TABLE IF EXISTS ") + name); !s.ok())
        return s;
    if (Status s =
            Database::exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, defs.join(QStringLiteral(", "))));
        !s.ok())
        return s;
    for (const IndexClause &idx : indexes) {
        // Index names are unique per database in SQLite, so each carries its table's name.
        const QString sql = QStringLiteral("CREATE %1INDEX %2.%3_%4 ON %3 (%5)")
                                .arg(idx.unique ? QStringLiteral("UNIQUE ") : QString(),
                                     Database::scratchSchema(), bareName(table), idx.name, idx.columns);
        if (Status s = Database::exec(sql); !s.ok())
            return s;
    }
    return Status::success();
}

Status insertRow(Scratch table, const QVariantList &values) {
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    return Database::exec(
        QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tableName(table), marks.join(u',')), values);
}

Status insertSelected(const QStringList &columns, const QString &select, const QVariantList &values) {
    return Database::exec(QStringLiteral("INSERT INTO %1 (%2) ")
                                  .arg(tableName(Scratch::Temp), columns.join(QStringLiteral(", "))) +
                              select,
                          values);
}

Status appendRows(Scratch table, const QList<QVariantMap> &rows) {
    return Database::transaction([&]() -> Status {
        for (const QVariantMap &row : rows) {
            QStringList marks;
            QVariantList values;
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                marks << QStringLiteral("?");
                values << it.value();
            }
            const QString sql =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tableName(table), row.keys().join(QStringLiteral(", ")), marks.join(u','));
            if (Status s = Database::exec(sql, values); !s.ok())
                return s;
        }
        return Status::success();
    });
}

Result<ReportDataset> readDataset(Scratch table) {
    ReportDataset ds;
    ds.name = table == Scratch::Temp ? QStringLiteral("frxDBTemp") : QStringLiteral("frxDBTemp1");
    QSqlQuery info(Database::connection());
    if (!Database::run(
            info, QStringLiteral("PRAGMA %1.table_info(%2)").arg(Database::scratchSchema(), bareName(table))))
        return Database::errorOf(info);
    const Database::Columns infoColumns(info);
    const int name = infoColumns["name"], type = infoColumns["type"];
    while (info.next()) {
        ds.columns << info.value(name).toString();
        ds.types << info.value(type).toString();
    }
    QSqlQuery q(Database::connection());
    if (!Database::run(q, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tableName(table))))
        return Database::errorOf(q);
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < ds.columns.size(); ++c)
            row << q.value(c);
        ds.rows << row;
    }
    return ds;
}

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

Result<PreparedReport> fill(const QString &templateText, const ReportVariables &variables,
                            const QList<ReportDataset> &datasets) {
    using namespace kainjow::mustache;
    data root;
    root.set("Druckdatum", toStd(formatGermanDate(Clock::today())));
    for (const auto &[name, value] : variables.items()) {
        const bool isNumber = value.typeId() == QMetaType::Int;
        root.set(toStd(name), toStd(value.toString()));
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
            row.set("_Nr", std::to_string(r + 1));
            row.set("_gerade?", r % 2 == 1);
            rows.push_back(row);
        }
        root.set(toStd(ds.name), rows);
        root.set(toStd(ds.name + QStringLiteral("_Anzahl")), std::to_string(ds.rows.size()));
    }
    mustache tmpl(toStd(templateText));
    tmpl.set_custom_escape(escapeHtml);
    if (!tmpl.is_valid())
        return Status::failure(QString::fromStdString(tmpl.error_message()));
    const std::string out = tmpl.render(root);
    if (!tmpl.is_valid())
        return Status::failure(QString::fromStdString(tmpl.error_message()));

    PreparedReport report;
    report.html = QString::fromStdString(out);
    static const QRegularExpression titleRe(QStringLiteral("<title>(.*?)</title>"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch m = titleRe.match(report.html); m.hasMatch())
        report.title = plainFromHtml(m.captured(1));
    report.header = metaContent(report.html, QStringLiteral("kopfzeile"));
    report.landscape =
        metaContent(report.html, QStringLiteral("format")).compare(u"quer", Qt::CaseInsensitive) == 0;
    report.datasets = datasets;
    return report;
}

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
    if (!report)
        return Status::failure(QStringLiteral("Die Druckvorlage\n%1\nist fehlerhaft: %2")
                                   .arg(QDir::toNativeSeparators(path), report.error()));
    report.value().templateFile = path;
    report.value().context = context;
    return report;
}

} // namespace ReportOutput
} // namespace kb
