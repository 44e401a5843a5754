/*
 * Builds a page holding one fixed German note, kept at the top by a stretch below it; captions are
 * added above it afterwards.
 */
#include "placeholderpage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kb::ui {

PlaceholderPage::PlaceholderPage(const QString &objectName, QWidget *parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    setObjectName(objectName);
    m_layout->setContentsMargins(16, 12, 16, 12);
    m_layout->addWidget(
        new QLabel(QStringLiteral("Dieser Bereich steht in dieser Version noch nicht zur Verfügung."), this));
    m_layout->addStretch(1);
}

QLabel *PlaceholderPage::addCaption(const QString &text, double scale, const QString &objectName) {
    auto *caption = new QLabel(text, this);
    if (!objectName.isEmpty())
        caption->setObjectName(objectName);
    QFont f = caption->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    f.setBold(true);
    caption->setFont(f);
    // Index 0 puts the caption above the note the constructor added; a second caption would land
    // above the first.
    m_layout->insertWidget(0, caption);
    return caption;
}

} // namespace kb::ui
