#include "exportdateien.h"

namespace kb::ui {

void showExportDateien(QWidget *parent) {
    (void)parent;
}

} // namespace kb::ui
