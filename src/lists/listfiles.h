#pragma once
// Registration list files on disk: listing, the start-up conversion of old plain files, and
// moving and deleting files between the export and the archive folder.
#include "core/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kb {

struct MeldungKopf;

// The kind part of a new list's file name: "beliebig", "Jahrgang " with the years, the league
// group, or the age class name of the kind-4 list ("A-Junioren").
QString artTeil(const MeldungKopf &kopf);
// The name of a new list: club number, "-", kind part, "-", first free counter from 0, ".SKBc",
// every "/" replaced by "-". A name counts as taken when the folder holds it in any letter case.
QString meldungDateiname(const QString &exportDir, const QString &vereinsnummer, const QString &artTeil);

// Names of the list files of a folder: extension ".SKBc" in any letter case, no folders; by name.
QStringList listFileNames(const QString &folder);

// Scrambles the old plain "*.SKB" list files of a folder (extension in exactly this case) into
// "*.SKBc" files and removes the plain ones (start sequence). A plain file is removed only once its
// scrambled copy is complete; where the ".SKBc" name is taken, the copy gets the next free number
// so no list is overwritten. Fails with the German texts of the files it could not convert.
Status convertOldListFiles(const QString &folder, const QString &key);
Status convertOldListFiles(const QString &folder);

// The first free name for `name` in `folder` ("4711-beliebig-0.SKBc" -> "4711-beliebig-0.1.SKBc",
// then ".2." ...), the name without its last four characters, the number, and the extension from
// the last point. Names are compared without regard to letter case.
QString freeNumberedName(const QString &folder, const QString &name);
// True when the folder holds a file of that name in any letter case.
bool fileExistsNoCase(const QString &folder, const QString &name);

// One row of the exchange file list.
struct ExportDatei {
    QString datei;        // file name
    QDateTime datum;      // last-write time
    QString beschreibung; // club name, ", ", remark
};
// The list files of a folder with their date and the description from their header. No club-number
// check: every club's lists are shown. A file that cannot be read is listed with a note.
QList<ExportDatei> listExportDateien(const QString &folder, const QString &key);

// Moves `name` from `fromDir` to `toDir`, keeping its bytes and time; where the name is taken in
// `toDir` the file gets the next free number. Returns the name in `toDir`. The source is removed
// only after the file has arrived.
Result<QString> moveListFile(const QString &fromDir, const QString &toDir, const QString &name);
// The same under a given free name in `toDir`.
Result<QString> moveListFileAs(const QString &fromDir, const QString &toDir, const QString &name,
                               const QString &targetName);
Status deleteListFile(const QString &folder, const QString &name);

} // namespace kb
