#pragma once
// The window "Exportdateien verwalten", modal; opened from the main window.
class QWidget;

namespace kb::ui {

void showExportDateien(QWidget *parent);

} // namespace kb::ui
