#pragma once
// The program folder and the folders below it. Every path is absolute and ends with "/".
#include <QString>

namespace kb {

struct Folders {
    QString programDir;
    QString dataDir;    // Daten4/
    QString tempDbDir;  // Daten4/Temp/
    QString exportDir;  // Import-Export/
    QString archiveDir; // Import-Export/Archiv/
    QString reportDir;  // Berichte/
    QString tempDir;    // Temp/
    QString backupDir;  // Sicherung/

    // The folders below a given program folder.
    static Folders under(const QString &programDir);
    // KADERBLATT_HOME, else the program file's folder when writable, else the per-user data folder.
    static Folders locate();

    // Resolved without regard to letter case, as copies from other systems may spell them.
    QString mainDatabase() const;
    QString tempDatabase() const;

    // DataDir and TempDbDir, as the data module needs them.
    void createDataFolders() const;
    // ExportDir, TempDir, ArchiveDir, BackupDir and DataDir, in this order; ReportDir never.
    void createWorkFolders() const;
};

// Folder of the installed program files (help pages, manual, report templates as shipped).
QString installDir();
// The main program's file, whose version and date the window title shows.
QString mainProgramFile();
// A file shipped with the program: from the program folder when present there, else from the
// install folder; `relativePath` below either, letter case of the file name ignored.
QString shippedFile(const Folders &folders, const QString &relativePath);

} // namespace kb
