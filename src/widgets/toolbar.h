#pragma once
// A tool bar of captioned button groups, as the main windows use it.
#include <QFrame>

class QHBoxLayout;
class QToolButton;

namespace kb::ui {

class ToolGroup : public QFrame {
    Q_OBJECT
public:
    explicit ToolGroup(const QString &caption, QWidget *parent = nullptr);
    // A button showing its icon; the hint is its tooltip. Text is for screen readers and shortcuts.
    QToolButton *addButton(const QString &objectName, const QString &text, const QString &hint,
                           const QString &iconPath);
    void addWidget(QWidget *widget);

private:
    QHBoxLayout *m_row;
};

class ToolBarPanel : public QWidget {
    Q_OBJECT
public:
    explicit ToolBarPanel(QWidget *parent = nullptr);
    ToolGroup *addGroup(const QString &caption);
    void addStretch();

private:
    QHBoxLayout *m_layout;
};

} // namespace kb::ui
