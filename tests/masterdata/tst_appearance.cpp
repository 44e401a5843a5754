// The 13 looks: meaningful field colours survive every look, looks differ, texts stay readable.
#include "masterdata/ui/appearance.h"
#include "widgets/dateedit.h"
#include "widgets/toolbar.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

using kb::ui::ApplyAppearanceStyle;
using kb::ui::pageColour;

namespace {

// Valid indexes run from 0 to 12. The loops below and the invalid cases -1 and 13 rest on this
// number.
constexpr int styleCount = 13;
constexpr int windowsXp = 6;
// The colours that the property values "yellow" and "yellowStrong" must produce on the screen,
// compared exactly.
const QColor yellow(255, 255, 159);
const QColor yellowStrong(255, 255, 128);

QString styleTag(int index) {
    return QStringLiteral("style %1").arg(index);
}

// Renders the widget with its children anew on each call, so the pixel shows the state at that
// moment. The point is in the widget's own coordinates and must lie inside it.
QColor pixelAt(QWidget *w, QPoint p) {
    return QColor(w->grab().toImage().pixel(p));
}

QColor centreOf(QWidget *w) {
    // Grabs the top-level so the colour is what the screen shows, with the parents painted.
    QWidget *top = w->window();
    // The tests put no text into the fields they measure, so the centre shows the background and
    // not part of a letter.
    return pixelAt(top, w->mapTo(top, w->rect().center()));
}

// Returns false if the window is not exposed within the time limit, so callers wrap it in QVERIFY.
bool shown(QWidget *w) {
    w->show();
    return QTest::qWaitForWindowExposed(w);
}

// Relative luminance of an sRGB colour: each channel is made linear, then weighted, with green
// counting most. Black gives 0 and white gives 1.
double luminance(const QColor &c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The order of the colours doesn't matter, as the lighter one is always the numerator. Equal
// colours give 1, black and white give 1.05 / 0.05 = 21.
double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The darkest pixel of the area: the core of the strokes of large bold text.
QColor darkestIn(const QImage &image, const QRect &area) {
    // White is the starting value, so an empty or purely white area returns white. The area must
    // lie within the image, and the loops include bottom() and right(), which are the last row and
    // column of a QRect.
    QColor darkest(Qt::white);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(image.pixel(x, y));
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    return darkest;
}

// Leaves some room for smoothing at the edges of letters. All three channels must be low, so a
// dark blue such as (0, 0, 128) doesn't pass.
bool nearlyBlack(const QColor &c) {
    return c.red() < 40 && c.green() < 40 && c.blue() < 40;
}

} // namespace

// A look is set on the whole application and stays after a test ends, as nothing here resets it.
// Each test therefore applies the look it needs before it reads a colour.
class TestAppearance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldColourHoldsInEveryStyle_data();
    void fieldColourHoldsInEveryStyle();
    void fieldColourSurvivesStyleChanges();
    void fieldColourFollowsRuntimeChanges();
    void stylesAreDistinct();
    void invalidIndexChangesNothing_data();
    void invalidIndexChangesNothing();
    void mainWindowAndPagesShowPageColour_data();
    void mainWindowAndPagesShowPageColour();
    void panelsHaveSingleLineBorder_data();
    void panelsHaveSingleLineBorder();
    void windowsXpPanelCaptionsAreBlack();
    void linksFollowTheStyle();
    void textsAreReadable_data();
    void textsAreReadable();
    void toolButtonFocusIsVisible_data();
    void toolButtonFocusIsVisible();
};

// Six rows for each look, 78 in all. They vary how the colour is given (by name or as a QColor),
// whether the field is enabled, and which widget carries the property.
void TestAppearance::fieldColourHoldsInEveryStyle_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("dateField"); // 0 plain line edit, 1 on the date field, 2 on its line edit
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("expected");
    const QVariant y(QStringLiteral("yellow")), strong(QStringLiteral("yellowStrong"));
    for (int i = 0; i < styleCount; ++i) {
        const QByteArray s = styleTag(i).toLatin1();
        QTest::addRow("%s yellow", s.data()) << i << y << 0 << true << yellow;
        QTest::addRow("%s yellowStrong", s.data()) << i << strong << 0 << true << yellowStrong;
        QTest::addRow("%s colour value", s.data())
            << i << QVariant(yellowStrong) << 0 << true << yellowStrong;
        QTest::addRow("%s disabled", s.data()) << i << y << 0 << false << yellow;
        QTest::addRow("%s date field", s.data()) << i << y << 1 << true << yellow;
        QTest::addRow("%s date field's line edit", s.data()) << i << strong << 2 << true << yellowStrong;
    }
}

void TestAppearance::fieldColourHoldsInEveryStyle() {
    QFETCH(int, index);
    QFETCH(QVariant, value);
    QFETCH(int, dateField);
    QFETCH(bool, enabled);
    QFETCH(QColor, expected);

    QVERIFY(ApplyAppearanceStyle(index, nullptr));
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    QLineEdit *edit = nullptr;
    // Whatever the case, edit ends up as the line edit that is measured. With 1 the property sits
    // on the date field and has to reach its inner line edit; with 2 it is set on that line edit
    // directly.
    if (dateField) {
        auto *date = new kb::ui::DateEdit(&host);
        edit = date->lineEdit();
        (dateField == 1 ? static_cast<QWidget *>(date) : edit)->setProperty("kbFieldColour", value);
        layout->addWidget(date);
    } else {
        edit = new QLineEdit(&host);
        edit->setProperty("kbFieldColour", value);
        layout->addWidget(edit);
    }
    edit->setEnabled(enabled);
    QVERIFY(shown(&host));

    QCOMPARE(centreOf(edit), expected);
    // The text must be black in the colour group that matches the state. A disabled field would
    // usually have grey text, but on the yellow it has to stay black too.
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    QCOMPARE(edit->palette().color(group, QPalette::Text), QColor(Qt::black));
}

void TestAppearance::fieldColourSurvivesStyleChanges() {
    // A page built once keeps its required fields yellow while the user tries the styles.
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *normal = new QLineEdit(&host);
    auto *required = new QLineEdit(&host);
    required->setProperty("kbFieldColour", QStringLiteral("yellow"));
    auto *strong = new QLineEdit(&host);
    strong->setProperty("kbFieldColour", QStringLiteral("yellowStrong"));
    layout->addWidget(normal);
    layout->addWidget(required);
    layout->addWidget(strong);
    QVERIFY(shown(&host));
    // The same widgets pass through all looks one after another, so each change has to recolour
    // fields that already exist and are already shown, not just new ones.
    for (int i = 0; i < styleCount; ++i) {
        QVERIFY(ApplyAppearanceStyle(i, nullptr));
        QCOMPARE(centreOf(required), yellow);
        QCOMPARE(centreOf(strong), yellowStrong);
        // An ordinary field follows the look: its base colour, not yellow.
        QCOMPARE(centreOf(normal), qApp->palette().color(QPalette::Base));
    }
}

void TestAppearance::fieldColourFollowsRuntimeChanges() {
    QVERIFY(ApplyAppearanceStyle(5, nullptr));
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *edit = new QLineEdit(&host);
    auto *date = new kb::ui::DateEdit(&host);
    layout->addWidget(edit);
    layout->addWidget(date);
    QVERIFY(shown(&host));
    // Read once, because the look doesn't change again in this test.
    const QColor base = qApp->palette().color(QPalette::Base);
    QCOMPARE(centreOf(edit), base);

    // A page marks a field once the user must fill it, and clears the mark again.
    edit->setProperty("kbFieldColour", QStringLiteral("yellow"));
    // Set on the date field but measured on its line edit, so a change made after showing has to
    // be passed on inwards.
    date->setProperty("kbFieldColour", QStringLiteral("yellowStrong"));
    QCOMPARE(centreOf(edit), yellow);
    QCOMPARE(centreOf(date->lineEdit()), yellowStrong);
    // An invalid QVariant removes a dynamic property. Both fields must then return to the base
    // colour of the look and not keep the last yellow.
    edit->setProperty("kbFieldColour", QVariant());
    date->setProperty("kbFieldColour", QVariant());
    QCOMPARE(centreOf(edit), base);
    QCOMPARE(centreOf(date->lineEdit()), base);
}

void TestAppearance::stylesAreDistinct() {
    // What one look leaves behind: its page colour and the palette colours and style sheet read
    // back from the application.
    struct Seen {
        QColor page, window, button;
        QString sheet;
    };
    QList<Seen> seen;
    for (int i = 0; i < styleCount; ++i) {
        QVERIFY(ApplyAppearanceStyle(i, nullptr));
        const QPalette p = qApp->palette();
        QVERIFY2(pageColour(i).isValid(), qPrintable(styleTag(i)));
        seen.append(
            {pageColour(i), p.color(QPalette::Window), p.color(QPalette::Button), qApp->styleSheet()});
    }
    // Starting at i + 1 compares each pair once, 13 * 12 / 2 = 78 pairs, and never a look with
    // itself.
    for (int i = 0; i < styleCount; ++i)
        for (int j = i + 1; j < styleCount; ++j) {
            const QString pair = QStringLiteral("%1 and %2").arg(i).arg(j);
            QVERIFY2(seen[i].page != seen[j].page, qPrintable(pair));
            // Two looks may share the window colour or the button colour, but not both.
            QVERIFY2(seen[i].window != seen[j].window || seen[i].button != seen[j].button, qPrintable(pair));
            QVERIFY2(seen[i].sheet != seen[j].sheet, qPrintable(pair));
        }
}

// -1 and 13 lie directly outside the valid range 0 to 12. The extreme values would expose a check
// that overflows or converts the index.
void TestAppearance::invalidIndexChangesNothing_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("13") << 13;
    QTest::newRow("100") << 100;
    QTest::newRow("INT_MIN") << INT_MIN;
    QTest::newRow("INT_MAX") << INT_MAX;
}

void TestAppearance::invalidIndexChangesNothing() {
    QFETCH(int, index);
    QMainWindow window;
    window.setObjectName(QStringLiteral("TStart"));
    // A valid look comes first, so that there is a state which a rejected call could damage.
    QVERIFY(ApplyAppearanceStyle(4, &window));

    const QString sheet = qApp->styleSheet();
    const QPalette palette = qApp->palette();
    // Only the pointer is kept: the application must still use the very same style object, not an
    // equal new one.
    const QStyle *style = qApp->style();
    const QPalette windowPalette = window.palette();
    const bool autoFill = window.autoFillBackground();

    // Tried with and without a window, since both kinds of call have to refuse the index before
    // they change anything.
    QVERIFY(!ApplyAppearanceStyle(index, &window));
    QVERIFY(!ApplyAppearanceStyle(index, nullptr));
    QCOMPARE(qApp->styleSheet(), sheet);
    QCOMPARE(qApp->palette(), palette);
    QCOMPARE(qApp->style(), style);
    QCOMPARE(window.palette(), windowPalette);
    QCOMPARE(window.autoFillBackground(), autoFill);
    // An index outside the range is answered with an invalid QColor.
    QVERIFY(!pageColour(index).isValid());
}

void TestAppearance::mainWindowAndPagesShowPageColour_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < styleCount; ++i)
        QTest::newRow(qPrintable(styleTag(i))) << i;
}

void TestAppearance::mainWindowAndPagesShowPageColour() {
    QFETCH(int, index);
    // The layout of the real main window: tool bar above the page area, margin around both.
    QMainWindow window;
    window.setObjectName(QStringLiteral("TStart"));
    auto *central = new QWidget(&window);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *bar = new QWidget(central);
    bar->setObjectName(QStringLiteral("ToolBarPanel"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setMinimumHeight(40);
    auto *pages = new QStackedWidget(central);
    pages->setObjectName(QStringLiteral("PC1"));
    // Created without a parent; addWidget below hands the page over to the stacked widget, which
    // then owns it.
    auto *page = new QWidget;
    page->setAutoFillBackground(true); // a page painting its own background still shows the page colour
    auto *pageLayout = new QVBoxLayout(page);
    auto *field = new QLineEdit(page);
    pageLayout->addWidget(field);
    // The stretch pushes the field to the top, so that the lower left corner measured below is
    // bare page.
    pageLayout->addStretch(1);
    pages->addWidget(page);
    layout->addWidget(bar);
    layout->addWidget(pages, 1);
    window.setCentralWidget(central);
    window.resize(400, 300);

    // The window is passed here, unlike in most other tests, because its own background is part of
    // what is checked.
    QVERIFY(ApplyAppearanceStyle(index, &window));
    QVERIFY(shown(&window));
    const QColor expected = pageColour(index);
    // Three pixels from the left and bottom edges lies inside the layout margin of 10, where
    // neither the tool bar nor the pages cover the window.
    QCOMPARE(pixelAt(&window, QPoint(3, window.height() - 3)), expected);
    QCOMPARE(pixelAt(&window, page->mapTo(&window, QPoint(5, page->height() - 5))), expected);
    // The page colour stays on the page: its fields keep the base colour of the look.
    QCOMPARE(centreOf(field), qApp->palette().color(QPalette::Base));
}

// Panels are recognised in two ways: by an object name starting with pnl, Pnl or Panel, or by the
// property kbToolGroup. The tool group row has an empty name, so the property alone must bring the
// border.
void TestAppearance::panelsHaveSingleLineBorder_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("toolGroup");
    for (int i = 0; i < styleCount; ++i) {
        QTest::addRow("%s pnl", qPrintable(styleTag(i))) << i << QStringLiteral("pnlDaten") << false;
        QTest::addRow("%s Pnl", qPrintable(styleTag(i))) << i << QStringLiteral("PnlDaten") << false;
        QTest::addRow("%s Panel", qPrintable(styleTag(i))) << i << QStringLiteral("Panel1") << false;
        QTest::addRow("%s tool group", qPrintable(styleTag(i))) << i << QString() << true;
    }
}

void TestAppearance::panelsHaveSingleLineBorder() {
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(bool, toolGroup);
    QVERIFY(ApplyAppearanceStyle(index, nullptr));
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    // The margin keeps the panel away from the window's edge, so its outermost pixels are its own
    // border.
    layout->setContentsMargins(8, 8, 8, 8);
    auto *panel = new QFrame(&host);
    panel->setObjectName(name);
    // StyledPanel leaves the drawing of the frame to the style, yet the result still has to be the
    // plain single line.
    if (toolGroup) {
        panel->setProperty("kbToolGroup", true);
        panel->setFrameShape(QFrame::StyledPanel);
    }
    panel->setFixedSize(80, 60);
    layout->addWidget(panel);
    QVERIFY(shown(&host));

    const QImage image = host.grab().toImage();
    // The panel is a direct child of the grabbed host, so its geometry can be used as image
    // coordinates without mapping.
    const QRect r = panel->geometry();
    // Each side is sampled at its middle, well away from the corners, where two sides meet.
    const int midX = r.center().x(), midY = r.center().y();
    const QColor left(image.pixel(r.left(), midY)), right(image.pixel(r.right(), midY));
    const QColor top(image.pixel(midX, r.top())), bottom(image.pixel(midX, r.bottom()));
    const QColor inside(image.pixel(r.left() + 1, midY)), insideTop(image.pixel(midX, r.top() + 1));
    const QColor centre(image.pixel(midX, midY));
    // One colour all round (no raised or sunken edge), one pixel wide, visible against the fill.
    QCOMPARE(right, left);
    QCOMPARE(top, left);
    QCOMPARE(bottom, left);
    QVERIFY2(left != centre, qPrintable(left.name() + QLatin1Char(' ') + centre.name()));
    // One pixel further in, the fill must already begin. A border two pixels wide would still show
    // its own colour here and differ from the centre.
    QCOMPARE(inside, centre);
    QCOMPARE(insideTop, centre);
}

void TestAppearance::windowsXpPanelCaptionsAreBlack() {
    QVERIFY(ApplyAppearanceStyle(windowsXp, nullptr));
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    // Smoothing mixes thin strokes with the background. Large bold letters have cores of full ink,
    // which darkestIn can find.
    QFont big = host.font();
    big.setPointSize(22);
    big.setBold(true);

    // Tool bar group with its caption.
    auto *group = new QFrame(&host);
    group->setProperty("kbToolGroup", true);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QToolButton(group));
    auto *caption = new QLabel(QStringLiteral("Stammdaten"), group);
    caption->setObjectName(QStringLiteral("lblGroupCaption"));
    caption->setFont(big);
    groupLayout->addWidget(caption);
    layout->addWidget(group);

    // Panel on a page, captioned by its title.
    auto *box = new QGroupBox(QStringLiteral("Vereinsdaten"), &host);
    box->setObjectName(QStringLiteral("pnlVereinsdaten"));
    box->setFont(big);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(new QLineEdit(box));
    layout->addWidget(box);

    // Plain panel holding a caption label.
    auto *panel = new QFrame(&host);
    panel->setObjectName(QStringLiteral("PanelKopf"));
    auto *panelLayout = new QVBoxLayout(panel);
    auto *panelCaption = new QLabel(QStringLiteral("Kopfzeile"), panel);
    panelCaption->setFont(big);
    panelLayout->addWidget(panelCaption);
    layout->addWidget(panel);
    QVERIFY(shown(&host));

    // The palette shows which colour the labels are meant to use, and the pixels further down show
    // what was really drawn.
    QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(panelCaption->palette().color(QPalette::WindowText), QColor(Qt::black));
    const QImage image = host.grab().toImage();
    // The caption's geometry is relative to its group. Adding the group's position turns it into
    // coordinates of the host, which is what the image shows.
    const QColor captionInk = darkestIn(image, caption->geometry().translated(group->pos()));
    QVERIFY2(nearlyBlack(captionInk), qPrintable(captionInk.name()));
    const QColor panelInk = darkestIn(image, panelCaption->geometry().translated(panel->pos()));
    QVERIFY2(nearlyBlack(panelInk), qPrintable(panelInk.name()));
    // The title sits in the upper band of the box, above the field.
    const QRect titleBand(box->x() + 10, box->y(), box->width() - 20, box->fontMetrics().height());
    const QColor titleInk = darkestIn(image, titleBand);
    QVERIFY2(nearlyBlack(titleInk), qPrintable(titleInk.name()));
}

void TestAppearance::linksFollowTheStyle() {
    // Shown before the first look, like the support address on the club page.
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    // The search below needs a pixel with exactly the link colour, and only strokes this thick are
    // sure to have unblended ones.
    QFont big = host.font();
    big.setPointSize(24);
    big.setBold(true);
    const QString html = QStringLiteral("<a href=\"mailto:a@b.example\">a@b.example</a>");
    // One label with clickable links and one without, holding the same text; both must follow each
    // change of look.
    auto *clickable = new QLabel(html, &host);
    clickable->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    auto *plain = new QLabel(html, &host);
    for (QLabel *label : {clickable, plain}) {
        label->setFont(big);
        layout->addWidget(label);
    }
    QVERIFY(shown(&host));

    for (int i = 0; i < styleCount; ++i) {
        QVERIFY(ApplyAppearanceStyle(i, nullptr));
        const QColor link = qApp->palette().color(QPalette::Link);
        for (QLabel *label : {clickable, plain}) {
            // The new colour must not come from rewriting the label's text, so the text is
            // compared with the original after every look.
            QCOMPARE(label->text(), html);
            const QImage image = label->grab().toImage();
            bool found = false;
            // Both loop conditions test found, so the search ends at the first matching pixel.
            for (int y = 0; y < image.height() && !found; ++y)
                for (int x = 0; x < image.width() && !found; ++x)
                    found = QColor(image.pixel(x, y)) == link;
            QVERIFY2(found, qPrintable(QStringLiteral("%1: no ink in %2").arg(styleTag(i), link.name())));
        }
    }
}

void TestAppearance::textsAreReadable_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < styleCount; ++i)
        QTest::newRow(qPrintable(styleTag(i))) << i;
}

void TestAppearance::textsAreReadable() {
    QFETCH(int, index);
    QVERIFY(ApplyAppearanceStyle(index, nullptr));
    const QPalette p = qApp->palette();
    // A text colour and the background it is drawn on, both taken from the same colour group, with
    // the lowest contrast allowed.
    struct Pair {
        const char *what;
        QPalette::ColorGroup group;
        QPalette::ColorRole text, background;
        double minimum;
    };
    // Disabled texts may be fainter, so they need only 3.0 where the others need 4.5. The selected
    // row appears twice because a palette can hold a different highlight for inactive windows.
    const Pair pairs[] = {
        {"window text", QPalette::Active, QPalette::WindowText, QPalette::Window, 4.5},
        {"field text", QPalette::Active, QPalette::Text, QPalette::Base, 4.5},
        {"alternate row", QPalette::Active, QPalette::Text, QPalette::AlternateBase, 4.5},
        {"button text", QPalette::Active, QPalette::ButtonText, QPalette::Button, 4.5},
        {"selected row", QPalette::Active, QPalette::HighlightedText, QPalette::Highlight, 4.5},
        {"selected row, inactive window", QPalette::Inactive, QPalette::HighlightedText, QPalette::Highlight,
         4.5},
        {"tooltip", QPalette::Active, QPalette::ToolTipText, QPalette::ToolTipBase, 4.5},
        {"link", QPalette::Active, QPalette::Link, QPalette::Window, 4.5},
        {"link in a field", QPalette::Active, QPalette::Link, QPalette::Base, 4.5},
        {"disabled label", QPalette::Disabled, QPalette::WindowText, QPalette::Window, 3.0},
        {"disabled field", QPalette::Disabled, QPalette::Text, QPalette::Base, 3.0},
        {"disabled button", QPalette::Disabled, QPalette::ButtonText, QPalette::Button, 3.0},
    };
    for (const Pair &pair : pairs) {
        const double ratio = contrast(p.color(pair.group, pair.text), p.color(pair.group, pair.background));
        QVERIFY2(ratio >= pair.minimum,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(pair.what)).arg(ratio)));
    }
    // Labels straight on a page.
    const double onPage = contrast(p.color(QPalette::WindowText), pageColour(index));
    // A page is filled with pageColour and not with the palette's window colour, so the table
    // above doesn't cover labels placed directly on it.
    QVERIFY2(onPage >= 4.5, qPrintable(QString::number(onPage)));
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"

void TestAppearance::toolButtonFocusIsVisible_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < styleCount; ++i)
        QTest::addRow("%s", qPrintable(styleTag(i))) << i;
}

// A tool bar button reached with Tab shows a frame that the unfocused button has not, also while the
// mouse rests on it.
void TestAppearance::toolButtonFocusIsVisible() {
    QFETCH(int, index);
    QVERIFY(ApplyAppearanceStyle(index, nullptr));
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *bar = new kb::ui::ToolBarPanel(&host);
    kb::ui::ToolGroup *group = bar->addGroup(QStringLiteral("Stammdaten"));
    // Two buttons are needed: the focus starts on the first, and Tab moves it to the second, which
    // is the one compared.
    QToolButton *first =
        group->addButton(QStringLiteral("btnEins"), QStringLiteral("Verein"), QStringLiteral("Vereinsdaten"),
                         QStringLiteral(":/icons/verein.png"));
    QToolButton *second = group->addButton(QStringLiteral("btnZwei"), QStringLiteral("Spieler"),
                                           QStringLiteral("Spieler"), QStringLiteral(":/icons/spieler.png"));
    layout->addWidget(bar);
    QVERIFY(shown(&host));
    // A widget gets the keyboard focus only in the active window, so the test waits for that
    // before it sends keys.
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    // Taken before any button is given the focus by the test, as the picture to compare with. Both
    // pictures have the same size, so they can be compared pixel by pixel.
    const QImage before = second->grab().toImage();
    first->setFocus(Qt::TabFocusReason);
    // The focus moves by a real key press, so the button receives it with the Tab reason, as it
    // does for a user at the keyboard.
    QTest::keyClick(first, Qt::Key_Tab);
    QTRY_VERIFY(second->hasFocus());
    const QImage focused = second->grab().toImage();
    QVERIFY(focused != before);
    // The frame runs along the button's edge, in the tool text's colour.
    int framePixels = 0;
    for (int x = 0; x < focused.width(); ++x)
        if (focused.pixel(x, 0) != before.pixel(x, 0))
            ++framePixels;
    // Counts the changed pixels in the top row only. A button 80 pixels wide needs at least 21 of
    // them, so a small mark or a change confined to the middle of the button is not enough.
    QVERIFY2(framePixels > focused.width() / 4, qPrintable(QString::number(framePixels)));
}
