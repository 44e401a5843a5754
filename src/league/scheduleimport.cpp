/*
 * Stores the converted rows of a schedule file as one plan and handles the files around it:
 * listing, archiving and deleting. importSchedule clears the plan to be replaced, inserts the plan
 * row to learn its new number and hands that number to insertAll for the tables belonging to the
 * plan, while insertMissing fills the tables shared between plans. findExistingPlan supplies the
 * number to replace. The file functions use no database, so archiving an import file is a separate
 * step outside the transaction.
 */
#include "scheduleimport.h"

#include "core/database.h"
#include "core/fileutil.h"
#include "core/sqlrows.h"
#include "core/sqlstatement.h"
#include "plans.h"
#include "schedulefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace kb::league {
namespace {

// Appends every row through one prepared statement.
Status insertAll(const QString &table, const QStringList &columns, const QList<Row> &rows, int planId) {
    // An empty list is a success and leaves before a statement for the table is prepared.
    if (rows.isEmpty())
        return Status::success();
    // PlanID goes in front of both the column list and each row's values, so the two stay aligned;
    // columns and rows must follow the same order.
    SqlRowInsert insert(table, QStringList{QStringLiteral("PlanID")} + columns);
    for (const Row &row : rows)
        if (Status s = insert.add(QVariantList{planId} + row); !s.ok())
            return s;
    return insert.finish();
}

// Reference rows are shared by all plans: a row whose number exists is never changed.
Status insertMissing(const QString &table, const QStringList &columns, const QList<Row> &rows) {
    // The first entry of columns and of each row must be the key, as the lookup compares just
    // these two.
    if (rows.isEmpty())
        return Status::success();
    SqlStatement find(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE ") +
                      Database::dialect().equalsIgnoringCase(columns.first()));
    if (!find.status().ok())
        return find.status();
    SqlStatement insert(Database::insertStatement(table, columns));
    if (!insert.status().ok())
        return insert.status();
    for (const Row &row : rows) {
        find.bind(0, row.first());
        // A false result can mean that no row was found or that the lookup failed; the status
        // check that follows tells the two apart before anything is inserted.
        const bool exists = find.next();
        if (!find.status().ok())
            return find.status();
        // The lookup is reset before the insert and before the next key is bound, since one
        // prepared statement serves every row.
        find.reset();
        if (exists)
            continue;
        for (int i = 0; i < row.size(); ++i)
            insert.bind(i, row[i]);
        if (Status s = insert.run(); !s.ok())
            return s;
    }
    return Status::success();
}

} // namespace

namespace ImportTexts {
QString replaceQuestion(const QString &kennung, const QString &spielzeit) {
    return QStringLiteral("Ein Spielplan mit der Kennung ") + kennung +
           QStringLiteral(" ist in der Spielzeit ") + spielzeit +
           QStringLiteral(" bereits gespeichert !\n\nSoll der Spielplan importiert werden ?\n\n"
                          "Klicken Sie auf JA um den vorhandenen Spielplan zu ersetzen.\n"
                          "Klicken Sie auf NEIN um den Vorgang abzubrechen.");
}
QString importedAndMoved(const QString &archiveName, const QString &archiveDir) {
    return QStringLiteral("Der Spielplan wurde importiert.\n\nDie Import-Datei wurde unter dem Namen\n\n") +
           archiveName + QStringLiteral("\n\nin das Archiv-Verzeichnis\n\n") + archiveDir +
           QStringLiteral("\n\nverschoben.");
}
} // namespace ImportTexts

Result<int> findExistingPlan(const QString &spielzeit, const QString &kennung) {
    QSqlQuery q(Database::connection());
    // An empty code is stored as no value; a plan without code is found again all the same.
    if (!Database::run(q,
                       QStringLiteral("SELECT IDNr FROM PlanID WHERE COALESCE(Spielzeit, '') = ? "
                                      "AND COALESCE(Kennung, '') = ? ORDER BY IDNr"),
                       {sqlText(spielzeit), sqlText(kennung)}))
        return Database::errorOf(q);
    // Sorting by IDNr makes the lowest number win when several plans match. The 0 for no match is
    // also what importSchedule takes as nothing to replace.
    return q.next() ? q.value(0).toInt() : 0;
}

Result<int> importSchedule(const ScheduleRows &rows, int replaceIdNr) {
    // Set inside the transaction but returned only after the transaction has succeeded, so a
    // failed import cannot hand out a number.
    int newId = 0;
    const Status s = Database::transaction([&]() -> Status {
        if (replaceIdNr > 0)
            if (Status d = deletePlanRows(replaceIdNr); !d.ok())
                return d;
        const Result<qint64> plan = Database::insertRow(QStringLiteral("PlanID"), planColumns(), rows.plan);
        if (!plan.ok())
            return plan.status();
        // The rows of the plan tables need this number, so the plan row has to be inserted first.
        newId = int(plan.value());
        // The row lists are held by reference, which avoids copying a season of games; the
        // references stay valid because rows outlives this block.
        const struct {
            const char *table;
            QStringList columns;
            const QList<Row> &rows;
        } planTables[] = {{"Spielplan", gameColumns(), rows.games},
                          {"Termine", dateColumns(), rows.dates},
                          {"PSpielfrei", byeColumns(), rows.byes},
                          {"StVereine", teamColumns(), rows.teams},
                          {"Tabellen", tableColumns(), rows.tables}};
        for (const auto &t : planTables)
            if (Status i = insertAll(QLatin1String(t.table), t.columns, t.rows, newId); !i.ok())
                return i;
        // Same layout as above, but these rows carry no PlanID and go through insertMissing.
        const struct {
            const char *table;
            QStringList columns;
            const QList<Row> &rows;
        } references[] = {{"Vereine", clubColumns(), rows.clubs},
                          {"Kreise", districtColumns(), rows.districts},
                          {"Platz", venueColumns(), rows.venues},
                          {"Schiri", refereeColumns(), rows.referees}};
        for (const auto &t : references)
            if (Status i = insertMissing(QLatin1String(t.table), t.columns, t.rows); !i.ok())
                return i;
        return Status::success();
    });
    if (!s.ok())
        return s;
    return newId;
}

QStringList scheduleFiles(const QString &dir) {
    // Without QDir::CaseSensitive the name filter accepts any letter case; IgnoreCase concerns the
    // sorting alone. A folder that does not exist gives an empty list.
    return QDir(dir).entryList({QStringLiteral("*.MSP")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString nextArchiveName(const QString &archiveDir) {
    // Gaps are filled: with numbers 1 and 3 taken, the result is 2. The name is only looked up,
    // not reserved.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("SPIELPLAN%1.MSP").arg(n);
        if (!QFileInfo::exists(resolveFile(archiveDir, name)))
            return name;
    }
}

Result<QString> moveToArchive(const QString &path, const QString &archiveDir) {
    QDir().mkpath(archiveDir);
    const QString name = nextArchiveName(archiveDir);
    // The name is appended without a separator, so archiveDir must already end in one.
    const QString target = archiveDir + name;
    QFile::remove(target);
    // Copying comes before removing, so the import file is still in place if the copy fails.
    // QFile::copy does not overwrite an existing target.
    if (!QFile::copy(path, target))
        return Status::failure(
            QStringLiteral("Die Importdatei\n%1\nkonnte nicht in das Archiv-Verzeichnis\n%2\nkopiert werden.")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(archiveDir)));
    // At this point the archive copy exists and is kept, which is why the message gives its name.
    if (!QFile::remove(path))
        return Status::failure(
            QStringLiteral("Die Importdatei wurde als %1 archiviert, aber\n%2\nkonnte nicht gelöscht werden.")
                .arg(name, QDir::toNativeSeparators(path)));
    return name;
}

Status deleteScheduleFile(const QString &dir, const QString &fileName) {
    const QString path = QDir(dir).filePath(fileName);
    // QFileInfo::fileName returns the part after the last slash, so "sub/A.MSP" yields "A.MSP" and
    // differs from the input. The backslash is tested separately because Qt treats it as a
    // separator only on Windows.
    const bool plainName = !fileName.isEmpty() && QFileInfo(fileName).fileName() == fileName &&
                           fileName != u"." && fileName != u".." && !fileName.contains(u'\\');
    if (!plainName || (QFileInfo::exists(path) && !QFile::remove(path)))
        return Status::failure(
            QStringLiteral("Die Datei\n%1\nkann nicht gelöscht werden.").arg(QDir::toNativeSeparators(path)));
    return Status::success();
}

} // namespace kb::league
