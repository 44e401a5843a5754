#pragma once
// One opened program folder: its folders and the state that the windows and commands share while
// it is open (club data, the loaded league plan, report settings, the holiday region).
#include "core/folders.h"
#include "core/result.h"
#include "league/leaguestate.h"
#include "masterdata/clubdata.h"
#include "report/reportoutput.h"

#include <QStringList>
#include <functional>

namespace kb {

class Session {
public:
    explicit Session(Folders folders);
    // Closes the database connection of the folder.
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    const Folders &folders() const { return m_folders; }
    ClubSettings &club() { return m_club; }
    const ClubSettings &club() const { return m_club; }
    league::LeagueState &league() { return m_league; }
    const league::LeagueState &league() const { return m_league; }
    ReportSettings &reports() { return m_reports; }
    const ReportSettings &reports() const { return m_reports; }
    // Region code of the regional holidays; the program uses 9 throughout.
    int holidayRegion() const { return m_holidayRegion; }
    // Where printouts find their templates and put their exports.
    ReportContext reportContext() const { return {m_folders.reportDir, m_folders.exportDir, m_reports}; }

    // Showing the club data: gives players without a club number the club's, then loads the
    // Lizenz row into the club settings and returns it.
    Result<LizenzRow> loadClubSettings();

private:
    Folders m_folders;
    ClubSettings m_club;
    league::LeagueState m_league;
    ReportSettings m_reports;
    int m_holidayRegion = 9;
};

// Window-only steps that the main program adds to opening a folder.
struct OpenFolderHooks {
    // After the work folders exist and before the tables are touched: the start-up copy of the
    // database and the removal of update leftovers.
    std::function<void()> afterWorkFolders;
    // After the club data are loaded: the club page shows them.
    std::function<void(const LizenzRow &)> clubDataLoaded;
};

// What opening a folder did not manage but did not stop it either.
struct OpenFolderReport {
    QStringList listConversionErrors; // old plain list files that could not be converted
};

// Opens the data module only: DataDir and TempDbDir, the main and the temporary database.
Status openDataModule(const Session &session);

// Opens a folder for a command that only reads: nothing in the folder is written, so it runs beside
// a writing command and on a folder that may not be written. A database that is missing or lacks
// tables or columns of this version is first brought into use as by openProgramFolder.
Result<OpenFolderReport> openProgramFolderForReading(Session &session);

// Brings a program folder into use, for the main program, kbtool, tests and benchmarks alike:
// data module, work folders, tables and repairs, club data, age classes, old list files.
Result<OpenFolderReport> openProgramFolder(Session &session, const OpenFolderHooks &hooks = {});

} // namespace kb
