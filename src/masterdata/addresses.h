#pragma once
// The address book: one record of Adressen and the rows of the address list.
#include "core/result.h"
#include "masterdata/recordconflict.h"
#include "masterdata/recordlistmodel.h"

#include <QString>

namespace kb {

struct AddressRecord {
    qint64 adrLfdNr = 0; // 0 until stored
    QString verein, funktion, anrede, name, vorname, strasse, plz, ort, telPriv, telGesch, telFax, telMobil,
        email, bemerk;
    int version = 0; // the change counter as loaded
    bool operator==(const AddressRecord &) const = default;
};

// Maximum input length of an Adressen text column.
int addressFieldWidth(const QString &column);

// The list columns: salutation (no heading), "Verein", "Name", "Vorname", "Funktion".
QStringList addressListHeaders();
inline constexpr int addressListSurnameColumn = 2;
inline constexpr int addressListFirstNameColumn = 3;

// The fixed salutations of the address page, the first one empty.
QStringList salutations();

namespace AddressRepository {
Result<QList<ListRow>> list();
Result<AddressRecord> load(qint64 adrLfdNr);
// Stores a new record and returns its key; the record of changes notes it.
Result<qint64> insert(const AddressRecord &address);
// Writes `address` over `seen` when it is still stored at seen's version (see PlayerRepository::update).
Result<SaveOutcome<AddressRecord>> update(const AddressRecord &address, const AddressRecord &seen);
// Deletes the record; the record of changes keeps its key but none of its values.
Status remove(qint64 adrLfdNr);
} // namespace AddressRepository

} // namespace kb
