#pragma once
// What both programs set up before their first window: names, version, German locale and Qt's
// own German texts.
class QString;
class QWidget;

namespace kb::ui {

void setUpApplication(const QString &name, const QString &version);

// The program ends when this window is closed, and only then: not when a message box closes while
// the window is hidden behind another one (the league window hides the main window).
void endProgramWithWindow(QWidget *mainWindow);

} // namespace kb::ui
