/*
 * Holds the layout of the main database as one static list and derives from it the creation
 * statements, the index statements and the check of a stored index. At start, Datenbanken creates
 * missing tables, repairsBeforeClubData then renews indexes, adds columns and fills defaults, and
 * repairsAfterClubData writes the club number once the settings are known. Each of these three
 * works inside one Database::transaction and returns the first failing Status. Their order
 * matters, because the repairs address the tables without checking that they exist. Differences
 * between the backends' SQL come from SqlDialect.
 */
#include "schema.h"

#include "database.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace kb::Schema {
namespace {

// The name needs to be unique only within its table: IdxNameVorname occurs in both Spieler and
// Adressen, and indexName tells the two apart.
struct Index {
    const char *name;
    bool unique;
    // Separated by commas. Each name must also stand in the table's column list, since its type is
    // looked up there; an unknown name would be indexed as if it were not text.
    const char *columns; // text columns compare without regard to case
};

struct Table {
    const char *name;
    // Each entry is a name, one blank and a type. The list is split at every comma and only the
    // first two words of an entry are used, so a type with a comma inside, such as DECIMAL(10,2),
    // would be torn apart and a third word, such as a constraint, would be dropped.
    const char *columns; // in the declared types of the stored files' engine
    std::initializer_list<Index> indexes;
    // SQL run once, directly after the table and its indexes are made, or nullptr for none. The
    // INSERT for Lizenz names no columns and gives its values in column order, so a column added
    // to that list needs a value at the same position.
    const char *firstRow;
};

// Column lists use the original engine's type names; the dialect maps them to the backend's.
const Table kTables[] = {
    {"Spieler",
     "LfdNr AUTOINC, Passnummer VARCHAR(12), Verein VARCHAR(10), Name VARCHAR(30), Vorname VARCHAR(20), "
     "GebDat DATE, SpielBerPflicht DATE, SpielBerFreund DATE, Aktiv LOGICAL, Strasse VARCHAR(30), "
     "PLZ VARCHAR(7), Ort VARCHAR(30), Telefon1 VARCHAR(20), Telefon2 VARCHAR(20), TelMobil VARCHAR(20), "
     "Telefax VARCHAR(20), EMail VARCHAR(40), SpBerEnde DATE, SpielBerSenioren DATE, AusstellDatum DATE, "
     "VorlageDatum DATE, PassOK LOGICAL, Geschlecht LOGICAL, Status VARCHAR(15), VStatus VARCHAR(8), "
     "VertragVon DATE, VertragBis DATE, Bemerkung VARCHAR(50), Altersklasse VARCHAR(15), Version INTEGER",
     {{"IdxPassnummer", false, "Passnummer"},
      {"IdxNameVorname", false, "Name, Vorname"},
      {"IdxVerein", false, "Verein"},
      {"IdxLfdNr", false, "LfdNr"}},
     nullptr},
    {"Lizenz",
     "Name VARCHAR(30), Vorname VARCHAR(30), Strasse VARCHAR(30), PLZ VARCHAR(7), Ort VARCHAR(30), "
     "TelefonP VARCHAR(20), TelefonG VARCHAR(20), Fax VARCHAR(20), Mobil VARCHAR(20), EMail VARCHAR(50), "
     "VereinNr VARCHAR(10), Verein VARCHAR(30), StandardGeschlecht SMALLINT, StandardAktiv SMALLINT, "
     "StandardPrivat SMALLINT, AuswahlAltersklasse SMALLINT, AuswahlJahrVon VARCHAR(4), "
     "AuswahlJahrBis VARCHAR(4), AuswahlAktiv SMALLINT, AuswahlGeschlecht SMALLINT, SkinMainMenu LOGICAL, "
     "Datensicherung VARCHAR(100), Skin SMALLINT, Version INTEGER",
     {},
     "INSERT INTO Lizenz VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
     "2, 0, 1, 0, NULL, NULL, 2, 2, NULL, NULL, 0, NULL)"},
    {"Adressen",
     "AdrLfdNr AUTOINC, AdrVerein VARCHAR(30), AdrFunktion VARCHAR(20), AdrAnrede VARCHAR(5), "
     "AdrName VARCHAR(30), AdrVorname VARCHAR(20), AdrStrasse VARCHAR(30), AdrPLZ VARCHAR(7), "
     "AdrOrt VARCHAR(30), AdrTelPriv VARCHAR(20), AdrTelGesch VARCHAR(20), AdrTelFax VARCHAR(20), "
     "AdrTelMobil VARCHAR(20), AdrEMail VARCHAR(40), AdrBemerk VARCHAR(255), Version INTEGER",
     {{"IdxNameVorname", false, "AdrName, AdrVorname"}},
     nullptr},
    {"Kreise",
     "KrLfdNr AUTOINC, Nummer VARCHAR(6), Name VARCHAR(60), Verband VARCHAR(6)",
     {{"IdxNr", true, "Nummer"}},
     nullptr},
    {"Platz",
     "PlLfdNr AUTOINC, PlNummer VARCHAR(10), PlBezeichnung VARCHAR(50), PlVerein VARCHAR(10)",
     {{"IdxNummer", false, "PlNummer"}},
     nullptr},
    {"Schiri",
     "SRLfdNr AUTOINC, SRNummer VARCHAR(15), SRName VARCHAR(30), SRVorname VARCHAR(20)",
     {{"IdxSRNummer", false, "SRNummer"}},
     // The key comes from the identity column, so that a server's counter stays ahead of it.
     "INSERT INTO Schiri (SRNummer) VALUES ('0')"},
    {"Vereine",
     "VLfdNr AUTOINC, VNr VARCHAR(10), VereinName VARCHAR(30)",
     {{"IdxVNr", false, "VNr"}},
     nullptr},
    {"PlanID",
     "IDNr AUTOINC, Bezeichnung VARCHAR(50), Vereine SMALLINT, Spieltage SMALLINT, Kontrolle LOGICAL, "
     "Spielzeit VARCHAR(9), Erstellt DATE, PlanTyp VARCHAR(1), StaffelTyp VARCHAR(1), Dreipunkte LOGICAL, "
     "Spieldauer SMALLINT, Archiv LOGICAL, ErsteSpielNr INTEGER, Aufsteiger SMALLINT, Absteiger SMALLINT, "
     "EndeText VARCHAR(255), Lizenz VARCHAR(200), Altersstufe SMALLINT, Spielklasse SMALLINT, "
     "Geschlecht VARCHAR(1), AnzSpiele SMALLINT, Relegation SMALLINT, RelegationAbstieg SMALLINT, "
     "Tordifferenz LOGICAL, LfdNrStaffelleiter INTEGER, KreisNr VARCHAR(6), VerbandNr VARCHAR(6), "
     "Kennung VARCHAR(4), Senioren LOGICAL, Junioren LOGICAL, Frauen LOGICAL, Maedchen LOGICAL, Endetext1 "
     "MEMO, Tabellenregel VARCHAR(20)",
     {},
     nullptr},
    {"PSpielfrei",
     "LfdNr AUTOINC, PlanID INTEGER, Runde SMALLINT, VereinStaff INTEGER, VereinStamm VARCHAR(10)",
     {},
     nullptr},
    {"Spielplan",
     "Zaehler AUTOINC, PlanID INTEGER, Spieltag SMALLINT, Verein1 SMALLINT, Verein2 SMALLINT, "
     "Verein1Stamm VARCHAR(10), Verein2Stamm VARCHAR(10), ToreV1 SMALLINT, ToreV2 SMALLINT, "
     "Tore90V1 SMALLINT, Tore90V2 SMALLINT, ToreHzV1 SMALLINT, ToreHzV2 SMALLINT, SchiriNr VARCHAR(15), "
     "PlatzNr VARCHAR(10), Linie1 VARCHAR(15), Linie2 VARCHAR(15), Datum DATE, DatumAngesetzt DATE, "
     "Zeit VARCHAR(5), Wertung LOGICAL, WertDruck LOGICAL, ErgText VARCHAR(9), Zusatz VARCHAR(10), "
     "SpielNr INTEGER, SpielNrRueck INTEGER, SpielNrAnzeige INTEGER, SchiriKosten CURRENCY, Zuschauer "
     "INTEGER, "
     "FPGelbHeim SMALLINT, FPGRHeim SMALLINT, FPRotHeim SMALLINT, FPZeitHeim SMALLINT, FPExtraHeim SMALLINT, "
     "FPGelbAusw SMALLINT, FPGRAusw SMALLINT, FPRotAusw SMALLINT, FPZeitAusw SMALLINT, FPExtraAusw SMALLINT, "
     "WertOpt LOGICAL, ToreV1Orig SMALLINT, ToreV2Orig SMALLINT, ToreV1Wert SMALLINT, ToreV2Wert SMALLINT, "
     "GToreV1Wert SMALLINT, GToreV2Wert SMALLINT, PktV1 SMALLINT, PktV2 SMALLINT, Ausg LOGICAL, "
     "PokalHeim SMALLINT, PokalAusw SMALLINT, Spielart SMALLINT, BText MEMO",
     {{"IdxPlanIDSpielNr", false, "PlanID, SpielNr"},
      {"IdxSpieltag", false, "Spieltag"},
      {"IdxSpielNr", false, "SpielNr"},
      {"IdxIDNr", false, "PlanID"}},
     nullptr},
    {"StVereine",
     "Zaehler AUTOINC, PlanID INTEGER, StaffNr SMALLINT, StammNr VARCHAR(10), Name VARCHAR(30), Abzug "
     "INTEGER, "
     "AusserKon LOGICAL, KorrTore SMALLINT, KorrGegen SMALLINT, Sortier VARCHAR(10), SpielGem LOGICAL",
     {{"IdxPlanIdStaffNr", false, "PlanID, StaffNr"}},
     nullptr},
    {"Tabellen",
     "LfdNr AUTOINC, PlanID INTEGER, Verein SMALLINT, Spieltag SMALLINT, Platz SMALLINT, PlatzVor SMALLINT, "
     "GSpiele SMALLINT, GGew SMALLINT, GUnent SMALLINT, GVerl SMALLINT, GTore SMALLINT, GGegen SMALLINT, "
     "GPlus SMALLINT, GMinus SMALLINT, HSpiele SMALLINT, HGew SMALLINT, HUnent SMALLINT, HVerl SMALLINT, "
     "HTore SMALLINT, HGegen SMALLINT, HPlus SMALLINT, HMinus SMALLINT, ASpiele SMALLINT, AGew SMALLINT, "
     "AUnent SMALLINT, AVerl SMALLINT, ATore SMALLINT, AGegen SMALLINT, APlus SMALLINT, AMinus SMALLINT, "
     "GTorquotient FLOAT, HTorquotient FLOAT, ATorquotient FLOAT",
     {{"IdxPlanIdSpieltag", false, "PlanID, Spieltag"}},
     nullptr},
    {"Termine",
     "LfdNr AUTOINC, PlanID INTEGER, Spieltag SMALLINT, Typ VARCHAR(1), Datum DATE, Zeit VARCHAR(5), "
     "spielfrei VARCHAR(255), DatumBis DATE, Bezeichnung VARCHAR(40)",
     {{"IdxPlanIdSpieltag", false, "PlanID, Spieltag"}},
     nullptr},
    // The record of changes: who changed which field of which record, and when.
    {"Protokoll",
     "LfdNr AUTOINC, Zeit VARCHAR(19), Benutzer VARCHAR(63), Art VARCHAR(20), Schluessel VARCHAR(40), "
     "Feld VARCHAR(30), Alt VARCHAR(255), Neu VARCHAR(255)",
     {{"IdxArtSchluessel", false, "Art, Schluessel"}, {"IdxZeit", false, "Zeit"}},
     nullptr},
};

// Translates only the type of each entry: "Passnummer VARCHAR(12)" is split into the name, which
// is kept, and VARCHAR(12), which goes through the dialect. Keys, defaults and NOT NULL can come
// only from what the dialect returns for a type.
QString createStatement(const Table &t, const SqlDialect &dialect) {
    QStringList cols;
    for (const QString &col : QString::fromLatin1(t.columns).split(u',')) {
        const QStringList parts = col.trimmed().split(u' ');
        cols << parts[0] + u' ' + dialect.columnType(parts[1]);
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(t.name), cols.join(QStringLiteral(", ")));
}

// Searches the schema's list, not the database, so it answers even before the table exists. An
// unknown column gives an empty string, which indexStatement treats as not text.
QString declaredType(const Table &t, const QString &column) {
    for (const QString &col : QString::fromLatin1(t.columns).split(u',')) {
        const QStringList parts = col.trimmed().split(u' ');
        if (parts[0].compare(column, Qt::CaseInsensitive) == 0)
            return parts[1];
    }
    return {};
}

// Spieler and IdxVerein give Spieler_IdxVerein. Creation, repair and isOwnIndex all build the name
// here and therefore agree on it.
QString indexName(const Table &t, const Index &ix) {
    return QLatin1String(t.name) + u'_' + QLatin1String(ix.name);
}

// Index names are unique per database (per schema on a server), so each carries its table's name.
// Only text columns compare without case: SQLite uses an index on a number column with that
// collation for no comparison with a number, so every look-up by plan would read the whole table.
QString indexStatement(const Table &t, const Index &ix, const SqlDialect &dialect) {
    QStringList cols;
    for (const QString &c : QString::fromLatin1(ix.columns).split(u',')) {
        const QString type = declaredType(t, c.trimmed());
        // For Spieler's "Name, Vorname" both types are VARCHAR, so both columns get the dialect's
        // form without case. For Spielplan's "PlanID, SpielNr" both are INTEGER and go in plain.
        const bool text = type.startsWith(u"VARCHAR") || type == u"MEMO";
        cols << (text ? dialect.caseInsensitiveIndexColumn(c.trimmed()) : c.trimmed());
    }
    // repairIndexes compares this text exactly with the stored one where the backend keeps it.
    // Even a changed blank here would make it drop and rebuild the indexes at the next start.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), indexName(t, ix), QLatin1String(t.name),
             cols.join(QStringLiteral(", ")));
}

// The names of all tables in lower case, read in one statement rather than one per table.
Result<QSet<QString>> tablesPresent() {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (Status s = Database::run(q, Database::dialect().tablesQuery()); !s.ok())
        return s;
    QSet<QString> names;
    // A server such as PostgreSQL folds unquoted names and reports spieler for Spieler.
    // Datenbanken lowers the schema's names as well, so the table still counts as present.
    while (q.next())
        names.insert(q.value(0).toString().toLower());
    return names;
}

// Whether the table holds a row with the key; the key row of places and referees stands for "none".
Result<bool> hasKeyRow(const QString &sql) {
    QSqlQuery q(Database::connection());
    if (Status s = Database::run(q, sql); !s.ok())
        return s;
    // Only the existence of a first row counts; the selected value is not read.
    return q.next();
}

// Runs the statements in the given order and stops at the first failure. It opens no transaction
// itself; its callers here are already inside one.
Status runAll(std::initializer_list<QString> statements) {
    for (const QString &sql : statements)
        if (Status s = Database::exec(sql); !s.ok())
            return s;
    return Status::success();
}

} // namespace

QStringList tableNames() {
    QStringList names;
    for (const Table &t : kTables)
        names << QLatin1String(t.name);
    return names;
}

// Works from the list alone and needs no open database, so the dialect may differ from that of the
// current connection. Each table comes before its indexes, which cannot be created without it.
QStringList creationStatements(const SqlDialect &dialect) {
    QStringList statements;
    for (const Table &t : kTables) {
        statements << createStatement(t, dialect);
        for (const Index &ix : t.indexes)
            statements << indexStatement(t, ix, dialect);
    }
    return statements;
}

// Looks for the schema index of this name and compares both statements after levelling out
// collation, blanks and case. An index on Spieler (Verein) matches with or without the collation,
// while a WHERE clause, other columns or a missing UNIQUE leave a difference. A name the schema
// does not have gives false, whatever its SQL.
bool isOwnIndex(const QString &name, const QString &sql) {
    const auto plain = [](QString text) {
        // The blank before COLLATE is removed with it, so "Verein COLLATE NOCASE)" becomes
        // "Verein)". Left in, it would remain as "Verein )" and spoil the comparison.
        return text.remove(QStringLiteral(" COLLATE NOCASE"), Qt::CaseInsensitive).simplified();
    };
    for (const Table &t : kTables)
        for (const Index &ix : t.indexes)
            if (indexName(t, ix).compare(name, Qt::CaseInsensitive) == 0)
                return plain(sql).compare(plain(indexStatement(t, ix, SqlDialect(Backend::SQLite))),
                                          Qt::CaseInsensitive) == 0;
    return false;
}

// Asks with the dialect's query when there is one, otherwise through the driver's record of the
// table. A query that fails gives false just like a missing column; a repair that then tries to
// add the column reports the error of its own statement.
bool tableHasColumn(const QString &table, const QString &column) {
    if (const QString sql = Database::dialect().columnExistsQuery(); !sql.isEmpty()) {
        QSqlQuery q(Database::connection());
        return Database::run(q, sql, {table, column}).ok() && q.next();
    }
    const QSqlRecord rec = Database::connection().record(table);
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Creates each absent table completely before the next: the table, its indexes, then its first
// row. A table already there is not compared with the schema; its missing columns and indexes are
// the work of repairsBeforeClubData.
Status Datenbanken() {
    return Database::transaction([] {
        const Result<QSet<QString>> present = tablesPresent();
        if (!present.ok())
            return present.status();
        for (const Table &t : kTables) {
            if (present->contains(QString::fromLatin1(t.name).toLower()))
                continue;
            if (Status s = Database::exec(createStatement(t, Database::dialect())); !s.ok())
                return s;
            for (const Index &ix : t.indexes)
                if (Status s = Database::exec(indexStatement(t, ix, Database::dialect())); !s.ok())
                    return s;
            // Reached only for a table made in this run. For one that already existed, the INSERT
            // would put a second settings row into Lizenz at every start.
            if (t.firstRow)
                if (Status s = Database::exec(QLatin1String(t.firstRow)); !s.ok())
                    return s;
        }
        return Status::success();
    });
}

// Reads what the database holds, then drops and creates only where it departs from the schema.
// Indexes under names the schema does not have are left alone. It opens no transaction;
// repairsBeforeClubData calls it inside its own.
Status repairIndexes() {
    // Every index in one statement, rather than one per index.
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (Status s = Database::run(q, Database::dialect().indexesQuery()); !s.ok())
        return s;
    QHash<QString, QVariant> stored;
    while (q.next())
        stored.insert(q.value(0).toString(), q.value(1));
    // Ends the read before the first DROP INDEX, because SQLite refuses to drop an index while a
    // SELECT on the same connection is still open.
    q.finish();
    for (const Table &t : kTables) {
        for (const Index &ix : t.indexes) {
            const QString wanted = indexStatement(t, ix, Database::dialect());
            // The hash compares names exactly, so the schema's spelling is first turned into the
            // one the backend stores. Otherwise an existing index would seem missing and the
            // CREATE would fail on its name.
            const auto found = stored.constFind(Database::dialect().storedIndexName(indexName(t, ix)));
            const bool present = found != stored.cend();
            // A server writes an index in its own words: there, only a missing one is made.
            if (present && (!Database::dialect().comparesIndexText() || found->toString() == wanted))
                continue;
            // An index that is present but reads differently, for example without the collation,
            // has to go first, since its name is still taken. A missing one goes straight to the
            // CREATE.
            if (present)
                if (Status s = Database::exec(QStringLiteral("DROP INDEX ") + indexName(t, ix)); !s.ok())
                    return s;
            // A unique index, as on Nummer in Kreise, cannot be made while stored rows hold
            // duplicates. The failure then ends the whole repair.
            if (Status s = Database::exec(wanted); !s.ok())
                return s;
        }
    }
    return Status::success();
}

// Columns are added before values are repaired, because the last update needs Skin to exist. Each
// ALTER TABLE is guarded by tableHasColumn, since adding a column twice is an error, and the
// updates select only rows in need, so a further start finds nothing to change. When Tabellenregel
// is added, a plan with a NULL Tordifferenz counts as 0 and gets 'torquotient'.
Status repairsBeforeClubData() {
    return Database::transaction([] {
        // Files of older versions lack indexes, or have them with a collation no look-up uses.
        if (Status s = repairIndexes(); !s.ok())
            return s;
        // A database from before the styles existed gets the column, with style 4.
        if (!tableHasColumn(QStringLiteral("Lizenz"), QStringLiteral("Skin"))) {
            // The new column holds NULL in every row, so the value has to be written separately.
            if (Status s = runAll({QStringLiteral("ALTER TABLE Lizenz ADD COLUMN Skin INTEGER"),
                                   QStringLiteral("UPDATE Lizenz SET Skin = 4")});
                !s.ok())
                return s;
        }
        // Change counters for records that several officials may edit at once (NULL counts as 0).
        for (const char *table : {"Spieler", "Adressen", "Lizenz"})
            if (!tableHasColumn(QLatin1String(table), QStringLiteral("Version")))
                if (Status s = Database::exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN Version INTEGER")
                                                  .arg(QLatin1String(table)));
                    !s.ok())
                    return s;
        // The tie-break rule of a plan ("tordifferenz", "torquotient", "direkter-vergleich"): older
        // plans keep the rule of their goal-difference flag, so their standings stay as they are.
        if (!tableHasColumn(QStringLiteral("PlanID"), QStringLiteral("Tabellenregel")))
            if (Status s =
                    runAll({QStringLiteral("ALTER TABLE PlanID ADD COLUMN Tabellenregel ") +
                                Database::dialect().columnType(QStringLiteral("VARCHAR(20)")),
                            QStringLiteral(
                                "UPDATE PlanID SET Tabellenregel = CASE WHEN COALESCE(Tordifferenz, 0) <> 0 "
                                "THEN 'tordifferenz' ELSE 'torquotient' END")});
                !s.ok())
                return s;
        // Dates before 1900 are emptied (stored dates are ISO text, so text order is date order) and
        // missing defaults set, in one statement for the register.
        QStringList sets, where;
        // Each column adds one assignment and one condition. '1899-12-30' sorts before
        // '1900-01-01' and becomes NULL; '1900-01-01' itself stays. A NULL date stays too, because
        // comparing it is not true and the ELSE returns it.
        for (const char *col :
             {"GebDat", "SpielBerPflicht", "SpielBerFreund", "SpBerEnde", "SpielBerSenioren", "AusstellDatum",
              "VorlageDatum", "VertragVon", "VertragBis"}) {
            // One match is enough for a row to have all listed columns assigned. The ELSE here and
            // the COALESCE below keep the values that were in order.
            sets << QStringLiteral("%1 = CASE WHEN %1 < '1900-01-01' THEN NULL ELSE %1 END")
                        .arg(QLatin1String(col));
            where << QStringLiteral("%1 < '1900-01-01'").arg(QLatin1String(col));
        }
        // The values are pieces of SQL, so the text default brings its own quotes. Only NULL is
        // replaced: COALESCE(0, 1) is 0, so a player stored as inactive stays inactive.
        for (const auto &[col, value] :
             {std::pair{"Status", "'Amateur'"}, {"Aktiv", "1"}, {"Geschlecht", "1"}}) {
            sets << QStringLiteral("%1 = COALESCE(%1, %2)").arg(QLatin1String(col), QLatin1String(value));
            where << QStringLiteral("%1 IS NULL").arg(QLatin1String(col));
        }
        // The conditions are joined with OR, so a row is written when at least one of the nine
        // dates or three defaults needs it. In Lizenz a new database starts with Skin 0, which is
        // not NULL and therefore stays; only NULL becomes 4.
        return runAll({QStringLiteral("UPDATE Spieler SET %1 WHERE %2")
                           .arg(sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" OR "))),
                       QStringLiteral("UPDATE Lizenz SET Skin = 4 WHERE Skin IS NULL")});
    });
}

// Needs the number from the loaded settings and so cannot join the earlier repairs. The separate
// NULL test in the first update is required because NULL <> ? is not true in SQL, and players
// without a number would be passed over.
Status repairsAfterClubData(const QString &clubNumber) {
    return Database::transaction([&] {
        // Only rows that differ: on a large register an unconditional update rewrites every page.
        if (Status s = Database::exec(
                QStringLiteral("UPDATE Spieler SET Verein = ? WHERE Verein IS NULL OR Verein <> ?"),
                {sqlText(clubNumber), sqlText(clubNumber)});
            !s.ok())
            return s;
        // The index on PlNummer is not unique, so the database would accept another '0' row at
        // every start. This look-up is what keeps it to one; the same holds for SRNummer below.
        const Result<bool> place = hasKeyRow(QStringLiteral("SELECT 1 FROM Platz WHERE PlNummer = '0'"));
        if (!place.ok())
            return place.status();
        if (!place.value())
            if (Status s = Database::exec(QStringLiteral(
                    "INSERT INTO Platz (PlNummer, PlBezeichnung, PlVerein) VALUES ('0', '', '0')"));
                !s.ok())
                return s;
        // A Schiri table made by Datenbanken already has this row from its first INSERT, so the
        // one below serves older tables that lack it. Platz has no first row in the schema and
        // gets its '0' above.
        const Result<bool> referee = hasKeyRow(QStringLiteral("SELECT 1 FROM Schiri WHERE SRNummer = '0'"));
        if (!referee.ok())
            return referee.status();
        if (!referee.value())
            if (Status s = Database::exec(
                    QStringLiteral("INSERT INTO Schiri (SRNummer, SRName, SRVorname) VALUES ('0', '', '')"));
                !s.ok())
                return s;
        return Status::success();
    });
}

// Narrower than repairsAfterClubData: it fills only NULL numbers and leaves a differing one as it
// is. For a login that may not write it reports success although nothing was changed, so success
// does not prove that every player has a number.
Status Datentest(const QString &clubNumber) {
    // A login that may only read leaves the repair to one that may write.
    if (!Database::mayWrite())
        return Status::success();
    return Database::exec(QStringLiteral("UPDATE Spieler SET Verein = ? WHERE Verein IS NULL"),
                          {sqlText(clubNumber)});
}

} // namespace kb::Schema
