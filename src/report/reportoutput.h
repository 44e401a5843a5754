#pragma once
// The shared report machinery: scratch tables in the temporary database, the datasets that
// templates read, report variables, and templates loaded from ReportDir at every printout.
#include "core/appinfo.h"
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace kb {

// Template file names; each printout names its own.
namespace Templates {
inline const QString meldung = QStringLiteral("KB_Meldung.fr3");
inline const QString meldAbgleich = QStringLiteral("KB_MeldAbgleich.fr3");
inline const QString entwick = QStringLiteral("KB_Entwick.fr3");
inline const QString serien = QStringLiteral("KB_Serien.fr3");
inline const QString spv = QStringLiteral("KB_SPV.fr3");
inline const QString spielplan = QStringLiteral("KB_Spielplan.fr3");
inline const QString ergTab = QStringLiteral("KB_ErgTab.fr3");
inline const QString spieler = QStringLiteral("KB_Spieler.fr3");
inline const QString adrSpieler = QStringLiteral("KB_AdrSpieler.fr3");
inline const QString adressen = QStringLiteral("KB_Adressen.fr3");
QStringList all();
} // namespace Templates

// Values fixed for every printout; defaults as the program ships, changeable by the program.
struct ReportSettings {
    QString pdfAuthor = AppInfo::makerName; // author and creator of exported documents
    QString pdfSubject = QStringLiteral("KADERBLATT");
};

// Where a printout finds its template and where its exports go, with the settings they carry.
struct ReportContext {
    QString reportDir;
    QString exportDir; // first folder offered for an export
    ReportSettings settings;
};

// Named report variables in the order the printout sets them: an int (flags, codes, counts) or a
// text (titles, names), handed to the template unchanged.
class ReportVariables {
public:
    ReportVariables &text(const QString &name, const QString &value);
    ReportVariables &number(const QString &name, int value);
    // Points the template's picture object `name` (an <img src> tag) at an image file.
    ReportVariables &picture(const QString &name, const QString &imageFile);
    const QList<std::pair<QString, QVariant>> &items() const { return m_items; }
    QVariant value(const QString &name) const;

private:
    QList<std::pair<QString, QVariant>> m_items;
};

// One scratch table as a template sees it: its columns with their declared types and its rows.
struct ReportDataset {
    QString name; // frxDBTemp or frxDBTemp1
    QStringList columns;
    QStringList types; // declared type per column: VARCHAR(n), DATE, LOGICAL, SMALLINT, ...
    QList<QVariantList> rows;

    // A value as printed: dates "dd.mm.yyyy" (empty for no date), logicals "1"/"0", numbers as
    // decimal text, texts unchanged.
    QString text(int row, int column) const;
    // Whether a value counts as set for the template's conditions.
    bool isSet(int row, int column) const;
};

// A template filled with variables and datasets, ready to be laid out on pages.
struct PreparedReport {
    ReportContext context;
    QString templateFile;   // full path of the template used
    QString html;           // the filled template
    QString title;          // <title> of the template
    QString header;         // page header text (meta "kopfzeile")
    bool landscape = false; // meta "format" = "quer"
    QList<ReportDataset> datasets;
};

namespace ReportOutput {

enum class Scratch { Temp, Temp1 };
QString tableName(Scratch table); // schema-qualified name in the temporary database

// Drops and re-creates a scratch table. `columns` is the column text of the printing code in the
// stored files' type names (AUTOINC, SMALLINT, INTEGER, FLOAT, CURRENCY, VARCHAR(n), DATE, LOGICAL,
// MEMO), optionally with "PRIMARY KEY name (column)" and "INDEX name (column NOCASE)" clauses.
// Rows come back in the order they were added, on either backend.
Status RecreateScratchTable(Scratch table, const QString &columns);

// Filling way 1: one row, values in the column order of the table (all columns; a counter may be
// given NULL).
Status insertRow(Scratch table, const QVariantList &values);
// The same for a whole printout's rows, in a few statements of many rows each.
Status insertRows(Scratch table, const QList<QVariantList> &rows);
// Filling way 2: INSERT INTO Temp (columns) followed by `select` on the main database, with the
// selecting values bound.
Status insertSelected(const QStringList &columns, const QString &select, const QVariantList &values);
// Filling way 3: appends rows with fields set by name; columns not named stay NULL. A few
// statements of many rows each, in one transaction.
Status appendRows(Scratch table, const QList<QVariantMap> &rows);

// Reads a scratch table as its dataset (frxDBTemp for Temp, frxDBTemp1 for Temp1).
Result<ReportDataset> readDataset(Scratch table);

// The template file in ReportDir, copied there from the program's shipped templates when missing.
QString templatePath(const QString &reportDir, const QString &templateFile);

// Loads the template from ReportDir, reads the datasets and fills the template with them and the
// variables. A missing or unreadable template is an error naming the file.
Result<PreparedReport> prepare(const ReportContext &context, const QString &templateFile,
                               const ReportVariables &variables,
                               const QList<Scratch> &datasets = {Scratch::Temp});

// The same with datasets the printout has read and completed itself (extra fields for the layout).
Result<PreparedReport> prepare(const ReportContext &context, const QString &templateFile,
                               const ReportVariables &variables, const QList<ReportDataset> &datasets);

// Fills a template text (tests and the shared code of prepare()).
Result<PreparedReport> fill(const QString &templateText, const ReportVariables &variables,
                            const QList<ReportDataset> &datasets);

} // namespace ReportOutput
} // namespace kb
