#include "spielbetrieb.h"

namespace kb::ui {

void showSpielbetrieb(QWidget *mainWindow) {
    (void)mainWindow;
}

} // namespace kb::ui
