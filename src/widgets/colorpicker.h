#pragma once
// A colour chooser button: "automatisch" (the picker's own default), a palette of 40 colours and
// "mehr Farben ..." for any colour. The button shows the chosen colour.
#include <QColor>
#include <QList>
#include <QToolButton>

namespace kb::ui {

class ColorPicker : public QToolButton {
    Q_OBJECT
public:
    explicit ColorPicker(const QColor &automatic, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    QColor automaticColor() const { return m_automatic; }
    // Emits colorChanged when the colour differs from the current one.
    void setColor(const QColor &color);

    static QList<QColor> palette(); // the 40 colours, row by row

Q_SIGNALS:
    void colorChanged(const QColor &color);

private:
    void chooseMore();
    void updateIcon();

    QColor m_automatic;
    QColor m_color;
};

} // namespace kb::ui
