#pragma once
// The 13 appearance styles, mapped to Fusion with a palette and a style sheet each.
#include <QColor>

class QWidget;

namespace kb::ui {

// Gives the application the look of the style with this index (0 to 12) and the main window the
// page colour of its tool bar; an index outside 0 to 12 changes nothing. Returns false then.
bool ApplyAppearanceStyle(int index, QWidget *mainWindow);

// The page colour of the tool bar of a style.
QColor pageColour(int index);

} // namespace kb::ui
