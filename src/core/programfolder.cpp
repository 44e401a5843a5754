/*
 * Brings a program folder into use by running the start steps in sequence and returning the first
 * failure, so no later step works on a database that an earlier one left unprepared.
 */
#include "programfolder.h"

#include "database.h"
#include "folders.h"
#include "masterdata/ageclasses.h"
#include "masterdata/clubdata.h"
#include "schema.h"

namespace kb {

Status openDataModule(const Folders &f) {
    setFolders(f);
    return Database::open(f);
}

Status openProgramFolder(const Folders &f) {
    if (Status s = openDataModule(f); !s.ok())
        return s;
    f.createWorkFolders();
    for (const auto &step : {Schema::Datenbanken, Schema::repairsBeforeClubData})
        if (Status s = step(); !s.ok())
            return s;
    // The second repairs take the club number from these settings, so loading must come first.
    if (const Result<LizenzRow> row = loadClubSettings(); !row.ok())
        return row.status();
    if (Status s = Schema::repairsAfterClubData(clubSettings().club.number); !s.ok())
        return s;
    return RecomputeAgeClasses();
}

} // namespace kb
