/*
 * Starts the separate updater program after asking the user. The result tells the caller whether
 * to close the main window: false means work goes on, true means it has to end. The short overload
 * turns away installed copies and finds the updater file; the long one does the handover.
 */
#include "updatehandoff.h"

#include "core/database.h"
#include "core/fileutil.h"
#include "core/folders.h"
#include "widgets/dialogs.h"

#include <QFileInfo>
#include <QProcess>

namespace kb::ui {
namespace {

const QString title = QStringLiteral("Internet-Updates installieren");

} // namespace

bool handOverToUpdater(QWidget *parent, const Folders &folders) {
    if (isInstalledCopy()) {
        information(parent, title, packageManagedUpdateText());
        return false;
    }
    return handOverToUpdater(parent, folders, resolveFile(installDir(), QStringLiteral("kbupdate")));
}

bool handOverToUpdater(QWidget *parent, const Folders &folders, const QString &updaterFile) {
    const QFileInfo updater(updaterFile);
    // Checked before the question and before the database is closed, so a missing updater changes
    // nothing.
    if (!updater.isFile()) {
        error(parent, title,
              QStringLiteral(
                  "Das Programm \"%1\" wurde nicht gefunden.\nEin Internet-Update ist nicht möglich.\n\n"
                  "Installieren Sie KADERBLATT bitte neu.\n"
                  "Durch eine Neuinstallation gehen keine Daten verloren.\n")
                  .arg(updater.fileName()));
        return false;
    }
    if (!question(
            parent, title,
            QStringLiteral("Zur Installation der neuen Dateiversionen wird KADERBLATT jetzt beendet.\n\n"
                           "Stellen Sie sicher, dass eine Verbindung zum Internet besteht, bevor Sie die "
                           "Überprüfung auf Updates starten.")))
        return false;

    // The updater may replace our files: nothing of ours stays open while it runs.
    Database::close();
    // A detached process outlives this program; its working directory is the updater's own folder.
    if (QProcess::startDetached(updater.absoluteFilePath(), {}, updater.absolutePath()))
        return true;
    // If the database cannot be reopened either, the result is true and the caller closes as well.
    error(parent, title,
          QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden.").arg(updater.fileName()));
    // Go on working as before when the data can be opened again.
    return !Database::open(folders).ok();
}

} // namespace kb::ui
