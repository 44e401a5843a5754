#pragma once
// "KADERBLATT 8": the program information and where the log file is, to send with a report.
#include <QDialog>

namespace kb::ui {

class InfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit InfoDialog(const QString &logFile, QWidget *parent = nullptr);
};

} // namespace kb::ui
