#include "session.h"

#include "core/database.h"
#include "core/schema.h"
#include "core/serveraddress.h"
#include "lists/listfiles.h"
#include "masterdata/ageclasses.h"

#include <QFileInfo>
#include <optional>

namespace kb {

Session::Session(Folders folders) : m_folders(std::move(folders)) {}

Session::~Session() {
    Database::close();
}

Result<LizenzRow> Session::loadClubSettings() {
    if (Status s = Schema::Datentest(m_club.club.number); !s.ok())
        return s;
    Result<LizenzRow> row = ClubRepository::load();
    if (row.ok())
        m_club.loadFrom(row.value(), m_folders.backupDir);
    return row;
}

Status openDataModule(const Session &session) {
    return Database::open(session.folders());
}

namespace {

// True when the open database has every table of this version and the columns added to older files.
bool hasCurrentTables() {
    const QStringList present = Database::connection().tables();
    for (const QString &table : Schema::tableNames())
        if (!present.contains(table, Qt::CaseInsensitive))
            return false;
    return Schema::tableHasColumn(QStringLiteral("Lizenz"), QStringLiteral("Skin"));
}

// The open database's club data, loaded without writing anything; none when tables are missing.
Result<std::optional<LizenzRow>> loadWithoutWriting(Session &session) {
    if (!hasCurrentTables())
        return std::optional<LizenzRow>();
    session.club().clear();
    const Result<LizenzRow> row = ClubRepository::load();
    if (!row.ok())
        return row.status();
    session.club().loadFrom(row.value(), session.folders().backupDir);
    return std::optional<LizenzRow>(row.value());
}

} // namespace

Result<OpenFolderReport> openProgramFolderForReading(Session &session) {
    // A server's database is there to be read like an existing file; its tables are checked below.
    if (!serverUri(session.folders()).isEmpty() || QFileInfo::exists(session.folders().mainDatabase())) {
        if (Status s = Database::open(session.folders(), Database::Access::Read); !s.ok())
            return s;
        const Result<std::optional<LizenzRow>> loaded = loadWithoutWriting(session);
        if (!loaded.ok())
            return loaded.status();
        if (loaded.value())
            return OpenFolderReport{};
        Database::close();
    }
    return openProgramFolder(session);
}

Result<OpenFolderReport> openProgramFolder(Session &session, const OpenFolderHooks &hooks) {
    const Folders &f = session.folders();
    if (Status s = openDataModule(session); !s.ok())
        return s;
    f.createWorkFolders();
    // A server role granted only reading can look at everything; tables and repairs wait for a
    // login that may write.
    if (!Database::mayWrite()) {
        const Result<std::optional<LizenzRow>> loaded = loadWithoutWriting(session);
        if (!loaded.ok())
            return loaded.status();
        if (!loaded.value())
            return Status::failure(QStringLiteral("Die Datenbank auf dem Server enthält noch nicht alle "
                                                  "Tabellen von KADERBLATT, und diese Anmeldung darf sie "
                                                  "nicht anlegen. Bitte starten Sie KADERBLATT einmal mit "
                                                  "einer Anmeldung, die schreiben darf."));
        if (hooks.clubDataLoaded)
            hooks.clubDataLoaded(*loaded.value());
        return OpenFolderReport{};
    }
    if (hooks.afterWorkFolders)
        hooks.afterWorkFolders();

    // Tables first, then the repairs that do not need the club number.
    for (const auto &step : {Schema::Datenbanken, Schema::repairsBeforeClubData})
        if (Status s = step(); !s.ok())
            return s;

    session.club().clear();
    const Result<LizenzRow> row = session.loadClubSettings();
    if (!row.ok())
        return row.status();
    if (hooks.clubDataLoaded)
        hooks.clubDataLoaded(row.value());

    // Repairs that need the club number, then every player's age class for this year.
    if (Status s = Schema::repairsAfterClubData(session.club().club.number); !s.ok())
        return s;
    if (Status s = RecomputeAgeClasses(); !s.ok())
        return s;

    // Plain list files of older versions are scrambled in place; a failure does not stop the start.
    OpenFolderReport report;
    for (const QString &dir : {f.exportDir, f.archiveDir})
        if (Status s = convertOldListFiles(dir); !s.ok())
            report.listConversionErrors << s.error();
    return report;
}

} // namespace kb
