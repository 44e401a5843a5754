/*
 * Decides which folder the program works in and where its data and shipped files lie.
 * Folders::locate() picks the base folder, and Folders::under() derives the others from it as
 * plain text without creating them. The database paths go through resolveFile() on each call, so
 * they follow the spelling found on disk. Shipped files are looked up separately, because an
 * installed copy keeps them apart from the working folders.
 */
#include "folders.h"

#include "fileutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kb {
namespace {

// Relative paths are resolved against the current directory. cleanPath() drops a trailing slash
// except at the root, so "/opt/kb/" and "/opt/kb" both give "/opt/kb/" while "/" stays single.
QString withSlash(QString path) {
    path = QDir::cleanPath(QDir(path).absolutePath());
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

bool isWritableFolder(const QString &dir) {
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

} // namespace

Folders Folders::under(const QString &programDir) {
    Folders f;
    f.programDir = withSlash(programDir);
    f.dataDir = f.programDir + QStringLiteral("Daten4/");
    f.tempDbDir = f.dataDir + QStringLiteral("Temp/");
    f.exportDir = f.programDir + QStringLiteral("Import-Export/");
    f.archiveDir = f.exportDir + QStringLiteral("Archiv/");
    f.reportDir = f.programDir + QStringLiteral("Berichte/");
    f.tempDir = f.programDir + QStringLiteral("Temp/");
    f.backupDir = f.programDir + QStringLiteral("Sicherung/");
    return f;
}

Folders Folders::locate() {
    const QString home = qEnvironmentVariable("KADERBLATT_HOME");
    // An empty variable counts as unset; a set one wins even over an installed layout.
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return under(home);
    }
    const QString appDir = QCoreApplication::applicationDirPath();
    // Root may write into /usr/bin, yet the data of an installed copy never belongs there.
    if (isWritableFolder(appDir) && !isInstalledLayout(appDir))
        return under(appDir);
    const QString userDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(userDir);
    return under(userDir);
}

QString Folders::mainDatabase() const {
    return resolveFile(dataDir, QStringLiteral("Kaderblatt.mad"));
}

QString Folders::tempDatabase() const {
    return resolveFile(tempDbDir, QStringLiteral("T.mad"));
}

void Folders::createDataFolders() const {
    QDir d;
    d.mkpath(dataDir);
    d.mkpath(tempDbDir);
}

void Folders::createWorkFolders() const {
    QDir d;
    for (const QString &dir : {exportDir, tempDir, archiveDir, backupDir, dataDir})
        d.mkpath(dir); // a folder that cannot be made shows up when a file in it is written
}

QString installDir() {
    return withSlash(QCoreApplication::applicationDirPath());
}

namespace {

// The macro must expand to a string literal, as it is joined to the slash at compile time;
// withSlash() then resolves any ".." in the result.
QString installedDataDir(const QString &programFilesDir) {
    return withSlash(programFilesDir + QStringLiteral("/" KB_DATA_FROM_BIN));
}

} // namespace

// The report folder in the shipped data is what marks an installation, so locate() depends on it
// being there.
bool isInstalledLayout(const QString &programFilesDir) {
    return QFileInfo(installedDataDir(programFilesDir) + QStringLiteral("Berichte")).isDir();
}

bool isInstalledCopy() {
    return isInstalledLayout(installDir());
}

QString packageManagedUpdateText() {
    return QStringLiteral("Diese Installation von KADERBLATT wird über die Paketverwaltung des Systems "
                          "aktualisiert, zum Beispiel mit \"sudo apt upgrade\" oder der Anwendung zur "
                          "Softwareaktualisierung.\n\nDas Internet-Update ändert hier nichts.");
}

QString shippedDataDir() {
    return isInstalledCopy() ? installedDataDir(installDir()) : installDir();
}

QString mainProgramFile() {
    // Another program of the same folder may be the one running; its own file is used only when
    // kaderblatt8 is not beside it.
    const QString installed = resolveFile(installDir(), QStringLiteral("kaderblatt8"));
    return QFileInfo::exists(installed) ? installed : QCoreApplication::applicationFilePath();
}

QString shippedFile(const Folders &folders, const QString &relativePath) {
    const QFileInfo rel(relativePath);
    // For "Berichte/a.txt" the part is "Berichte/"; for a bare "a.txt" QFileInfo gives "." and the
    // part stays empty.
    const QString sub = rel.path() == u"." ? QString() : rel.path() + u'/';
    const QString inProgram = resolveFile(folders.programDir + sub, rel.fileName());
    if (QFileInfo::exists(inProgram))
        return inProgram;
    const QString inInstall = resolveFile(shippedDataDir() + sub, rel.fileName());
    // When neither place has the file, the program folder's path is returned, so a result does not
    // prove that the file exists.
    return QFileInfo::exists(inInstall) ? inInstall : inProgram;
}

} // namespace kb
