#pragma once
// Hands over to the updater program. Returns true when the main program must end now.
class QString;
class QWidget;

namespace kb {
struct Folders;
}

namespace kb::ui {

// The updater beside the main program's file; `folders` are reopened when it cannot start.
bool handOverToUpdater(QWidget *parent, const Folders &folders);
// The same with the updater's file given (tests).
bool handOverToUpdater(QWidget *parent, const Folders &folders, const QString &updaterFile);

} // namespace kb::ui
