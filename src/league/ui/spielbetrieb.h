#pragma once
// The league window; hides the main window while it is open.
class QWidget;

namespace kb::ui {

void showSpielbetrieb(QWidget *mainWindow);

} // namespace kb::ui
