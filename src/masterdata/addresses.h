#pragma once
// The address book: one record of Adressen and the rows of the address list.
#include "core/result.h"
#include "masterdata/recordlistmodel.h"

#include <QString>

namespace kb {

struct AddressRecord {
    qint64 adrLfdNr = 0; // 0 until stored
    QString verein, funktion, anrede, name, vorname, strasse, plz, ort, telPriv, telGesch, telFax, telMobil,
        email, bemerk;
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
Result<qint64> insert(const AddressRecord &address);
Status update(const AddressRecord &address);
Status remove(qint64 adrLfdNr);
} // namespace AddressRepository

} // namespace kb
