#pragma once
// Hands over to the updater program. Returns true when the main program must end now.
class QWidget;

namespace kb::ui {

bool handOverToUpdater(QWidget *parent);

} // namespace kb::ui
