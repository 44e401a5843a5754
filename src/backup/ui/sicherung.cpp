#include "sicherung.h"

namespace kb::ui {

bool showSicherung(QWidget *parent) {
    (void)parent;
    return false;
}

} // namespace kb::ui
