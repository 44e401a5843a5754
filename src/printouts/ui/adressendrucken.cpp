/*
 * Holds the entry function called with the parent window.
 */
#include "adressendrucken.h"

namespace kb::ui {

void showAdressenDrucken(QWidget *parent) {
    (void)parent;
}

} // namespace kb::ui
