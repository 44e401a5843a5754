#pragma once
// A page whose content comes with a later version of the program.
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kb::ui {

// A short note that the page is not there yet, below an optional caption.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString &objectName, QWidget *parent = nullptr);
    // The bold caption above the note, its font `scale` times the normal size.
    QLabel *addCaption(const QString &text, double scale, const QString &objectName = QString());

private:
    QVBoxLayout *m_layout;
};

} // namespace kb::ui
