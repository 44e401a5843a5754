/*
 * Sends Qt's log messages to a size-limited file and turns failed Status values into such
 * messages. After Log::install(), Qt calls handler(), which formats a message and passes it to
 * appendLine(), where full files are rotated. Messages outside the "kb." categories also go on to
 * the handler that was there before. g_mutex guards the path and program name, and keeps the
 * threads' lines and rotations from mixing.
 */
#include "log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

// The "kb." prefix matters: handler() recognises the program's own messages by it. QtInfoMsg
// leaves debug output off by default.
Q_LOGGING_CATEGORY(lcCore, "kb.core", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLeague, "kb.league", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLists, "kb.lists", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMasterdata, "kb.masterdata", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBackup, "kb.backup", QtInfoMsg)
Q_LOGGING_CATEGORY(lcReport, "kb.report", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMail, "kb.mail", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdate, "kb.update", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTool, "kb.tool", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "kb.ui", QtInfoMsg)

namespace kb {

namespace {

QString describe(const Status &failure) {
    QString text = failure.error().trimmed();
    if (!failure.cause().isEmpty())
        text += QStringLiteral("\nUrsache: ") + failure.cause().trimmed();
    return text;
}

} // namespace

// Success is ignored, so a caller may pass a status without testing it first.
void logFailure(LogCategory category, const Status &failure) {
    if (failure.ok())
        return;
    qCWarning(category).noquote() << describe(failure);
}

// Logged as info rather than warning, for a failure the caller carries on after; `why` is read as
// Latin-1.
void logPassedOver(LogCategory category, const Status &failure, const char *why) {
    if (failure.ok())
        return;
    qCInfo(category).noquote() << QStringLiteral("Übergangen (%1): ").arg(QLatin1String(why)) +
                                      describe(failure);
}

Status resultWithoutValue() {
    const Status s = Status::failure(QStringLiteral(
        "Bei diesem Schritt ist ein Programmfehler aufgetreten: er meldete Erfolg, aber kein Ergebnis. "
        "Es wurde nichts geändert. Bitte senden Sie die Protokolldatei an die Unterstützung."));
    qCCritical(lcCore).noquote() << s.error();
    return s;
}

namespace Log {
namespace {

QMutex g_mutex;
QString g_path;
QString g_program = QStringLiteral("?"); // the program file's name: kaderblatt8, kbtool, kbupdate
QtMessageHandler g_previous = nullptr;
bool g_installed = false;
// Kept per thread, so that one thread's writing does not make another's messages skip the file.
thread_local bool t_inHandler = false;

QString rotated(const QString &path, int n) {
    return path + u'.' + QString::number(n);
}

const char *levelName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

QByteArray formatLine(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    QString text = message;
    // Continuation lines are indented, which keeps them distinct from the start of a new entry.
    text.replace(u'\n', QStringLiteral("\n    "));
    // The time is the system's even when kb::Clock is pinned. The message is appended after arg(),
    // so a "%1" inside it stays as written.
    return (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
            QStringLiteral(" [%1 %2] %3 %4: ")
                .arg(g_program, QString::number(QCoreApplication::applicationPid()),
                     QLatin1String(levelName(type)),
                     QLatin1String(context.category ? context.category : "default")) +
            text + u'\n')
        .toUtf8();
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    const bool own = context.category && qstrncmp(context.category, "kb.", 3) == 0;
    // A message raised while writing (by Qt's file code) must not come back here.
    if (!t_inHandler) {
        // Set before locking: a message raised during the write would otherwise wait on the mutex
        // this thread already holds.
        t_inHandler = true;
        try {
            QMutexLocker lock(&g_mutex);
            if (!g_path.isEmpty())
                appendLine(g_path, formatLine(type, context, message));
        } catch (...) {
            // The trace must never take the program down.
        }
        t_inHandler = false;
    }
    // The program's own messages stop here, so without a path they appear nowhere.
    if (!own && g_previous)
        g_previous(type, context, message);
}

} // namespace

bool appendLine(const QString &path, const QByteArray &line, qint64 maxBytes, int keptOld) {
    const qint64 size = QFileInfo(path).size();
    // An empty or absent file is never rotated, so a single line longer than maxBytes is still
    // written.
    if (size > 0 && size + line.size() > maxBytes) {
        QFile::remove(rotated(path, keptOld));
        // Goes from old to new because QFile::rename does not overwrite. With keptOld 3, ".3" is
        // removed, ".2" becomes ".3", ".1" becomes ".2", and the current file then becomes ".1".
        for (int n = keptOld - 1; n >= 1; --n)
            QFile::rename(rotated(path, n), rotated(path, n + 1));
        if (keptOld > 0)
            QFile::rename(path, rotated(path, 1));
        else
            QFile::remove(path);
    }
    QFile file(path);
    // The permissions apply only when the file is created here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther))
        return false;
    return file.write(line) == line.size();
}

void install(const QString &folder) {
    QMutexLocker lock(&g_mutex);
    if (QCoreApplication::instance())
        g_program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // An empty folder turns file writing off while the handler stays in place.
    g_path = folder.isEmpty() ? QString() : (folder.endsWith(u'/') ? folder : folder + u'/') + fileName;
    // A repeated call only changes path and name. Installing twice would make g_previous point to
    // handler() itself, which would then call itself without end.
    if (!g_installed) {
        g_previous = qInstallMessageHandler(handler);
        g_installed = true;
    }
}

void uninstall() {
    QMutexLocker lock(&g_mutex);
    if (!g_installed)
        return;
    // Qt gets the earlier handler back, and a later install() can start afresh.
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    g_installed = false;
    g_path.clear();
}

QString filePath() {
    QMutexLocker lock(&g_mutex);
    return g_path;
}

} // namespace Log
} // namespace kb
