/*
 * Stores and finds the players of the Spieler table. Rows become PlayerRecord objects by column
 * position, and records go back as value lists that run parallel to a column list, so kColumns,
 * fromQuery, kEditable, editableValues and changeLogFields have to be changed together. Inserting,
 * updating and deleting also feed the record of changes, and an update goes through only against
 * the version the user saw. Look-ups by pass number are done in bulk, with the database narrowing
 * the rows and Qt making the final comparison.
 */
#include "players.h"

#include "core/calendar.h"
#include "core/database.h"
#include "core/sqlrows.h"
#include "masterdata/recordconflict.h"

#include <QHash>
#include <QSqlQuery>

namespace kb {
namespace {

// fromQuery reads these 27 columns by index, so a new column must be added at the same place in
// both. Version has to stay last.
const QString kColumns = QStringLiteral(
    "LfdNr, Passnummer, Verein, Name, Vorname, GebDat, SpielBerPflicht, SpielBerFreund, Strasse, PLZ, Ort, "
    "Telefon1, Telefon2, TelMobil, Telefax, EMail, SpBerEnde, SpielBerSenioren, Geschlecht, Aktiv, Status, "
    "VStatus, VertragVon, VertragBis, Bemerkung, Altersklasse, Version");

// The lambdas share the counter i and advance it by one per call, so the order of the assignments
// below is the column order. Moving, adding or dropping one line shifts all the values after it.
PlayerRecord fromQuery(const QSqlQuery &q) {
    PlayerRecord p;
    int i = 0;
    const auto text = [&] { return q.value(i++).toString(); };
    // A date that is invalid, or not later than zeroDate(), becomes a null QDate, so the rest of
    // the program needs only isValid or isNull to recognise an empty date.
    const auto date = [&] {
        const QDate d = dateFromSql(q.value(i++));
        return d.isValid() && d > zeroDate() ? d : QDate();
    };
    // NULL reads as 0 and therefore as false, although a fresh PlayerRecord starts with true for
    // both flags.
    const auto flag = [&] { return q.value(i++).toInt() != 0; };
    p.lfdNr = q.value(i++).toLongLong();
    p.passnummer = text();
    p.verein = text();
    p.name = text();
    p.vorname = text();
    p.gebDat = date();
    p.spielBerPflicht = date();
    p.spielBerFreund = date();
    p.strasse = text();
    p.plz = text();
    p.ort = text();
    p.telefon1 = text();
    p.telefon2 = text();
    p.telMobil = text();
    p.telefax = text();
    p.email = text();
    p.spBerEnde = date();
    p.spielBerSenioren = date();
    p.geschlecht = flag();
    p.aktiv = flag();
    p.status = text();
    p.vStatus = text();
    p.vertragVon = date();
    p.vertragBis = date();
    p.bemerkung = text();
    p.altersklasse = text();
    // A NULL version counts as 0. The counter i is not advanced any more, as this is the last
    // column.
    p.version = q.isNull(i) ? 0 : q.value(i).toInt();
    return p;
}

// The page's columns without the key, in the order of the statements below.
QVariantList editableValues(const PlayerRecord &p) {
    // Holds 24 values in the order of kEditable: the columns of kColumns without LfdNr, Verein and
    // Version. Since Verein is absent, update leaves the stored club number alone, and insert has
    // to append it itself.
    return {sqlText(p.passnummer),
            sqlText(p.name),
            sqlText(p.vorname),
            sqlDate(p.gebDat),
            sqlDate(p.spielBerPflicht),
            sqlDate(p.spielBerFreund),
            sqlText(p.strasse),
            sqlText(p.plz),
            sqlText(p.ort),
            sqlText(p.telefon1),
            sqlText(p.telefon2),
            sqlText(p.telMobil),
            sqlText(p.telefax),
            sqlText(p.email),
            sqlDate(p.spBerEnde),
            sqlDate(p.spielBerSenioren),
            p.geschlecht ? 1 : 0,
            p.aktiv ? 1 : 0,
            sqlText(p.status),
            sqlText(p.vStatus),
            sqlDate(p.vertragVon),
            sqlDate(p.vertragBis),
            sqlText(p.bemerkung),
            sqlText(p.altersklasse)};
}

// The names for INSERT, UPDATE and the record of changes. They pair by position with
// editableValues and with the values in changeLogFields.
const char *const kEditable[] = {
    "Passnummer", "Name",    "Vorname",    "GebDat",           "SpielBerPflicht", "SpielBerFreund",
    "Strasse",    "PLZ",     "Ort",        "Telefon1",         "Telefon2",        "TelMobil",
    "Telefax",    "EMail",   "SpBerEnde",  "SpielBerSenioren", "Geschlecht",      "Aktiv",
    "Status",     "VStatus", "VertragVon", "VertragBis",       "Bemerkung",       "Altersklasse"};

// The page's columns as the user reads them, in the order of kEditable.
ChangeLog::Fields changeLogFields(const PlayerRecord &p) {
    // Uses readable texts instead of the stored ones, such as "männlich" for 1. Both the old and
    // the new record pass through here before an update, so their fields line up one to one.
    const QStringList values = {p.passnummer,
                                p.name,
                                p.vorname,
                                changeLogDate(p.gebDat),
                                changeLogDate(p.spielBerPflicht),
                                changeLogDate(p.spielBerFreund),
                                p.strasse,
                                p.plz,
                                p.ort,
                                p.telefon1,
                                p.telefon2,
                                p.telMobil,
                                p.telefax,
                                p.email,
                                changeLogDate(p.spBerEnde),
                                changeLogDate(p.spielBerSenioren),
                                p.geschlecht ? QStringLiteral("männlich") : QStringLiteral("weiblich"),
                                changeLogFlag(p.aktiv),
                                p.status,
                                p.vStatus,
                                changeLogDate(p.vertragVon),
                                changeLogDate(p.vertragBis),
                                p.bemerkung,
                                p.altersklasse};
    ChangeLog::Fields fields;
    int i = 0;
    // Walks both lists with one counter, so values must hold at least as many entries as
    // kEditable; a shorter list would be read past its end.
    for (const char *column : kEditable)
        fields.append({QLatin1String(column), values[i++]});
    return fields;
}

// The record of changes identifies a player by this text form of LfdNr; insert, update and remove
// all use it, so that their entries belong to the same key.
QString keyOf(qint64 lfdNr) {
    return QString::number(lfdNr);
}

// The stored record, or none when it is not stored (any more).
Result<std::optional<PlayerRecord>> find(qint64 lfdNr) {
    // Separates a failed query (an error) from a key that is not stored (success without a value).
    // load turns the second case into a message, while update passes it on so that a deletion by
    // someone else can be told.
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(q,
                       QStringLiteral("SELECT ") % kColumns % QStringLiteral(" FROM Spieler WHERE LfdNr = ?"),
                       {lfdNr}))
        return Database::errorOf(q);
    if (!q.next())
        return std::optional<PlayerRecord>();
    return std::optional<PlayerRecord>(fromQuery(q));
}

} // namespace

// Unlisted columns get 255. The lookup is by exact column name, including case.
int playerFieldWidth(const QString &column) {
    static const QHash<QString, int> widths = {
        {QStringLiteral("Passnummer"), 12}, {QStringLiteral("Name"), 30},
        {QStringLiteral("Vorname"), 20},    {QStringLiteral("Strasse"), 30},
        {QStringLiteral("PLZ"), 7},         {QStringLiteral("Ort"), 30},
        {QStringLiteral("Telefon1"), 20},   {QStringLiteral("Telefon2"), 20},
        {QStringLiteral("TelMobil"), 20},   {QStringLiteral("Telefax"), 20},
        {QStringLiteral("EMail"), 40},      {QStringLiteral("Status"), 15},
        {QStringLiteral("VStatus"), 8},     {QStringLiteral("Bemerkung"), 50}};
    return widths.value(column, 255);
}

QStringList playerListHeaders() {
    return {QStringLiteral("Passnummer"), QStringLiteral("Name"), QStringLiteral("Vorname"),
            QStringLiteral("Altersklasse")};
}

namespace PlayerRepository {

// In key order: namesakes keep their order in the list after one of them is saved (a server
// gives rows back in no fixed order).
Result<QList<ListRow>> list(const PlayerFilter &filter) {
    // The condition for a blank surname is joined with OR outside the filter, so those rows appear
    // whatever the filter says. filter.where is inserted as text and must contain as many question
    // marks as filter.values has entries, in the same order.
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(
            q,
            QStringLiteral("SELECT LfdNr, Passnummer, Name, Vorname, Altersklasse FROM Spieler WHERE "
                           "TRIM(COALESCE(Name, '')) = '' OR (") %
                filter.where % QStringLiteral(") ORDER BY LfdNr"),
            filter.values))
        return Database::errorOf(q);
    return readListRows(q, "LfdNr", {"Passnummer", "Name", "Vorname", "Altersklasse"});
}

Result<PlayerRecord> load(qint64 lfdNr) {
    Result<std::optional<PlayerRecord>> found = find(lfdNr);
    if (!found)
        return found.status();
    if (!found.value())
        return Status::failure(QStringLiteral("Der Spieler ist nicht mehr gespeichert."));
    return std::move(*found.value());
}

Result<qint64> insert(const PlayerRecord &p) {
    // The values start in kEditable order and Verein is appended last, matching the column list
    // given to insertRow below. Inserting at another position would put values into the wrong
    // columns.
    QVariantList values = editableValues(p);
    // No club number yet: left empty, so the next check of the club data fills it in.
    values << (p.verein.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(p.verein));
    qint64 lfdNr = 0;
    // The new row and its "created" entry share one transaction. The key is known only after the
    // insert, so the entry has to come second; lfdNr is carried out by reference and returned only
    // when the whole transaction succeeded.
    const Status s = Database::transaction([&]() -> Status {
        const Result<qint64> id = Database::insertRow(
            QStringLiteral("Spieler"), Database::columnNames(kEditable) << QStringLiteral("Verein"), values);
        if (!id)
            return id.status();
        lfdNr = *id;
        return ChangeLog::record(
            ChangeLog::created(ChangeLog::Art::spieler, keyOf(lfdNr), changeLogFields(p)));
    });
    if (!s.ok())
        return s;
    return lfdNr;
}

// p supplies the key and the new values, seen the expected version and the old values, so both
// must describe the same player. The list of changed fields is worked out beforehand from these
// two records, not from the database.
Result<SaveOutcome<PlayerRecord>> update(const PlayerRecord &p, const PlayerRecord &seen) {
    const QString key = keyOf(p.lfdNr);
    const Result<bool> written = updateIfUnchanged(
        {QStringLiteral("Spieler"), QStringLiteral("LfdNr"), Database::columnNames(kEditable),
         editableValues(p), p.lfdNr, seen.version},
        ChangeLog::changed(ChangeLog::Art::spieler, key, changeLogFields(seen), changeLogFields(p)));
    if (!written)
        return written.status();
    // find is handed over as a callable, so the record is read again only if saveOutcome asks for
    // it, and then in its state after the attempted write.
    return saveOutcome<PlayerRecord>(*written, seen.version, ChangeLog::Art::spieler, key,
                                     [&] { return find(p.lfdNr); });
}

Status remove(qint64 lfdNr) {
    // Deletes by key alone, without comparing versions, so changes made by someone else meanwhile
    // do not stop it. An error in the DELETE returns before the deletion is noted.
    return Database::transaction([&]() -> Status {
        if (Status s = Database::exec(QStringLiteral("DELETE FROM Spieler WHERE LfdNr = ?"), {lfdNr});
            !s.ok())
            return s;
        return ChangeLog::recordDeletion(ChangeLog::Art::spieler, keyOf(lfdNr));
    });
}

Result<std::optional<PlayerRecord>> findByPassnummer(const QString &passnummer) {
    // first() cannot meet an empty list: the bulk search returns one entry per pass number asked
    // for, and here that is exactly one. A blank number gives an entry without a player.
    Result<QList<std::optional<PlayerRecord>>> found = findByPassnummern({passnummer});
    if (!found)
        return found.status();
    return std::move(found.value().first());
}

// Example: " ab1 ", "AB1" and "" give wanted = "ab1", "ab1", ""; upper = "AB1"; lengths = 3. The
// one query serves the first two entries, which both receive the same player, and the third stays
// empty.
Result<QList<std::optional<PlayerRecord>>> findByPassnummern(const QStringList &passnummern) {
    QList<std::optional<PlayerRecord>> result(passnummern.size());
    QStringList wanted;
    QList<QVariant> upper, lengths;
    for (const QString &p : passnummern) {
        // wanted gets an entry even for blanks and duplicates, because its index is the index into
        // result at the end. Only upper and lengths, which feed the query, are kept free of them.
        wanted << p.trimmed().toCaseFolded();
        if (wanted.last().isEmpty() || upper.contains(p.trimmed().toUpper()))
            continue;
        upper << p.trimmed().toUpper();
        if (!lengths.contains(int(p.trimmed().size())))
            lengths << int(p.trimmed().size());
    }
    // Without any usable number the IN lists would be empty, so the prepared list of empty entries
    // is returned without a query.
    if (upper.isEmpty())
        return result;
    // SQL's UPPER knows only ASCII letters; the final comparison is Qt's, for every letter. One
    // query for all, so that a list of players costs one round trip.
    const auto marks = [](qsizetype n) { return QStringList(n, QStringLiteral("?")).join(u','); };
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    // The length condition brings in rows that the first condition misses. For "Ä12" an ASCII-only
    // UPPER leaves a stored "ä12" unchanged, but its length of 3 matches. The bound values must
    // follow the marks: first the numbers, then the lengths.
    if (!Database::run(q,
                       QStringLiteral("SELECT ") % kColumns %
                           QStringLiteral(" FROM Spieler WHERE UPPER(TRIM(Passnummer)) IN (") %
                           marks(upper.size()) % QStringLiteral(") OR LENGTH(TRIM(Passnummer)) IN (") %
                           marks(lengths.size()) % u')',
                       upper + lengths))
        return Database::errorOf(q);
    QHash<QString, PlayerRecord> byKey;
    while (q.next()) {
        PlayerRecord p = fromQuery(q);
        const QString key = p.passnummer.trimmed().toCaseFolded();
        // Rows fetched merely for their length are dropped here. If several players share a
        // number, the first row delivered wins, and the query sets no order among them.
        if (wanted.contains(key) && !byKey.contains(key))
            byKey.insert(key, std::move(p));
    }
    for (qsizetype i = 0; i < wanted.size(); ++i)
        if (const auto it = byKey.constFind(wanted[i]); it != byKey.cend())
            result[i] = *it;
    return result;
}

} // namespace PlayerRepository
} // namespace kb
