#pragma once
// Windows-1252 text as the list files carry it, independent of the machine's locale.
#include <QByteArray>
#include <QString>

namespace kb {

// Each character the code page cannot hold becomes one "?".
QByteArray toWindows1252(const QString &text);
// Every byte maps to a character; the five unassigned bytes keep their control code points.
QString fromWindows1252(const QByteArray &bytes);

} // namespace kb
