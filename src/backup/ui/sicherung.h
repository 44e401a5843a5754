#pragma once
// The backup window, modal, with the main database closed while it is open.
// Returns true when the program must end (after a restore).
class QWidget;

namespace kb::ui {

bool showSicherung(QWidget *parent);

} // namespace kb::ui
