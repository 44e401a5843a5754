#include "appearance.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <iterator>

namespace kb::ui {

namespace {

// One look: the palette colours plus the colours only the style sheet uses.
struct Look {
    QRgb window, windowText, base, text, button, buttonText, highlight, highlightedText;
    QRgb toolTipBase, toolTipText, link;
    QRgb page;                         // main window and page area
    QRgb panel, border, caption;       // panels: fill, single-line border, caption text
    QRgb barTop, barBottom, barBorder; // tool bar gradient
    QRgb hoverTop, hoverBottom, hoverBorder;
    bool glass;  // gradients with the bright upper half of the glass looks
    bool raised; // tool buttons and grid headers drawn raised, as in the classic look
};

// Order and count follow the stored style index. Each entry, line by line:
//   window    windowText base      text      button    buttonText highlight highlightedText
//   toolTipBase toolTipText link   page      panel     border    caption
//   barTop    barBottom barBorder hoverTop  hoverBottom hoverBorder glass raised
// clang-format off
constexpr Look looks[] = {
    // 0 Office 2003 Blue
    {0xE3EFFF, 0x000000, 0xFFFFFF, 0x000000, 0xDDECFE, 0x000000, 0x316AC5, 0xFFFFFF,
     0xFFFFE1, 0x000000, 0x0033CC, 0xC3DAF9, 0xE3EFFF, 0x7F9DB9, 0x15428B,
     0xE3EFFF, 0x9EBEF5, 0x3B619C, 0xFFF4CC, 0xFFD091, 0x000080, false, false},
    // 1 Office 2003 Silver
    {0xEEEEF4, 0x000000, 0xFFFFFF, 0x000000, 0xE6E6EE, 0x000000, 0x5F5E80, 0xFFFFFF,
     0xFFFFE1, 0x000000, 0x3A3A8C, 0xD7D7E5, 0xF3F3F8, 0x9C9BB5, 0x3F3D6B,
     0xF3F4FA, 0xB9B7D0, 0x7C7C94, 0xFFF4CC, 0xFFD091, 0x4B4B6F, false, false},
    // 2 Office 2003 Olive
    {0xF3F2E7, 0x000000, 0xFFFFFF, 0x000000, 0xECF0D5, 0x000000, 0x5E6E32, 0xFFFFFF,
     0xFFFFE1, 0x000000, 0x4B5E1E, 0xDADDB0, 0xF4F6E6, 0x8C9A64, 0x4B5A23,
     0xFFFFED, 0xBCC995, 0x60773E, 0xFFF4CC, 0xFFD091, 0x3F5D1F, false, false},
    // 3 Office 2003 Classic
    {0xD4D0C8, 0x000000, 0xFFFFFF, 0x000000, 0xD4D0C8, 0x000000, 0x0A246A, 0xFFFFFF,
     0xFFFFE1, 0x000000, 0x0000CC, 0xC8C4BB, 0xD4D0C8, 0x808080, 0x000000,
     0xF7F6F3, 0xD4D0C8, 0x808080, 0xE2DFD9, 0xE2DFD9, 0xD4D0C8, false, true},
    // 4 Office 2007 Luna
    {0xDCE8F8, 0x000000, 0xFFFFFF, 0x000000, 0xD5E4F7, 0x000000, 0xFFD68C, 0x000000,
     0xFFFFFF, 0x4C4C4C, 0x15428B, 0xBFDBFF, 0xEAF2FD, 0x8DB2E3, 0x15428B,
     0xF0F6FF, 0xB5D3FA, 0x8DB2E3, 0xFFFDDB, 0xFFE793, 0xD2B47A, true, false},
    // 5 Office 2007 Obsidian
    {0x3C3C3C, 0xEEEEEE, 0x2B2B2B, 0xF0F0F0, 0x555555, 0xF5F5F5, 0xF2A33A, 0x000000,
     0xF4F4F4, 0x202020, 0xFFC46B, 0x535353, 0x474747, 0x7A7A7A, 0xE8E8E8,
     0x6E6E6E, 0x2F2F2F, 0x111111, 0xFFF0C0, 0xF5B94F, 0xC08020, true, false},
    // 6 Windows XP
    {0xECE9D8, 0x000000, 0xFFFFFF, 0x000000, 0xF4F3EE, 0x000000, 0x316AC5, 0xFFFFFF,
     0xFFFFE1, 0x000000, 0x0000FF, 0xD6DFF7, 0xF4F7FE, 0x7F9DB9, 0x000000,
     0xEEF3FD, 0x98B8F0, 0x0054E3, 0xC1D2EE, 0xC1D2EE, 0x316AC5, false, false},
    // 7 Whidbey
    {0xF3F1E8, 0x000000, 0xFFFFFF, 0x000000, 0xEEEBE0, 0x000000, 0xC1D2EE, 0x000000,
     0xFFFFE1, 0x000000, 0x2A52BE, 0xE5E2D4, 0xF7F6F1, 0xA5A28F, 0x5C4A1E,
     0xFBFAF6, 0xD8D2BD, 0x9D9880, 0xFFEDB8, 0xFFD277, 0xC28A30, false, false},
    // 8 Custom
    {0xEFEFEF, 0x000000, 0xFFFFFF, 0x000000, 0xE8E8E8, 0x000000, 0x2A73AC, 0xFFFFFF,
     0xFFFFE1, 0x000000, 0x1F5F99, 0xE2E2E2, 0xF6F6F6, 0xB4B4B4, 0x333333,
     0xFAFAFA, 0xDADADA, 0xA0A0A0, 0xFFFFFF, 0xE3EEF9, 0x2A73AC, false, false},
    // 9 Office 2007 Silver
    {0xE9ECF0, 0x000000, 0xFFFFFF, 0x000000, 0xE2E6EB, 0x000000, 0xFFE196, 0x000000,
     0xFFFFFF, 0x4C4C4C, 0x3B4A5E, 0xD0D4DD, 0xF2F4F7, 0xA5ACB5, 0x4C535C,
     0xF5F6F8, 0xC8CDD5, 0x8B919A, 0xFFFDDB, 0xFFE793, 0xD2B47A, true, false},
    // 10 Windows Vista
    {0xEEF2F7, 0x000000, 0xFFFFFF, 0x000000, 0xE6ECF3, 0x000000, 0xBCD6F1, 0x000000,
     0xFFFFFF, 0x3C3C3C, 0x0066CC, 0xDDE6F0, 0xF5F8FB, 0xA0AFC3, 0x1E395B,
     0xFAFCFE, 0xC9D8EA, 0x8599B3, 0xEAF6FD, 0xA7D9F5, 0x3C7FB1, true, false},
    // 11 Windows 7
    {0xF0F0F0, 0x000000, 0xFFFFFF, 0x000000, 0xEBEEF3, 0x000000, 0xCCE8FF, 0x000000,
     0xFFFFFF, 0x575757, 0x0066CC, 0xDCE6F4, 0xFFFFFF, 0x84ACDD, 0x003399,
     0xFFFFFF, 0xD5E2F2, 0x99B4D1, 0xFAFDFF, 0xD9EDFC, 0x7DA2CE, true, false},
    // 12 Terminal
    {0x121212, 0xD0E8D0, 0x000000, 0x33FF66, 0x1E1E1E, 0xCFEFCF, 0x00A650, 0x000000,
     0x0A1F0F, 0x7CFF9C, 0x33FF99, 0x0B0B0B, 0x161616, 0x1F8F4A, 0x3DDC84,
     0x2A2A2A, 0x050505, 0x1F8F4A, 0x0F3F22, 0x0A2A17, 0x33CC66, false, false},
};
// clang-format on
constexpr int lookCount = int(std::size(looks));
static_assert(lookCount == 13);

QColor mix(const QColor &a, const QColor &b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

bool isDark(const QColor &c) {
    return c.lightnessF() < 0.45;
}

// Black or white, whichever reads better on the colour.
QColor textOn(const QColor &c) {
    const double luminance = 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
    return luminance > 0.45 ? QColor(Qt::black) : QColor(Qt::white);
}

QString css(const QColor &c) {
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

QString cssAlpha(const QColor &c, int alpha) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

QString gradient(const QColor &top, const QColor &bottom, bool glass) {
    if (!glass)
        return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
            .arg(css(top), css(bottom));
    // The glass looks: a light upper half with a visible step to the deeper lower half.
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:0.45 %2, stop:0.46 %3, "
                          "stop:1 %4)")
        .arg(css(top), css(mix(top, bottom, 0.35)), css(mix(top, bottom, 0.7)), css(bottom));
}

QPalette makePalette(const Look &l) {
    const QColor window(l.window), windowText(l.windowText), base(l.base), text(l.text), button(l.button),
        buttonText(l.buttonText);
    QPalette p(button, window);
    const auto all = [&p](QPalette::ColorRole role, const QColor &c) { p.setColor(role, c); };
    all(QPalette::Window, window);
    all(QPalette::WindowText, windowText);
    all(QPalette::Base, base);
    all(QPalette::AlternateBase, mix(base, QColor(l.page), 0.4));
    all(QPalette::Text, text);
    all(QPalette::PlaceholderText, mix(text, base, 0.45));
    all(QPalette::Button, button);
    all(QPalette::ButtonText, buttonText);
    all(QPalette::BrightText, isDark(window) ? QColor(Qt::white) : QColor(Qt::red));
    all(QPalette::Highlight, QColor(l.highlight));
    all(QPalette::HighlightedText, QColor(l.highlightedText));
    all(QPalette::ToolTipBase, QColor(l.toolTipBase));
    all(QPalette::ToolTipText, QColor(l.toolTipText));
    all(QPalette::Link, QColor(l.link));
    all(QPalette::LinkVisited, mix(QColor(l.link), windowText, 0.3));
    all(QPalette::Light, button.lighter(isDark(button) ? 160 : 115));
    all(QPalette::Midlight, button.lighter(isDark(button) ? 130 : 107));
    all(QPalette::Mid, isDark(button) ? button.lighter(120) : button.darker(125));
    all(QPalette::Dark, isDark(button) ? button.darker(150) : button.darker(160));
    all(QPalette::Shadow, isDark(button) ? QColor(Qt::black) : button.darker(300));

    // Disabled text stays readable: halfway to its background rather than almost gone.
    const QColor disabledBase = mix(base, window, 0.5);
    p.setColor(QPalette::Disabled, QPalette::WindowText, mix(windowText, window, 0.5));
    p.setColor(QPalette::Disabled, QPalette::Text, mix(text, disabledBase, 0.5));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, mix(buttonText, button, 0.5));
    p.setColor(QPalette::Disabled, QPalette::Base, disabledBase);
    p.setColor(QPalette::Disabled, QPalette::PlaceholderText, mix(text, disabledBase, 0.6));
    return p;
}

QString makeStyleSheet(const Look &l) {
    const QColor page(l.page), panel(l.panel), border(l.border), caption(l.caption), window(l.window);
    const QColor hoverMid = mix(QColor(l.hoverTop), QColor(l.hoverBottom), 0.5);
    const bool dark = isDark(window);
    const QColor toolText(l.windowText);
    const QString hover = gradient(QColor(l.hoverTop), QColor(l.hoverBottom), l.glass);
    const QString pressed =
        gradient(QColor(l.hoverBottom).darker(108), QColor(l.hoverTop).darker(104), false);
    const QString headerGradient = gradient(mix(QColor(l.barTop), QColor(l.base), 0.5),
                                            mix(QColor(l.barTop), QColor(l.barBottom), 0.35), l.glass);

    QString s = QStringLiteral(R"(
#TStart { background-color: @page; }
QDialog { background-color: @page; }
QWidget#ToolBarPanel { background: @bar; border: none; border-bottom: 1px solid @barBorder; }
QFrame[kbToolGroup="true"] { background: @groupFill; border: 1px solid @groupBorder; border-radius: 3px; }
QFrame[kbToolGroup="true"] QToolButton { background: transparent; color: @toolText; border: 1px solid transparent; border-radius: 3px; padding: 2px; }
QFrame[kbToolGroup="true"] QToolButton:hover { background: @hover; color: @hoverText; border: 1px @buttonBorderStyle @hoverBorder; }
QFrame[kbToolGroup="true"] QToolButton:pressed, QFrame[kbToolGroup="true"] QToolButton:checked { background: @pressed; color: @hoverText; border: 1px @pressedBorderStyle @hoverBorder; }
QFrame[kbToolGroup="true"] QToolButton:disabled { color: @disabledToolText; }
QFrame[kbToolGroup="true"] QToolButton:focus { border: 1px dashed @focusBorder; }
QLabel#lblGroupCaption { color: @caption; background: transparent; border: none; }
QStackedWidget#PC1 { background-color: @page; border: none; }
QStackedWidget#PC1 > QWidget { background-color: @page; }
QFrame[objectName^="pnl"], QFrame[objectName^="Pnl"], QFrame[objectName^="Panel"] { background-color: @panel; border: 1px solid @border; }
QGroupBox { border: 1px solid @border; border-radius: 3px; margin-top: 0.7em; padding-top: 0.5em; }
QGroupBox[objectName^="pnl"], QGroupBox[objectName^="Pnl"], QGroupBox[objectName^="Panel"] { background-color: @panel; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px; padding: 0 3px; color: @caption; }
QGroupBox::title:disabled { color: @disabledCaption; }
QToolTip { color: @tipText; background-color: @tipBase; border: 1px solid @tipBorder; padding: 2px; }
QHeaderView::section { background: @header; color: @headerText; padding: 2px 4px; border: none; border-right: 1px @headerBorderStyle @headerBorder; border-bottom: 1px @headerBorderStyle @headerBorder; }
QTableView, QTreeView, QListView { gridline-color: @grid; }
QTableView QTableCornerButton::section { background: @header; border: none; border-right: 1px solid @headerBorder; border-bottom: 1px solid @headerBorder; }
QStatusBar { background: @bar; color: @toolText; }
)");
    if (l.caption == 0x000000) // black panel captions, also for labels serving as captions inside panels
        s += QStringLiteral(R"(
QFrame[objectName^="pnl"], QFrame[objectName^="Pnl"], QFrame[objectName^="Panel"] { color: black; }
QFrame[objectName^="pnl"] QLabel, QFrame[objectName^="Pnl"] QLabel, QFrame[objectName^="Panel"] QLabel { color: black; }
)");
    // Field colours carry meaning (required input), so they look the same in every style. A page sets
    // the property on the line edit or on a widget holding one (the date field); a QColor value works too.
    s += QStringLiteral(R"(
QLineEdit[kbFieldColour="yellow"], QLineEdit[kbFieldColour="#ffff9f"], *[kbFieldColour="yellow"] QLineEdit, *[kbFieldColour="#ffff9f"] QLineEdit { background-color: rgb(255, 255, 159); color: black; selection-background-color: rgb(49, 106, 197); selection-color: white; }
QLineEdit[kbFieldColour="yellowStrong"], QLineEdit[kbFieldColour="#ffff80"], *[kbFieldColour="yellowStrong"] QLineEdit, *[kbFieldColour="#ffff80"] QLineEdit { background-color: rgb(255, 255, 128); color: black; selection-background-color: rgb(49, 106, 197); selection-color: white; }
QLineEdit[kbFieldColour="missing"] { background-color: rgb(255, 155, 155); color: black; selection-background-color: rgb(49, 106, 197); selection-color: white; }
)");

    const QColor headerTop = mix(QColor(l.barTop), QColor(l.base), 0.5);
    const QHash<QString, QString> values = {
        {QStringLiteral("page"), css(page)},
        {QStringLiteral("barBorder"), css(QColor(l.barBorder))},
        {QStringLiteral("bar"), gradient(QColor(l.barTop), QColor(l.barBottom), l.glass)},
        {QStringLiteral("groupFill"), dark ? cssAlpha(Qt::white, 14) : cssAlpha(Qt::white, 70)},
        {QStringLiteral("groupBorder"), css(mix(QColor(l.barBorder), QColor(l.barBottom), 0.3))},
        {QStringLiteral("toolText"), css(toolText)},
        {QStringLiteral("hoverText"), css(textOn(hoverMid))},
        {QStringLiteral("hoverBorder"), css(QColor(l.hoverBorder))},
        // The keyboard focus shows on the bar and on a hovered button alike: the tool text's colour.
        {QStringLiteral("focusBorder"), css(toolText)},
        {QStringLiteral("hover"), hover},
        {QStringLiteral("pressedBorderStyle"), l.raised ? QStringLiteral("inset") : QStringLiteral("solid")},
        {QStringLiteral("pressed"), pressed},
        {QStringLiteral("buttonBorderStyle"), l.raised ? QStringLiteral("outset") : QStringLiteral("solid")},
        {QStringLiteral("disabledToolText"), css(mix(toolText, QColor(l.barBottom), 0.55))},
        {QStringLiteral("disabledCaption"), css(mix(caption, window, 0.5))},
        {QStringLiteral("caption"), css(caption)},
        {QStringLiteral("panel"), css(panel)},
        {QStringLiteral("border"), css(border)},
        {QStringLiteral("tipText"), css(QColor(l.toolTipText))},
        {QStringLiteral("tipBase"), css(QColor(l.toolTipBase))},
        {QStringLiteral("tipBorder"), css(mix(QColor(l.toolTipText), QColor(l.toolTipBase), 0.5))},
        {QStringLiteral("headerText"), css(textOn(headerTop))},
        {QStringLiteral("headerBorderStyle"), l.raised ? QStringLiteral("outset") : QStringLiteral("solid")},
        {QStringLiteral("headerBorder"), css(l.raised ? QColor(l.button) : mix(border, QColor(l.base), 0.2))},
        {QStringLiteral("header"), headerGradient},
        {QStringLiteral("grid"), css(mix(border, QColor(l.base), 0.45))},
    };
    QString out;
    qsizetype done = 0;
    static const QRegularExpression placeholder(QStringLiteral("@(\\w+)"));
    for (auto it = placeholder.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(s).sliced(done, m.capturedStart() - done);
        Q_ASSERT(values.contains(m.captured(1)));
        out += values.value(m.captured(1));
        done = m.capturedEnd();
    }
    out += QStringView(s).sliced(done);
    return out;
}

// Style sheet selectors are matched when a widget is polished, and a line edit may be polished
// before a page marks it (the date field polishes its own while sizing it). So whenever a widget
// gets or loses the field colour, it and the line edits inside it are polished again.
class FieldColourWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (e->type() == QEvent::DynamicPropertyChange && watched->isWidgetType() &&
            static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName() == "kbFieldColour") {
            auto *widget = static_cast<QWidget *>(watched);
            repolish(widget);
            for (QLineEdit *edit : widget->findChildren<QLineEdit *>())
                repolish(edit);
        }
        return QObject::eventFilter(watched, e);
    }

private:
    static void repolish(QWidget *w) {
        if (!w->testAttribute(Qt::WA_WState_Polished))
            return; // polished with the property in place when first shown
        w->style()->unpolish(w);
        w->style()->polish(w);
        w->update();
    }
};

} // namespace

QColor pageColour(int index) {
    if (index < 0 || index >= lookCount)
        return {};
    return QColor(looks[index].page);
}

bool ApplyAppearanceStyle(int index, QWidget *mainWindow) {
    if (index < 0 || index >= lookCount)
        return false;
    const Look &look = looks[index];

    // Fusion once; the style sheet wraps it afterwards. Recreated only when someone replaced it.
    static QPointer<QStyle> fusion;
    if (!fusion) {
        fusion = QStyleFactory::create(QStringLiteral("Fusion"));
        QApplication::setStyle(fusion);
    }
    static QPointer<FieldColourWatcher> watcher;
    if (!watcher) {
        watcher = new FieldColourWatcher(qApp);
        qApp->installEventFilter(watcher);
    }
    QApplication::setPalette(makePalette(look));
    qApp->setStyleSheet(makeStyleSheet(look));

    // Rich text takes the link colour of the palette when it is parsed; labels shown with links
    // (the support address) parse theirs again, or they keep the colour of the previous look.
    for (QWidget *w : QApplication::allWidgets()) {
        auto *label = qobject_cast<QLabel *>(w);
        if (!label || !label->text().contains(QLatin1String("<a "), Qt::CaseInsensitive))
            continue;
        const QString text = label->text();
        label->clear();
        label->setText(text);
    }

    if (mainWindow) {
        // The style sheet paints the main window by its name; the palette covers windows named otherwise.
        QPalette p = mainWindow->palette();
        p.setColor(QPalette::Window, pageColour(index));
        mainWindow->setPalette(p);
        mainWindow->setAutoFillBackground(true);
    }
    return true;
}

} // namespace kb::ui
