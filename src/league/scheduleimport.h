#pragma once
// Storing a converted schedule file as a plan, and the files of the import and archive folders.
#include "core/result.h"

#include <QString>
#include <QStringList>

namespace kb::league {

struct ScheduleRows;

// The first stored plan of this season and code, or 0.
Result<int> findExistingPlan(const QString &spielzeit, const QString &kennung);

// Stores the plan in one transaction, after removing the plan `replaceIdNr` (0: none) in the same
// transaction; reference rows are added only where missing. Returns the new plan's IDNr. On any
// failure nothing is stored and a replaced plan stays as it was.
Result<int> importSchedule(const ScheduleRows &rows, int replaceIdNr = 0);

// The names of the schedule files (*.MSP, any letter case) in a folder, sorted by name.
QStringList scheduleFiles(const QString &dir);

// "SPIELPLAN" + the lowest n >= 1 not yet used in the folder + ".MSP".
QString nextArchiveName(const QString &archiveDir);

// Copies the file into the archive folder under its archive name and removes the original;
// returns the archive name.
Result<QString> moveToArchive(const QString &path, const QString &archiveDir);

// Deletes a schedule file of a folder; a file that is already gone is no failure. Only a plain
// file name is taken, never a path that could leave the folder.
Status deleteScheduleFile(const QString &dir, const QString &fileName);

namespace ImportTexts {
QString replaceQuestion(const QString &kennung, const QString &spielzeit);
inline const QString replaceCaption = QStringLiteral("Spielplan bereits vorhanden");
QString importedAndMoved(const QString &archiveName, const QString &archiveDir);
inline const QString importedFromArchive = QStringLiteral("Der Spielplan wurde importiert.\n");
// Appended to the message of a successful import.
inline const QString loadNow = QStringLiteral("\n\nSoll der Spielplan jetzt geladen werden ?");
inline const QString deleteFileCaption = QStringLiteral("Importdatei löschen");
inline const QString deleteFileQuestion = QStringLiteral("Soll die markierte Importdatei gelöscht werden ?");
} // namespace ImportTexts

} // namespace kb::league
