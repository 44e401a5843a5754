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
    // KADERBLATT_HOME, else the program file's folder when writable and not an installed copy,
    // else the per-user data folder.
    static Folders locate();

    // Resolved without regard to letter case, as copies from other systems may spell them.
    QString mainDatabase() const;
    QString tempDatabase() const;

    // DataDir and TempDbDir, as the data module needs them.
    void createDataFolders() const;
    // ExportDir, TempDir, ArchiveDir, BackupDir and DataDir, in this order; ReportDir never.
    void createWorkFolders() const;
};

// Folder of the program files.
QString installDir();
// Folder of the shipped data (report templates, help pages, manual): share/kaderblatt beside the
// programs' bin/ folder in an installed copy, else the programs' own folder (portable copy).
QString shippedDataDir();
// An installed copy (programs in bin/ with share/kaderblatt/ beside it) is updated by the system's
// package management, never by the updater, and keeps its data in the per-user data folder.
bool isInstalledCopy();
bool isInstalledLayout(const QString &programFilesDir);
// What the update button and the updater say in an installed copy.
QString packageManagedUpdateText();
// The main program's file, whose version and date the window title shows.
QString mainProgramFile();
// A file shipped with the program: from the program folder when present there, else from the
// shipped data folder; `relativePath` below either, letter case of the file name ignored.
QString shippedFile(const Folders &folders, const QString &relativePath);

} // namespace kb
