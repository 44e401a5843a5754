#pragma once
// The window "Adressen drucken", modal; opened from the address page.
class QWidget;

namespace kb::ui {

void showAdressenDrucken(QWidget *parent);

} // namespace kb::ui
