/*
 * Shows a month as a popup with six weeks of days and reports the chosen day through the signal
 * picked. Moves to another month go through setShownMonth, which keeps them within the allowed
 * range and refreshes title and buttons. Layout, painting and hit testing share the same metrics
 * and the same first shown day, so the cell under the mouse is the cell that was drawn. Mouse and
 * keyboard both end in pick, which refuses days before the minimum.
 */
#include "calendarpopup.h"

#include "core/clock.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

namespace kb::ui {
namespace {

// Fixed colours so that marked days read the same under every style and palette.
const QColor holidayText(190, 0, 0);
const QColor holidayBackground(255, 228, 228);

// Months are compared by their first day, so a minimum in the middle of a month does not shut out
// that month.
QDate firstOfMonth(const QDate &d) {
    return QDate(d.year(), d.month(), 1);
}

} // namespace

CalendarPopup::CalendarPopup(QWidget *parent) : QWidget(parent, Qt::Popup) {
    setObjectName(QStringLiteral("kalender"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and the day under the
    // mouse would not light up.
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    // The buttons and labels must exist before setShownMonth, which writes the title and enables
    // the buttons, and before computeMetrics, which asks a button for its size.
    buildNavigation();
    buildHeadings();

    const QDate today = Clock::today();
    m_year = today.year();
    m_month = today.month();
    setShownMonth(m_year, m_month);
    m_metrics = computeMetrics();
    setFixedSize(sizeHint());
    // Called directly because a widget that is not yet visible gets its resize event only when it
    // is shown.
    relayout();
}

// The buttons a month or a year back and forth.
void CalendarPopup::buildNavigation() {
    const auto makeButton = [this](const char *name, const QString &glyph, const QString &hint, int months) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(glyph);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        QFont bold;
        bold.setBold(true);
        b->setFont(bold);
        // Holding the button down repeats the click, so the months keep running.
        b->setAutoRepeat(true);
        // Keys stay with the popup, which owns the keyboard cursor.
        b->setFocusPolicy(Qt::NoFocus);
        // The signed step is bound to each button; a year is simply 12 months, so all four share
        // stepMonths.
        connect(b, &QToolButton::clicked, this, [this, months] { stepMonths(months); });
        return b;
    };
    m_prevYear = makeButton("btnVorjahr", QStringLiteral("\u00ab"), QStringLiteral("vorheriges Jahr"), -12);
    m_prevMonth = makeButton("btnVormonat", QStringLiteral("\u2039"), QStringLiteral("vorheriger Monat"), -1);
    m_nextMonth =
        makeButton("btnNaechsterMonat", QStringLiteral("\u203a"), QStringLiteral("nächster Monat"), 1);
    m_nextYear =
        makeButton("btnNaechstesJahr", QStringLiteral("\u00bb"), QStringLiteral("nächstes Jahr"), 12);
}

// The month shown and the names of the weekdays, Sunday in the holiday colour.
void CalendarPopup::buildHeadings() {
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblMonat"));
    m_title->setAlignment(Qt::AlignCenter);
    // Only the weight is set, so the label still follows the popup's font.
    QFont bold;
    bold.setBold(true);
    m_title->setFont(bold);

    // Weekdays count as in Qt, from 1 for Monday to 7 for Sunday, hence the shift by one for the
    // array.
    for (int dow = 1; dow <= 7; ++dow) {
        QLabel *name = new QLabel(dayAbbreviation(dow), this);
        name->setObjectName(QStringLiteral("lblWochentag%1").arg(dow));
        name->setAlignment(Qt::AlignCenter);
        name->setFont(bold);
        // Clicks and hovers belong to the popup.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (dow == Qt::Sunday) {
            // Changes a copy of the label's palette, so only the text colour of this one label
            // differs.
            QPalette pal = name->palette();
            pal.setColor(QPalette::WindowText, holidayText);
            name->setPalette(pal);
        }
        m_dayNames[dow - 1] = name;
    }
}

CalendarPopup::~CalendarPopup() = default;

QString CalendarPopup::monthAbbreviation(int month) {
    static const char *const names[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                        "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // A month outside 1 to 12 gives an empty text instead of reading past the table.
    return month >= 1 && month <= 12 ? QLatin1String(names[month - 1]) : QString();
}

QString CalendarPopup::dayAbbreviation(int dayOfWeek) {
    static const char *const names[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QLatin1String(names[dayOfWeek - 1]) : QString();
}

void CalendarPopup::setShownMonth(int year, int month) {
    QDate first(year, month, 1);
    // An impossible month such as 13 leaves the shown month as it was.
    if (!first.isValid())
        return;
    // Too early a month is replaced by that of the minimum: with a minimum in mid-May, a request
    // for April shows May. The year buttons rely on this when a full step would go too far.
    if (m_minimum.isValid() && first < firstOfMonth(m_minimum))
        first = firstOfMonth(m_minimum);
    if (first.year() > 9999)
        first = QDate(9999, 12, 1);
    m_year = first.year();
    m_month = first.month();
    m_title->setText(monthAbbreviation(m_month) + QLatin1Char(' ') + QString::number(m_year));
    updateNavigation();
    update();
}

void CalendarPopup::setSelectedDate(const QDate &date) {
    // An invalid date clears the selection. The shown month does not follow, so the chosen day may
    // lie outside the visible grid.
    m_selected = date.isValid() ? date : QDate();
    update();
}

void CalendarPopup::setMinimumDate(const QDate &date) {
    m_minimum = date.isValid() ? date : QDate();
    // Setting the current month again moves the view forward if it now lies before the minimum,
    // and refreshes the buttons in any case. The selection is left alone, even if it has become
    // too early.
    setShownMonth(m_year, m_month);
}

bool CalendarPopup::isPickable(const QDate &date) const {
    // The minimum itself can be picked; without a minimum any valid date can.
    return date.isValid() && (!m_minimum.isValid() || date >= m_minimum);
}

void CalendarPopup::setHolidays(const QHash<QDate, QString> *holidays) {
    // Only the pointer is kept, so the caller's table must live as long as it is set here. Null
    // means no marked days. A change inside the table needs another repaint to show.
    m_holidays = holidays;
    update();
}

QString CalendarPopup::toolTipFor(const QDate &date) const {
    // A day without an entry yields an empty text, on which event() hides the tip.
    return m_holidays && date.isValid() ? m_holidays->value(date) : QString();
}

CalendarPopup::Metrics CalendarPopup::computeMetrics() const {
    const QFontMetrics fm = fontMetrics();
    Metrics m;
    m.margin = 3;
    // The lower bounds keep the popup usable with small fonts, while larger fonts enlarge it. For
    // a cell, two digits 14 pixels wide give 30 and are raised to 32; at 20 pixels the width is
    // 36.
    m.navHeight = qMax(m_prevYear->sizeHint().height(), fm.height() + 8);
    m.headerHeight = fm.height() + 6;
    m.cellWidth = qMax(32, fm.horizontalAdvance(QStringLiteral("00")) + 16);
    m.cellHeight = qMax(23, fm.height() + 7);
    return m;
}

QSize CalendarPopup::sizeHint() const {
    const Metrics &m = metrics();
    // The extra 2 is the gap between navigation and headings, which headerRect must repeat. With
    // cells 32 wide and a margin of 3, the width is 6 + 224 = 230.
    return {2 * m.margin + 7 * m.cellWidth,
            2 * m.margin + m.navHeight + 2 + m.headerHeight + 6 * m.cellHeight};
}

QRect CalendarPopup::headerRect() const {
    const Metrics &m = metrics();
    // Centres the seven columns should the widget be wider than they need.
    const int left = (width() - 7 * m.cellWidth) / 2;
    return {left, m.margin + m.navHeight + 2, 7 * m.cellWidth, m.headerHeight};
}

QRect CalendarPopup::gridRect() const {
    const Metrics &m = metrics();
    const QRect header = headerRect();
    // QRect::bottom() is the last row inside the rectangle, so the grid starts one pixel below it.
    return {header.left(), header.bottom() + 1, 7 * m.cellWidth, 6 * m.cellHeight};
}

QDate CalendarPopup::firstShownDay() const {
    const QDate first(m_year, m_month, 1);
    // Goes back to the Monday on or before the first: a month starting on a Saturday (6) begins
    // five days earlier, one starting on a Monday not at all. At most 6 leading days plus 31 make
    // 37, so 42 cells hold any month.
    return first.addDays(1 - first.dayOfWeek());
}

QRect CalendarPopup::dayRect(const QDate &date) const {
    if (!date.isValid())
        return {};
    const qint64 index = firstShownDay().daysTo(date);
    // A date outside the six weeks has no cell and gives an empty rectangle.
    return index >= 0 && index < 42 ? cellRect(int(index)) : QRect();
}

QRect CalendarPopup::cellRect(int index) const {
    const Metrics &m = metrics();
    const QRect grid = gridRect();
    // Cells count row by row: index 16 is column 2, row 2, both from zero.
    return {grid.left() + index % 7 * m.cellWidth, grid.top() + index / 7 * m.cellHeight, m.cellWidth,
            m.cellHeight};
}

QDate CalendarPopup::dateAt(const QPoint &pos) const {
    const QRect grid = gridRect();
    // Needed before the division, which rounds towards zero and would assign points just left of
    // or above the grid to the first column or row.
    if (!grid.contains(pos))
        return {};
    const Metrics &m = metrics();
    const int column = (pos.x() - grid.left()) / m.cellWidth;
    const int row = (pos.y() - grid.top()) / m.cellHeight;
    // The reverse of cellRect: row 2 and column 2 give day 16 after the first shown one. Days of
    // the neighbouring months are returned too.
    return firstShownDay().addDays(row * 7 + column);
}

void CalendarPopup::stepMonths(int months) {
    // Counting from the first of the month avoids any shortening of the day; the limits are left
    // to setShownMonth.
    const QDate target = QDate(m_year, m_month, 1).addMonths(months);
    setShownMonth(target.year(), target.month());
}

void CalendarPopup::moveSelection(const QDate &to) {
    if (!to.isValid())
        return;
    // A cursor moved past the minimum stops on it instead of being refused, so a large step
    // backwards still has an effect.
    QDate d = to;
    if (m_minimum.isValid() && d < m_minimum)
        d = m_minimum;
    m_selected = d;
    // The view follows the cursor only when it leaves the shown month.
    if (d.year() != m_year || d.month() != m_month)
        setShownMonth(d.year(), d.month());
    update();
}

void CalendarPopup::pick(const QDate &date) {
    // A day that is too early is ignored and the popup stays open. This also covers the Enter key
    // on a selection set from outside before the minimum.
    if (!isPickable(date))
        return;
    m_selected = date;
    // Closed first, so the field gets its focus back from a popup that is already gone.
    close();
    Q_EMIT picked(date);
}

void CalendarPopup::updateNavigation() {
    // One flag serves both back buttons. From June with a minimum in May of the same year, the
    // year button stays enabled and lands on May.
    const bool canGoBack = !m_minimum.isValid() || QDate(m_year, m_month, 1) > firstOfMonth(m_minimum);
    m_prevYear->setEnabled(canGoBack);
    m_prevMonth->setEnabled(canGoBack);
    const bool canGoOn = m_year < 9999 || m_month < 12;
    m_nextMonth->setEnabled(canGoOn);
    m_nextYear->setEnabled(canGoOn);
}

void CalendarPopup::relayout() {
    const Metrics &m = metrics();
    // At least as wide as high, and all four buttons get the same width, so the title stays
    // centred between the pairs.
    const int buttonWidth = qMax(m.navHeight, m_prevYear->sizeHint().width());
    const int top = m.margin;
    int left = m.margin;
    int right = width() - m.margin;
    m_prevYear->setGeometry(left, top, buttonWidth, m.navHeight);
    m_prevMonth->setGeometry(left + buttonWidth, top, buttonWidth, m.navHeight);
    m_nextYear->setGeometry(right - buttonWidth, top, buttonWidth, m.navHeight);
    m_nextMonth->setGeometry(right - 2 * buttonWidth, top, buttonWidth, m.navHeight);
    left += 2 * buttonWidth;
    right -= 2 * buttonWidth;
    // The title takes what the buttons leave, never a negative width.
    m_title->setGeometry(left, top, qMax(0, right - left), m.navHeight);
    const QRect header = headerRect();
    // One pixel less in height leaves the bottom row of the header free for the line drawn by
    // paintEvent.
    for (int i = 0; i < 7; ++i)
        m_dayNames[i]->setGeometry(header.left() + i * m.cellWidth, header.top(), m.cellWidth,
                                   header.height() - 1);
}

void CalendarPopup::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    relayout();
}

void CalendarPopup::changeEvent(QEvent *e) {
    QWidget::changeEvent(e);
    // Font and style both enter the metrics. They are measured anew before sizeHint is used, and
    // the children are placed even if the size stays the same and no resize follows.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        m_metrics = computeMetrics();
        setFixedSize(sizeHint());
        relayout();
    }
}

bool CalendarPopup::event(QEvent *e) {
    if (e->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(e);
        // Outside the grid this is an invalid date, which leads to an empty tip like a day that is
        // no holiday.
        const QDate d = dateAt(help->pos());
        const QString tip = toolTipFor(d);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, dayRect(d));
        // Handled in both cases, so the base class does not add a tip of its own. The cell passed
        // to showText makes the tip vanish once the mouse leaves that day.
        return true;
    }
    return QWidget::event(e);
}

void CalendarPopup::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QPalette &pal = palette();

    p.setPen(pal.color(QPalette::Mid));
    // A one pixel pen draws the right and bottom edges just outside the given size, so the
    // rectangle is shrunk to stay visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect header = headerRect();
    p.fillRect(header, pal.color(QPalette::AlternateBase));
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(header.bottomLeft(), header.bottomRight());

    const QDate today = Clock::today();
    const QDate first = firstShownDay();
    const QColor disabledBackground = pal.color(QPalette::Disabled, QPalette::Window);
    for (int i = 0; i < 42; ++i) {
        const QDate d = first.addDays(i);
        const QRect cell = cellRect(i).adjusted(1, 1, -1, -1);
        // Comparing the month alone is enough, since 42 days cannot reach the same month of
        // another year.
        const bool inMonth = d.month() == m_month;
        const bool pickable = isPickable(d);
        const bool marked = m_holidays && m_holidays->contains(d);

        QColor text = inMonth ? pal.color(QPalette::Text) : pal.color(QPalette::Disabled, QPalette::Text);
        // The states have a fixed rank: a day that cannot be picked looks disabled even if
        // selected or a holiday, and the selection covers the holiday colour.
        if (!pickable) {
            p.fillRect(cell, disabledBackground);
            text = pal.color(QPalette::Disabled, QPalette::Text);
        } else if (d == m_selected) {
            p.fillRect(cell, pal.color(QPalette::Highlight));
            text = pal.color(QPalette::HighlightedText);
        } else {
            if (marked) {
                p.fillRect(cell, holidayBackground);
                text = inMonth ? holidayText : holidayText.lighter(170);
            }
            // The translucent colour lies over the holiday background, so a marked day remains
            // recognisable under the mouse.
            if (d == m_hover) {
                QColor hover = pal.color(QPalette::Highlight);
                hover.setAlpha(50);
                p.fillRect(cell, hover);
            }
        }
        // Today's frame is drawn after the background, so it shows in every state.
        if (d == today) {
            p.setPen(QPen(pal.color(QPalette::Text), 1));
            p.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        p.setPen(text);
        p.drawText(cell, Qt::AlignCenter, QString::number(d.day()));
    }
}

void CalendarPopup::keyPressEvent(QKeyEvent *e) {
    // Ctrl or Shift turns the page keys from months to years; the other keys ignore it.
    const bool yearStep = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    QDate base = m_selected;
    if (!base.isValid()) {
        // Without a chosen day the cursor starts on today, or on the shown month when today is elsewhere.
        base = Clock::today();
        if (base.year() != m_year || base.month() != m_month)
            base = QDate(m_year, m_month, 1);
    }
    switch (e->key()) {
    case Qt::Key_Left:
        // Without a selection the first arrow key only puts the cursor on the starting day, so the
        // user sees it before it moves. The other arrow keys do the same.
        moveSelection(m_selected.isValid() ? base.addDays(-1) : base);
        break;
    case Qt::Key_Right:
        moveSelection(m_selected.isValid() ? base.addDays(1) : base);
        break;
    case Qt::Key_Up:
        moveSelection(m_selected.isValid() ? base.addDays(-7) : base);
        break;
    case Qt::Key_Down:
        moveSelection(m_selected.isValid() ? base.addDays(7) : base);
        break;
    case Qt::Key_PageUp:
        // Unlike the arrows, the page keys step at once from the starting day. Qt shortens the day
        // where needed, so the 31st of March goes to the last day of February.
        moveSelection(yearStep ? base.addYears(-1) : base.addMonths(-1));
        break;
    case Qt::Key_PageDown:
        moveSelection(yearStep ? base.addYears(1) : base.addMonths(1));
        break;
    case Qt::Key_Home:
        moveSelection(QDate(base.year(), base.month(), 1));
        break;
    case Qt::Key_End:
        moveSelection(QDate(base.year(), base.month(), base.daysInMonth()));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Without a selection nothing is picked, but the key is still consumed.
        if (m_selected.isValid())
            pick(m_selected);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(e);
        // Skips the accept() below, so the base class decides what becomes of an unknown key.
        return;
    }
    e->accept();
}

void CalendarPopup::mousePressEvent(QMouseEvent *e) {
    if (!rect().contains(e->position().toPoint())) {
        // Outside the popup: the base class closes it.
        QWidget::mousePressEvent(e);
        return;
    }
    const QDate d = dateAt(e->position().toPoint());
    // Remembers the day only for the left button on a day that can be picked; any other press
    // clears what was remembered.
    m_pressed = e->button() == Qt::LeftButton && isPickable(d) ? d : QDate();
    e->accept();
}

void CalendarPopup::mouseReleaseEvent(QMouseEvent *e) {
    const QDate d = dateAt(e->position().toPoint());
    // Taken over and cleared before picking, so no old press can pair with a later release.
    // Releasing on another day picks nothing, which lets the user change their mind by dragging
    // away.
    const QDate pressed = m_pressed;
    m_pressed = QDate();
    if (e->button() == Qt::LeftButton && d.isValid() && d == pressed)
        pick(d);
    e->accept();
}

void CalendarPopup::mouseMoveEvent(QMouseEvent *e) {
    const QDate d = dateAt(e->position().toPoint());
    // Days before the minimum do not light up, in line with pick refusing them.
    const QDate hover = isPickable(d) ? d : QDate();
    // Repaints only when the mouse reaches another day, not on each small movement within a cell.
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
    QWidget::mouseMoveEvent(e);
}

void CalendarPopup::leaveEvent(QEvent *e) {
    // Otherwise the last day touched would stay lit after the mouse has gone.
    if (m_hover.isValid()) {
        m_hover = QDate();
        update();
    }
    QWidget::leaveEvent(e);
}

void CalendarPopup::wheelEvent(QWheelEvent *e) {
    // Turning the wheel up goes to the previous month, by one month per event whatever the size of
    // the turn. Purely horizontal scrolling has no vertical part and changes nothing.
    const int delta = e->angleDelta().y();
    if (delta != 0)
        stepMonths(delta > 0 ? -1 : 1);
    e->accept();
}

} // namespace kb::ui
