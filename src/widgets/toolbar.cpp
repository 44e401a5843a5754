#include "toolbar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kb::ui {

ToolGroup::ToolGroup(const QString &caption, QWidget *parent) : QFrame(parent) {
    setProperty("kbToolGroup", true);
    setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(3, 3, 3, 1);
    column->setSpacing(1);
    m_row = new QHBoxLayout;
    m_row->setSpacing(0);
    column->addLayout(m_row, 1);
    auto *label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("lblGroupCaption"));
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    label->setFont(f);
    column->addWidget(label);
}

QString hintWithKey(const QString &hint, const QKeySequence &key) {
    if (key.isEmpty())
        return hint;
    QString name = key.toString(QKeySequence::PortableText);
    name.replace(QLatin1String("Ctrl+"), QLatin1String("Strg+"));
    name.replace(QLatin1String("Shift+"), QLatin1String("Umschalt+"));
    return hint + QStringLiteral(" (") + name + u')';
}

QToolButton *ToolGroup::addButton(const QString &objectName, const QString &text, const QString &hint,
                                  const QString &iconPath, const QKeySequence &key) {
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(text);
    if (!key.isEmpty())
        button->setShortcut(key);
    // A caption with a marked letter ("&drucken") is reached with Alt and that letter.
    button->setToolTip(hintWithKey(hint, key.isEmpty() ? QKeySequence::mnemonic(text) : key));
    button->setStatusTip(hint);
    button->setAccessibleName(hint);
    button->setIcon(QIcon(iconPath));
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    // A new user tells the buttons apart by their captions; the tooltip says what each one does.
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Captions in the small type of the group captions, so that a full tool bar still fits the window;
    // the button's own size hint makes room for its caption.
    QFont small = button->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    button->setFont(small);
    button->setFocusPolicy(Qt::TabFocus);
    m_row->addWidget(button);
    return button;
}

void ToolGroup::addWidget(QWidget *widget) {
    widget->setParent(this);
    m_row->addWidget(widget, 0, Qt::AlignVCenter);
}

ToolBarPanel::ToolBarPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ToolBarPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(6, 4, 6, 4);
    m_layout->setSpacing(4);
}

ToolGroup *ToolBarPanel::addGroup(const QString &caption) {
    auto *group = new ToolGroup(caption, this);
    m_layout->addWidget(group);
    return group;
}

void ToolBarPanel::addStretch() {
    m_layout->addStretch(1);
}

int ToolBarPanel::captionedWidth() {
    if (m_captions)
        m_captionedWidth = minimumSizeHint().width();
    return m_captionedWidth;
}

void ToolBarPanel::showCaptions(bool shown) {
    m_captions = shown;
    for (ToolGroup *group : findChildren<ToolGroup *>())
        for (QToolButton *b : group->findChildren<QToolButton *>())
            b->setToolButtonStyle(shown ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

void ToolBarPanel::fitCaptions() {
    const bool fit = width() >= captionedWidth();
    if (m_captions != fit)
        showCaptions(fit);
}

void ToolBarPanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitCaptions();
}

// A new look may change the room the captions need.
bool ToolBarPanel::event(QEvent *event) {
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible())
        fitCaptions();
    return done;
}

} // namespace kb::ui
