#include "programfolder.h"

#include "database.h"
#include "folders.h"
#include "schema.h"
#include "masterdata/ageclasses.h"
#include "masterdata/clubdata.h"

namespace kb {

Status openDataModule(const Folders &f) {
    setFolders(f);
    return Database::open(f);
}

Status loadClubSettings() {
    if (Status s = Schema::Datentest(clubSettings().club.number); !s.ok())
        return s;
    const Result<LizenzRow> row = ClubRepository::load();
    if (!row.ok())
        return row.status();
    clubSettings().loadFrom(row.value(), folders().backupDir);
    return Status::success();
}

Status openProgramFolder(const Folders &f) {
    if (Status s = openDataModule(f); !s.ok())
        return s;
    f.createWorkFolders();
    for (const auto &step : {Schema::Datenbanken, Schema::repairsBeforeClubData, loadClubSettings})
        if (Status s = step(); !s.ok())
            return s;
    if (Status s = Schema::repairsAfterClubData(clubSettings().club.number); !s.ok())
        return s;
    return RecomputeAgeClasses();
}

} // namespace kb
