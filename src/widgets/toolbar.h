#pragma once
// A tool bar of captioned button groups, as the main windows use it.
#include <QFrame>
#include <QKeySequence>

class QHBoxLayout;
class QToolButton;

namespace kb::ui {

class ToolGroup : public QFrame {
    Q_OBJECT
public:
    explicit ToolGroup(const QString &caption, QWidget *parent = nullptr);
    // A button showing its icon with its caption under it; the hint, with the key when there is
    // one, is its tooltip.
    QToolButton *addButton(const QString &objectName, const QString &text, const QString &hint,
                           const QString &iconPath, const QKeySequence &key = {});
    void addWidget(QWidget *widget);

private:
    QHBoxLayout *m_row;
};

// "Hint (Key)" as tooltips name a button's key, with German key names ("Strg").
QString hintWithKey(const QString &hint, const QKeySequence &key);

// The buttons show their captions under the icons while the bar has room for them; in a window
// narrower than that they show their icons only, and their tooltips name them.
class ToolBarPanel : public QWidget {
    Q_OBJECT
public:
    explicit ToolBarPanel(QWidget *parent = nullptr);
    ToolGroup *addGroup(const QString &caption);
    void addStretch();
    // The width the bar needs with its captions shown.
    int captionedWidth();
    bool captionsShown() const { return m_captions; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void fitCaptions();
    void showCaptions(bool shown);
    QHBoxLayout *m_layout;
    bool m_captions = true;
    int m_captionedWidth = 0;
};

} // namespace kb::ui
