#pragma once
// The commands of the command-line companion.
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QTextStream;

namespace kb {
class Session;
}

namespace kb::tool {

// What a command works with: its output streams and the opened program folder.
struct Io {
    QTextStream &out;
    QTextStream &err;
    Session &session;
};

struct Command {
    QString name;
    QString usage;       // arguments, e.g. "JAHR"
    QString description; // German, one line
    bool writes;         // refused while the main program holds the program folder
    int minArgs;
    int maxArgs;
    // Returns the exit code; 1 with a German message on err for a failure.
    std::function<int(const QStringList &args, Io &io)> run;
};

// A failure for the user: its German text (and `tail`) on err, its technical cause to the log.
void reportFailure(Io &io, const Status &failure, const QString &tail = {});
template <class T> void reportFailure(Io &io, const Result<T> &failed, const QString &tail = {}) {
    reportFailure(io, failed.status(), tail);
}

// A CSV field: quoted when it holds the separator, a quote or a line break.
QString csv(const QString &text);

QList<Command> allCommands();

// Each module contributes its commands.
QList<Command> coreCommands();
QList<Command> listCommands();
QList<Command> leagueCommands();
QList<Command> clubGamesCommands();
QList<Command> webCommands();
QList<Command> printoutCommands();
QList<Command> backupCommands();
QList<Command> updateCommands();

} // namespace kb::tool
