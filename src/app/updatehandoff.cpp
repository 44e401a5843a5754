#include "updatehandoff.h"

namespace kb::ui {

bool handOverToUpdater(QWidget *parent) {
    (void)parent;
    return false;
}

} // namespace kb::ui
