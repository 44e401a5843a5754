/*
 * Parses the arguments of one kbtool command, has web::veroeffentlichen write the club's pages and
 * prints the name of each file written; club number and name come from the open session.
 */
#include "commands.h"

#include "masterdata/clubdata.h"
#include "session/session.h"
#include "web/homepage.h"

#include <QTextStream>

namespace kb::tool {
namespace {

const QString usage = QStringLiteral("Aufruf: kbtool veroeffentlichen ORDNER [--saison S]\n");

int veroeffentlichen(const QStringList &args, Io &io) {
    QString folder, season;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--saison") {
            if (i + 1 >= args.size()) {
                io.err << QStringLiteral(
                    "Zur Angabe --saison fehlt die Spielzeit, z. B. --saison 2017/2018.\n");
                return 1;
            }
            // ++i consumes the value, so the loop does not take it for the folder: with ORDNER
            // --saison 2017/2018, i goes from 1 to 2 here. A blank value becomes empty, which
            // selects the newest season.
            season = args[++i].trimmed();
        } else if (a.startsWith(u"--") || !folder.isEmpty()) {
            io.err << QStringLiteral("Unbekannte Angabe \"") << a << QStringLiteral("\".\n") << usage;
            return 1;
        } else {
            folder = a;
        }
    }
    // Reached with --saison 2017/2018 alone: two arguments pass main's count check, yet neither is
    // a folder.
    if (folder.isEmpty()) {
        io.err << QStringLiteral("Der Zielordner fehlt.\n") << usage;
        return 1;
    }
    const ClubData &club = io.session.club().club;
    const Result<web::PublishReport> report = web::veroeffentlichen(folder, {club.number, club.name}, season);
    if (!report) {
        reportFailure(io, report);
        return 1;
    }
    for (const QString &name : report->written)
        io.out << name << '\n';
    return 0;
}

} // namespace

// With writes false, main takes no lock and opens the data for reading.
QList<Command> webCommands() {
    return {
        {QStringLiteral("veroeffentlichen"), QStringLiteral("ORDNER [--saison S]"),
         QStringLiteral("Seiten für die Homepage des Vereins schreiben (HTML, style.css, JSON, Kalender) für "
                        "jede Staffel der Spielzeit (ohne Angabe: der neuesten) mit einer Mannschaft des "
                        "Vereins; nur geänderte Dateien werden neu geschrieben und je Zeile ausgegeben"),
         false, 1, 3, veroeffentlichen},
    };
}

} // namespace kb::tool
