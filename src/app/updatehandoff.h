#pragma once
// Hands over to the updater program. Returns true when the main program must end now.
class QString;
class QWidget;

namespace kb::ui {

// The updater beside the main program's file.
bool handOverToUpdater(QWidget *parent);
// The same with the updater's file given (tests).
bool handOverToUpdater(QWidget *parent, const QString &updaterFile);

} // namespace kb::ui
