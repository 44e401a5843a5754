#pragma once
// The 13 appearance styles, mapped to Fusion with a palette and a style sheet each.
//
// What the style sheet looks for:
// - QLineEdit with the property kbFieldColour "yellow" (RGB 255,255,159) or "yellowStrong" (255,255,128),
//   or a widget with that property holding line edits (the date field): that background with black text
//   in every style, because the colour marks required input. A QColor value of either colour works too.
//   The property may be set or removed at any time; the widget is polished again then.
//   "missing" (RGB 255,155,155) marks an empty field that an action needs (the mail fields of the wizard).
// - Panels: QFrame or QGroupBox whose object name starts with "pnl", "Pnl" or "Panel"; and the tool bar
//   groups, QFrame with the property kbToolGroup = true and a caption QLabel "lblGroupCaption".
// - The tool bar "ToolBarPanel", the page area QStackedWidget "PC1" and the main window "TStart".
#include <QColor>

class QWidget;

namespace kb::ui {

// Gives the application the look of the style with this index (0 to 12) and the main window the
// page colour of its tool bar; an index outside 0 to 12 changes nothing. Returns false then.
bool ApplyAppearanceStyle(int index, QWidget *mainWindow);

// The page colour of the tool bar of a style: main window and page area. Invalid for an unknown index.
QColor pageColour(int index);

} // namespace kb::ui
