#pragma once
// "KADERBLATT 8": the program information.
#include <QDialog>

namespace kb::ui {

class InfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit InfoDialog(QWidget *parent = nullptr);
};

} // namespace kb::ui
