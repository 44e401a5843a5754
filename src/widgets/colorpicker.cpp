/*
 * Builds the button's drop-down menu once, in the constructor, and leads its three ways of
 * choosing (the default entry, the swatches, the colour dialog) into setColor. That method alone
 * changes the colour afterwards: it stores it, repaints the icon and then emits the signal, so a
 * listener already finds the new state.
 */
#include "colorpicker.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

namespace kb::ui {

QList<QColor> ColorPicker::palette() {
    // The position counts: index i names the swatch and sets its cell, so index 10 becomes
    // "farbe10" in row 1, column 2 of the eight-column grid.
    static const QRgb colours[40] = {
        0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333, 0x800000, 0xFF6600,
        0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080, 0xFF0000, 0xFF9900, 0x99CC00, 0x339966,
        0x33CCCC, 0x3366FF, 0x800080, 0x969696, 0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF,
        0x993366, 0xC0C0C0, 0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF};
    QList<QColor> list;
    for (QRgb c : colours)
        list << QColor(c);
    return list;
}

ColorPicker::ColorPicker(const QColor &automatic, QWidget *parent)
    : QToolButton(parent), m_automatic(automatic), m_color(automatic) {
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(36, 14));
    auto *menu = new QMenu(this);
    QAction *automaticAction = menu->addAction(QStringLiteral("automatisch"));
    connect(automaticAction, &QAction::triggered, this, [this] { setColor(m_automatic); });

    auto *grid = new QWidget(menu);
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(6, 2, 6, 2);
    const QList<QColor> colours = palette();
    for (int i = 0; i < colours.size(); ++i) {
        auto *swatch = new QToolButton(grid);
        swatch->setObjectName(QStringLiteral("farbe%1").arg(i));
        swatch->setAutoRaise(true);
        swatch->setFixedSize(20, 20);
        swatch->setToolTip(colours[i].name());
        swatch->setStyleSheet(
            QStringLiteral("QToolButton { background-color: %1; border: 1px solid #808080; }")
                .arg(colours[i].name()));
        const QColor c = colours[i];
        connect(swatch, &QToolButton::clicked, this, [this, menu, c] {
            // A click on a widget inside a QWidgetAction does not close the menu by itself. It
            // closes before listeners of colorChanged run.
            menu->close();
            setColor(c);
        });
        layout->addWidget(swatch, i / 8, i % 8);
    }
    auto *gridAction = new QWidgetAction(menu);
    gridAction->setDefaultWidget(grid);
    menu->addAction(gridAction);
    QAction *more = menu->addAction(QStringLiteral("mehr Farben ..."));
    connect(more, &QAction::triggered, this, &ColorPicker::chooseMore);
    setMenu(menu);
    updateIcon();
}

void ColorPicker::setColor(const QColor &color) {
    if (!color.isValid() || color == m_color)
        return;
    m_color = color;
    updateIcon();
    Q_EMIT colorChanged(m_color);
}

void ColorPicker::chooseMore() {
    const QColor c = QColorDialog::getColor(m_color, this, QStringLiteral("Farbe wählen"));
    // A cancelled dialog returns an invalid colour; the current one then stays.
    if (c.isValid())
        setColor(c);
}

void ColorPicker::updateIcon() {
    QPixmap pm(iconSize());
    pm.fill(m_color);
    QPainter p(&pm);
    p.setPen(Qt::darkGray);
    // A one-pixel outline reaches one pixel past the rectangle's size, so the 36 x 14 icon needs
    // 35 x 13 to keep its right and bottom edges.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    p.end();
    setIcon(QIcon(pm));
}

} // namespace kb::ui
