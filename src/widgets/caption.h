#pragma once
// A bold caption above a group of fields or a grid.
#include <QLabel>

namespace kb::ui {

inline QLabel *caption(const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace kb::ui
