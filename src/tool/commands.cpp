#include "commands.h"
#include "session/session.h"

#include "core/calendar.h"
#include "core/log.h"

#include <QTextStream>

namespace kb::tool {

void reportFailure(Io &io, const Status &failure, const QString &tail) {
    io.err << failure.error() << tail << '\n';
    if (!failure.cause().isEmpty())
        qCInfo(lcTool).noquote() << QStringLiteral("Ursache: ") + failure.cause();
}

QList<Command> allCommands() {
    QList<Command> all;
    all << coreCommands() << listCommands() << leagueCommands() << clubGamesCommands() << printoutCommands()
        << backupCommands() << updateCommands();
    return all;
}

QList<Command> coreCommands() {
    return {
        {QStringLiteral("feiertage"), QStringLiteral("JAHR"),
         QStringLiteral("Feiertage und besondere Tage eines Jahres (1900 bis 2099), je Zeile Datum<TAB>Name"),
         false, 1, 1,
         [](const QStringList &args, Io &io) {
             bool ok = false;
             const int year = args[0].toInt(&ok);
             if (!ok || year < 1900 || year > 2099) {
                 io.err << QStringLiteral("Das Jahr \"%1\" ist ungültig: erlaubt sind 1900 bis 2099.\n")
                               .arg(args[0]);
                 return 1;
             }
             for (const Holiday &h : holidaysOfYear(year, io.session.holidayRegion()))
                 io.out << h.date.toString(QStringLiteral("dd.MM.yyyy")) << '\t' << h.name << '\n';
             return 0;
         }},
    };
}

} // namespace kb::tool
