// kbtool: the command-line companion for scripts and scheduled jobs, on the same program folder.
#include "backup/datensicherung.h"
#include "commands.h"
#include "core/calendar.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/serveraddress.h"
#include "core/startup.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

// The error output: written through to stderr at once, and kept for the log.
class ErrorOutput : public QIODevice {
public:
    ErrorOutput() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    QString text() const { return QString::fromUtf8(m_kept); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override {
        std::fwrite(data, 1, size_t(size), stderr);
        std::fflush(stderr);
        // A runaway output does not fill memory; the log keeps the start.
        if (m_kept.size() < 64 * 1024)
            m_kept.append(data, size);
        return size;
    }

private:
    QByteArray m_kept;
};

// What the user was told of a failed command goes to the log too.
int logged(int code, const QStringList &args, QTextStream &err, const ErrorOutput &output) {
    err.flush();
    if (code != 0)
        qCWarning(lcTool).noquote() << QStringLiteral("kbtool %1: Rückgabewert %2\n%3")
                                           .arg(args.join(u' '), QString::number(code),
                                                output.text().trimmed());
    return code;
}

void printHelp(QTextStream &out, const QList<kb::tool::Command> &commands) {
    out << "kbtool " << kb::programVersion() << " - Kaderblatt auf der Kommandozeile\n\n"
        << "Aufruf: kbtool BEFEHL [ARGUMENTE]\n\n"
        << "Der Programmordner ist der Ordner aus KADERBLATT_HOME, sonst der Ordner des Programms, wenn\n"
        << "man dort schreiben darf, sonst der persönliche Datenordner.\n"
        << "Befehle, die Daten schreiben, laufen nicht, solange Kaderblatt den Ordner geöffnet hat; einen\n"
        << "anderen schreibenden kbtool-Befehl warten sie bis zu 30 Sekunden ab. Lesende Befehle schreiben\n"
        << "nichts in den Programmordner, außer bei einem Fehler einen Eintrag in Kaderblatt.log.\n"
        << "Rückgabewert 0 bei Erfolg, 1 bei einem Fehler (Meldung auf der Fehlerausgabe).\n\n"
        << "Befehle:\n";
    for (const kb::tool::Command &c : commands)
        out << "  " << c.name << (c.usage.isEmpty() ? QString() : u' ' + c.usage) << "\n      "
            << c.description << '\n';
    out << "  --help\n      diese Übersicht\n";
}

} // namespace

int main(int argc, char *argv[]) {
    // Printing lays out text with fonts, which needs a GUI application; it never needs a screen.
    const bool prints = argc > 1 && qstrcmp(argv[1], "drucken") == 0;
    if (prints && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A GUI application looks into the session's runtime folder when it starts and warns on stderr
    // when there is none, as under cron. The printing run gets a private one for its lifetime, so
    // stderr carries only kbtool's own messages.
    std::unique_ptr<QTemporaryDir> runtimeDir;
    if (prints && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeDir =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kbtool-runtime-XXXXXX"));
        if (runtimeDir->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
    }
    std::unique_ptr<QCoreApplication> application = prints ? std::make_unique<QGuiApplication>(argc, argv)
                                                           : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("Kaderblatt8"));
    QCoreApplication::setOrganizationName(QStringLiteral("Kaderblatt"));
    QCoreApplication::setApplicationVersion(kb::programVersion());
    QTextStream out(stdout);
    ErrorOutput errorOutput;
    QTextStream err(&errorOutput);

    const QList<kb::tool::Command> commands = kb::tool::allCommands();
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h" || args[0] == u"hilfe") {
        printHelp(out, commands);
        return args.isEmpty() ? 1 : 0;
    }
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const kb::tool::Command &c) { return c.name == args[0]; });
    if (command == commands.end()) {
        err << QStringLiteral("Unbekannter Befehl \"%1\". Übersicht: kbtool --help\n").arg(args[0]);
        return 1;
    }
    const QStringList rest = args.mid(1);
    if (rest.size() < command->minArgs || rest.size() > command->maxArgs) {
        err << QStringLiteral("Falsche Argumente. Aufruf: kbtool %1 %2\n").arg(command->name, command->usage);
        return 1;
    }

    const kb::Folders folders = kb::Folders::locate();
    kb::Log::install(folders.programDir);
    const auto finish = [&](int code) { return logged(code, args, err, errorOutput); };
    // A writing command holds the lock while it runs, so the main program cannot start meanwhile;
    // another writing command waits for it.
    constexpr int toolWaitMs = 30000;
    kb::InstanceLock lock(folders);
    if (command->writes && kb::serverUri(folders).isEmpty() && !lock.tryLock(toolWaitMs)) {
        if (!lock.heldByOther())
            err << lock.notWritableText() << '\n';
        else if (lock.holder() == kb::InstanceLock::Holder::Tool)
            err << QStringLiteral(
                       "Ein anderer kbtool-Befehl schreibt seit über %1 Sekunden in den Programmordner "
                       "%2. Dieser Befehl wurde nicht ausgeführt; bitte später noch einmal "
                       "versuchen.\n")
                       .arg(QString::number(toolWaitMs / 1000), folders.programDir);
        else
            err << QStringLiteral(
                       "Kaderblatt läuft und hat den Programmordner %1 geöffnet. Bitte zuerst beenden.\n")
                       .arg(folders.programDir);
        return finish(1);
    }
    // Opening would create a new, empty database where a restore that did not end left the data.
    if (const QString text = kb::Datensicherung::interruptedRestoreText(folders); !text.isEmpty()) {
        err << text << '\n';
        return finish(1);
    }
    kb::Session session(folders);
    // A reading command writes nothing, so it runs beside a writing one and on a read-only folder.
    const kb::Result<kb::OpenFolderReport> opened =
        command->writes ? kb::openProgramFolder(session) : kb::openProgramFolderForReading(session);
    if (!opened.ok()) {
        err << opened.error() << '\n';
        return finish(1);
    }
    for (const QString &problem : opened->listConversionErrors)
        err << problem << '\n';
    kb::tool::Io io{out, err, session};
    return finish(command->run(rest, io));
}
