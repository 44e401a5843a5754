/*
 * Backs up the program's data, restores it and copies it to a server database from the command
 * line, leaving the work itself to Datensicherung. Each command checks its arguments, calls
 * Datensicherung with the session's folders and turns a failure into a German message and exit
 * code 1. Results go to io.out, refusals and errors to io.err. backupCommands() ties the functions
 * to their command names and argument limits.
 */
#include "commands.h"
#include "session/session.h"

#include "backup/datensicherung.h"
#include "core/clock.h"
#include "core/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace kb::tool {
namespace {

// Also spelled out in the usage and description texts of backupCommands(), so a new spelling has
// to be entered there too.
const QString kSameDrive = QStringLiteral("--gleiches-laufwerk");

int sichern(const QStringList &args, Io &io) {
    QString folder;
    bool sameDriveAllowed = false;
    // The switch may stand before or after the folder. The first other argument becomes the
    // folder, a further one is refused.
    for (const QString &a : args) {
        if (a == kSameDrive)
            sameDriveAllowed = true;
        else if (folder.isEmpty())
            folder = a;
        else {
            io.err << QStringLiteral("Unerwartetes Argument \"%1\".\n").arg(a);
            return 1;
        }
    }
    if (folder.isEmpty()) {
        io.err << QStringLiteral("Bitte den Zielordner der Datensicherung angeben.\n");
        return 1;
    }
    // Made absolute because the folder is stored below: a relative path would mean another place
    // once the working directory differs.
    folder = QFileInfo(folder).absoluteFilePath();
    if (!QFileInfo(folder).isDir()) {
        io.err
            << QStringLiteral("Der Ordner %1 ist nicht vorhanden.\n").arg(QDir::toNativeSeparators(folder));
        return 1;
    }
    const Folders &f = io.session.folders();
    // The switch lifts only this refusal; the folder must still exist.
    if (Datensicherung::onDataFileSystem(folder, f) && !sameDriveAllowed) {
        io.err << QStringLiteral(
                      "Eine Datensicherung sollte nicht auf das Datenlaufwerk ausgeführt werden.\n"
                      "Bei einem Defekt der Festplatte geht in diesem Fall auch die Datensicherung "
                      "verloren!\nDer Ordner %1 liegt auf dem Laufwerk der Daten; mit %2 wird "
                      "trotzdem dorthin gesichert.\n")
                      .arg(QDir::toNativeSeparators(folder), kSameDrive);
        return 1;
    }
    // The archive takes the file as it is on disk: nothing may be writing to it meanwhile.
    const Result<QString> archive = Datensicherung::backup(f, folder, Clock::today());
    if (!archive.ok()) {
        reportFailure(io, archive);
        return 1;
    }
    // Stored only after the archive is written, so a failed backup leaves the remembered folder as
    // it was.
    if (Status s = Datensicherung::storeBackupFolder(f, folder); !s.ok()) {
        reportFailure(io, s);
        return 1;
    }
    io.out << QDir::toNativeSeparators(archive.value()) << '\n';
    return 0;
}

int wiederherstellen(const QStringList &args, Io &io) {
    // args[0] is read without a check; the minimum of 1 argument in backupCommands() has to stay.
    const QString archive = QFileInfo(args[0]).absoluteFilePath();
    if (Status s = Datensicherung::restore(io.session.folders(), archive); !s.ok()) {
        // This promise rests on restore() leaving the present data alone whenever it fails; keep
        // the two in step.
        reportFailure(io, s, QStringLiteral("\nDie bisherigen Daten sind unverändert geblieben."));
        return 1;
    }
    // Both texts take the archive as %1 and the safety copy as %2, so one arg() call fills
    // whichever is chosen.
    io.out
        << (Datensicherung::dataOnServer(io.session.folders())
                ? QStringLiteral("Die Daten auf dem Server wurden aus %1 wiederhergestellt; die bisherigen "
                                 "liegen als %2 im Datenordner.\n")
                : QStringLiteral("Die Daten wurden aus %1 wiederhergestellt; die bisherige Datenbank liegt "
                                 "als %2 im Datenordner.\n"))
               .arg(QDir::toNativeSeparators(archive), Datensicherung::safetyCopyName);
    return 0;
}

const QString kReplace = QStringLiteral("--ersetzen");

// Only exactly 1 takes the singular: 0 gives "0 Zeilen", 12 gives "12 Zeilen".
QString rowsText(qint64 rows) {
    return rows == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(rows);
}

int serverUebernehmen(const QStringList &args, Io &io) {
    bool replace = false;
    for (const QString &a : args) {
        if (a != kReplace) {
            io.err << QStringLiteral("Unerwartetes Argument \"%1\".\n").arg(a);
            return 1;
        }
        replace = true;
    }
    // Three outcomes are told apart: a failure, a refusal (the result is ok but `refused` is set)
    // and a finished copy with its row counts per table.
    const Result<Datensicherung::ServerCopy> r =
        Datensicherung::moveLocalDataToServer(io.session.folders(), replace);
    if (!r.ok()) {
        reportFailure(io, r, QStringLiteral("\nAuf dem Server wurde nichts verändert."));
        return 1;
    }
    if (r->refused) {
        // Empty tables are left out of the message: counts of 0, 1 and 12 list only the last two,
        // as "1 Zeile" and "12 Zeilen" after their table names.
        QStringList held;
        for (const Datensicherung::TableRows &t : r->present)
            if (t.rows > 0)
                held << QStringLiteral("%1: %2").arg(t.table, rowsText(t.rows));
        io.err << QStringLiteral("Die Serverdatenbank %1 enthält schon Daten (%2). Sie wurde nicht "
                                 "verändert; mit %3 werden ihre Daten durch die lokalen ersetzt.\n")
                      .arg(Datensicherung::dataLocation(io.session.folders()),
                           held.join(QStringLiteral(", ")), kReplace);
        return 1;
    }
    for (const Datensicherung::TableRows &t : r->copied)
        io.out << t.table << ": " << rowsText(t.rows) << '\n';
    io.out << QStringLiteral("Zusammen: ") << rowsText(Datensicherung::totalRows(r->copied)) << '\n';
    return 0;
}

} // namespace

// `writes` is true even for "sichern": it copies the database file from disk and stores the
// folder, so the main program must not be at work meanwhile.
QList<Command> backupCommands() {
    return {
        {QStringLiteral("sichern"), QStringLiteral("ORDNER [--gleiches-laufwerk]"),
         QStringLiteral(
             "Datensicherung \"jjjj-mm-tt-KADERBLATT.max\" in den Ordner schreiben und ihn merken; "
             "ein Ordner auf dem Laufwerk der Daten nur mit --gleiches-laufwerk"),
         true, 1, 2, sichern},
        {QStringLiteral("wiederherstellen"), QStringLiteral("ARCHIV"),
         QStringLiteral(
             "Datenbank aus einer Sicherungsdatei (*.max) wiederherstellen; die bisherige bleibt als "
             "KADERBLATT.bak"),
         true, 1, 1, wiederherstellen},
        {QStringLiteral("server-uebernehmen"), QStringLiteral("[--ersetzen]"),
         QStringLiteral("die Datenbank des Programmordners in einem Schritt in die Serverdatenbank aus "
                        "KADERBLATT_DATENBANK (oder der auf der Seite Verein gespeicherten Adresse) kopieren "
                        "und je Tabelle die Zeilen ausgeben; eine "
                        "Serverdatenbank mit Daten nur mit --ersetzen (ihre Daten werden ersetzt)"),
         true, 0, 1, serverUebernehmen},
    };
}

} // namespace kb::tool
