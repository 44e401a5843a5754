#pragma once
// The trace: one logging category per subsystem and the rotating log file in the program folder.
// A club official sends the file with a report; it holds every failure shown to the user and every
// failure passed over on purpose, with its technical cause.
#include "result.h"

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcLeague)
Q_DECLARE_LOGGING_CATEGORY(lcLists)
Q_DECLARE_LOGGING_CATEGORY(lcMasterdata)
Q_DECLARE_LOGGING_CATEGORY(lcBackup)
Q_DECLARE_LOGGING_CATEGORY(lcReport)
Q_DECLARE_LOGGING_CATEGORY(lcMail)
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
Q_DECLARE_LOGGING_CATEGORY(lcTool)
Q_DECLARE_LOGGING_CATEGORY(lcUi)

namespace kb {

// One of the categories above, as the logging macros take it.
using LogCategory = const QLoggingCategory &(*)();

// A failure on its way to the user: the German text and, when known, the technical cause.
void logFailure(LogCategory category, const Status &failure);
// A failure passed over on purpose, with the reason why that is right.
void logPassedOver(LogCategory category, const Status &failure, const char *why);

namespace Log {

inline const QString fileName = QStringLiteral("Kaderblatt.log");
// The file is renamed to ".1" (the older ones to ".2", ".3") when a line would take it past this.
inline constexpr qint64 maxFileBytes = 1024 * 1024;
inline constexpr int keptOldFiles = 3;

// Sends every message to `folder` + fileName from now on. Messages of the program's own
// categories go only there (and are lost when the folder cannot be written); Qt's own messages
// also keep their previous way out. Never throws and never stops the program.
void install(const QString &folder);
// Back to the previous handler.
void uninstall();
// The file written to, or empty when no handler is installed.
QString filePath();

// Appends one line to `path`, rotating first when the line would take it past `maxBytes`. False
// when the file cannot be written.
bool appendLine(const QString &path, const QByteArray &line, qint64 maxBytes = maxFileBytes,
                int keptOld = keptOldFiles);

} // namespace Log
} // namespace kb
