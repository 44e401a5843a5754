/*
 * Reads and writes the records of the table Adressen and notes each change in the change log. The
 * column names in kColumns and the fields from members() are parallel lists, from which the
 * SELECT, the stored values and the log entries are derived. load and the conflict handling of
 * update share find, which tells a missing record from a failed query. Inserting and deleting pair
 * the table change with its log entry in one transaction.
 */
#include "addresses.h"

#include "core/database.h"
#include "core/sqlrows.h"
#include "masterdata/recordconflict.h"

#include <QHash>
#include <QSqlQuery>

namespace kb {
namespace {

// Position i here belongs to position i in members(). A new column must be added at the same place
// in both, or values end up in the wrong column.
const char *const kColumns[] = {"AdrVerein",  "AdrFunktion", "AdrAnrede", "AdrName",    "AdrVorname",
                                "AdrStrasse", "AdrPLZ",      "AdrOrt",    "AdrTelPriv", "AdrTelGesch",
                                "AdrTelFax",  "AdrTelMobil", "AdrEMail",  "AdrBemerk"};

// Pointers to the text fields, in the order of kColumns; key and version are handled separately.
QList<QString AddressRecord::*> members() {
    return {&AddressRecord::verein,   &AddressRecord::funktion, &AddressRecord::anrede,
            &AddressRecord::name,     &AddressRecord::vorname,  &AddressRecord::strasse,
            &AddressRecord::plz,      &AddressRecord::ort,      &AddressRecord::telPriv,
            &AddressRecord::telGesch, &AddressRecord::telFax,   &AddressRecord::telMobil,
            &AddressRecord::email,    &AddressRecord::bemerk};
}

QString columnList() {
    return Database::columnNames(kColumns).join(QStringLiteral(", "));
}

QVariantList values(const AddressRecord &a) {
    QVariantList v;
    for (QString AddressRecord::*m : members())
        v << sqlText(a.*m);
    return v;
}

// The record of changes names the columns; every value is a text as typed.
ChangeLog::Fields changeLogFields(const AddressRecord &a) {
    ChangeLog::Fields fields;
    int i = 0;
    for (QString AddressRecord::*m : members())
        fields.append({QLatin1String(kColumns[i++]), a.*m});
    return fields;
}

QString keyOf(qint64 adrLfdNr) {
    return QString::number(adrLfdNr);
}

// Has three outcomes: an error when the query fails, an empty optional when no row has the key,
// otherwise the record.
Result<std::optional<AddressRecord>> find(qint64 adrLfdNr) {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(q,
                       QStringLiteral("SELECT ") % columnList() %
                           QStringLiteral(", Version FROM Adressen WHERE AdrLfdNr = ?"),
                       {adrLfdNr}))
        return Database::errorOf(q);
    if (!q.next())
        return std::optional<AddressRecord>();
    AddressRecord a;
    a.adrLfdNr = adrLfdNr;
    int i = 0;
    for (QString AddressRecord::*m : members())
        a.*m = q.value(i++).toString();
    // After the loop i is 14, the position of Version behind the 14 text columns. A NULL version
    // is read as 0.
    a.version = q.isNull(i) ? 0 : q.value(i).toInt();
    return std::optional<AddressRecord>(std::move(a));
}

} // namespace

// The same widths stand in Adressendruck::scratchColumns. If one grows here, the scratch table
// needs the same change to hold the longer text.
int addressFieldWidth(const QString &column) {
    static const QHash<QString, int> widths = {
        {QStringLiteral("AdrVerein"), 30},  {QStringLiteral("AdrFunktion"), 20},
        {QStringLiteral("AdrAnrede"), 5},   {QStringLiteral("AdrName"), 30},
        {QStringLiteral("AdrVorname"), 20}, {QStringLiteral("AdrStrasse"), 30},
        {QStringLiteral("AdrPLZ"), 7},      {QStringLiteral("AdrOrt"), 30},
        {QStringLiteral("AdrTelPriv"), 20}, {QStringLiteral("AdrTelGesch"), 20},
        {QStringLiteral("AdrTelFax"), 20},  {QStringLiteral("AdrTelMobil"), 20},
        {QStringLiteral("AdrEMail"), 40},   {QStringLiteral("AdrBemerk"), 255}};
    // An unknown column name gets 255, the width of the remark.
    return widths.value(column, 255);
}

QStringList addressListHeaders() {
    return {QStringLiteral("Anrede"), QStringLiteral("Verein"), QStringLiteral("Name"),
            QStringLiteral("Vorname"), QStringLiteral("Funktion")};
}

QStringList salutations() {
    return {QString(), QStringLiteral("Herr"), QStringLiteral("Frau"), QStringLiteral("Frl.")};
}

namespace AddressRepository {

// In key order, so that namesakes keep their order in the list (see PlayerRepository::list).
Result<QList<ListRow>> list() {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(
            q, QStringLiteral("SELECT AdrLfdNr, AdrAnrede, AdrVerein, AdrName, AdrVorname, AdrFunktion "
                              "FROM Adressen ORDER BY AdrLfdNr")))
        return Database::errorOf(q);
    // The order of these names is the order of the list's cells. It must match addressListHeaders
    // and the constants for surname (2) and first name (3).
    return readListRows(q, "AdrLfdNr", {"AdrAnrede", "AdrVerein", "AdrName", "AdrVorname", "AdrFunktion"});
}

Result<AddressRecord> load(qint64 adrLfdNr) {
    Result<std::optional<AddressRecord>> found = find(adrLfdNr);
    if (!found)
        return found.status();
    // Turns the missing row into a failure, so callers of load get either a record or an error
    // text.
    if (!found.value())
        return Status::failure(QStringLiteral("Die Adresse ist nicht mehr gespeichert."));
    return std::move(*found.value());
}

Result<qint64> insert(const AddressRecord &a) {
    qint64 adrLfdNr = 0;
    const Status s = Database::transaction([&]() -> Status {
        const Result<qint64> id =
            Database::insertRow(QStringLiteral("Adressen"), Database::columnNames(kColumns), values(a));
        if (!id)
            return id.status();
        // The key exists only after the row is inserted, and the log entry needs it; hence this
        // order.
        adrLfdNr = *id;
        return ChangeLog::record(
            ChangeLog::created(ChangeLog::Art::adresse, keyOf(adrLfdNr), changeLogFields(a)));
    });
    if (!s.ok())
        return s;
    return adrLfdNr;
}

// `seen` supplies the expected version and the old values for the log. The version inside `a` is
// not used.
Result<SaveOutcome<AddressRecord>> update(const AddressRecord &a, const AddressRecord &seen) {
    const QString key = keyOf(a.adrLfdNr);
    const Result<bool> written = updateIfUnchanged(
        {QStringLiteral("Adressen"), QStringLiteral("AdrLfdNr"), Database::columnNames(kColumns), values(a),
         a.adrLfdNr, seen.version},
        ChangeLog::changed(ChangeLog::Art::adresse, key, changeLogFields(seen), changeLogFields(a)));
    // A failed write ends here. A result of false is no error: it goes on to saveOutcome, which is
    // given find so that it can look up the record as stored now.
    if (!written)
        return written.status();
    return saveOutcome<AddressRecord>(*written, seen.version, ChangeLog::Art::adresse, key,
                                      [&] { return find(a.adrLfdNr); });
}

Status remove(qint64 adrLfdNr) {
    return Database::transaction([&]() -> Status {
        // If the deletion fails, no log entry is written.
        if (Status s = Database::exec(QStringLiteral("DELETE FROM Adressen WHERE AdrLfdNr = ?"), {adrLfdNr});
            !s.ok())
            return s;
        return ChangeLog::recordDeletion(ChangeLog::Art::adresse, keyOf(adrLfdNr));
    });
}

} // namespace AddressRepository
} // namespace kb
