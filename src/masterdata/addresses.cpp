#include "addresses.h"

#include "core/database.h"
#include "core/sqlrows.h"

#include <QHash>
#include <QSqlQuery>

namespace kb {
namespace {

const char *const kColumns[] = {"AdrVerein",  "AdrFunktion", "AdrAnrede", "AdrName",    "AdrVorname",
                                "AdrStrasse", "AdrPLZ",      "AdrOrt",    "AdrTelPriv", "AdrTelGesch",
                                "AdrTelFax",  "AdrTelMobil", "AdrEMail",  "AdrBemerk"};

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

} // namespace

int addressFieldWidth(const QString &column) {
    static const QHash<QString, int> widths = {
        {QStringLiteral("AdrVerein"), 30},  {QStringLiteral("AdrFunktion"), 20},
        {QStringLiteral("AdrAnrede"), 5},   {QStringLiteral("AdrName"), 30},
        {QStringLiteral("AdrVorname"), 20}, {QStringLiteral("AdrStrasse"), 30},
        {QStringLiteral("AdrPLZ"), 7},      {QStringLiteral("AdrOrt"), 30},
        {QStringLiteral("AdrTelPriv"), 20}, {QStringLiteral("AdrTelGesch"), 20},
        {QStringLiteral("AdrTelFax"), 20},  {QStringLiteral("AdrTelMobil"), 20},
        {QStringLiteral("AdrEMail"), 40},   {QStringLiteral("AdrBemerk"), 255}};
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
    return readListRows(q, "AdrLfdNr", {"AdrAnrede", "AdrVerein", "AdrName", "AdrVorname", "AdrFunktion"});
}

Result<AddressRecord> load(qint64 adrLfdNr) {
    QSqlQuery q(Database::connection());
    if (!Database::run(
            q, QStringLiteral("SELECT ") % columnList() % QStringLiteral(" FROM Adressen WHERE AdrLfdNr = ?"),
            {adrLfdNr}))
        return Database::errorOf(q);
    if (!q.next())
        return Status::failure(QStringLiteral("Die Adresse ist nicht mehr gespeichert."));
    AddressRecord a;
    a.adrLfdNr = adrLfdNr;
    int i = 0;
    for (QString AddressRecord::*m : members())
        a.*m = q.value(i++).toString();
    return a;
}

Result<qint64> insert(const AddressRecord &a) {
    return Database::insertRow(QStringLiteral("Adressen"), Database::columnNames(kColumns), values(a));
}

Status update(const AddressRecord &a) {
    return Database::updateRow(QStringLiteral("Adressen"), Database::columnNames(kColumns), values(a),
                               QStringLiteral("AdrLfdNr"), a.adrLfdNr);
}

Status remove(qint64 adrLfdNr) {
    return Database::exec(QStringLiteral("DELETE FROM Adressen WHERE AdrLfdNr = ?"), {adrLfdNr});
}

} // namespace AddressRepository
} // namespace kb
