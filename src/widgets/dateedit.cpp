#include "dateedit.h"

#include "calendarpopup.h"
#include "core/calendar.h"
#include "core/clock.h"
#include "dialogs.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>

#include <functional>

namespace kb::ui {

struct DateEdit::Private {
    QLineEdit *edit = nullptr;
    QToolButton *button = nullptr;
    CalendarPopup *popup = nullptr;
    QObject *filter = nullptr;
    QDate minimum;
    const QHash<QDate, QString> *holidays = nullptr;
    QDate lastDate;      // the date last announced by dateChanged
    bool edited = false; // typed into since editingFinished was last emitted
};

namespace {

// Optional digits shown as blanks: the empty field reads "  .  .    ".
const QString inputMask = QStringLiteral("99.99.9999");

// Room for the ten characters and a little air, not the line edit's generous default; the button
// square beside it, as high as the text.
void fitSizes(QLineEdit *edit, QToolButton *button) {
    const QFontMetrics fm = edit->fontMetrics();
    edit->setFixedWidth(fm.horizontalAdvance(QStringLiteral("00.00.0000")) + fm.averageCharWidth() * 2 + 12);
    const int height = edit->sizeHint().height();
    button->setFixedSize(height, height);
}

// Keeps Alt+Down for the calendar, reports finished editing and puts the cursor at the start of an
// empty field, where typing begins, wherever the user clicked into it.
class EditFilter : public QObject {
public:
    using Finished = std::function<void(bool focusLost)>;
    EditFilter(DateEdit *field, Finished finished) : QObject(field), m_field(field), m_finished(finished) {}

protected:
    bool eventFilter(QObject *watched, QEvent *e) override {
        switch (e->type()) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(e);
            if (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)) {
                m_field->showCalendar();
                return true;
            }
            // Not consumed: a dialog's default button still sees the key.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                m_finished(false);
            break;
        }
        case QEvent::FocusOut:
            // Opening our calendar (or any popup) does not end the editing.
            if (static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason)
                m_finished(true);
            break;
        case QEvent::FontChange:
            if (auto *button = m_field->findChild<QToolButton *>(QStringLiteral("btnKalender")))
                fitSizes(m_field->lineEdit(), button);
            break;
        case QEvent::MouseButtonRelease:
            // The press has placed the cursor already; the release leaves it alone.
            if (m_field->isEmpty())
                m_field->lineEdit()->setCursorPosition(0);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    DateEdit *m_field;
    Finished m_finished;
};

} // namespace

DateEdit::DateEdit(QWidget *parent) : QWidget(parent), d(new Private) {
    d->edit = new QLineEdit(this);
    d->edit->setObjectName(QStringLiteral("edit"));
    d->edit->setInputMask(inputMask);
    // QLineEdit reports nothing for an incomplete mask, yet exactly those entries need checking.
    // Losing the focus counts only after typing, so a message box about the entry does not
    // trigger the check once more.
    d->filter = new EditFilter(this, [this](bool focusLost) {
        if (focusLost && !d->edited)
            return;
        d->edited = false;
        Q_EMIT editingFinished();
    });
    d->edit->installEventFilter(d->filter);

    d->button = new QToolButton(this);
    d->button->setObjectName(QStringLiteral("btnKalender"));
    d->button->setToolTip(QStringLiteral("Kalender öffnen"));
    d->button->setArrowType(Qt::DownArrow);
    d->button->setFocusPolicy(Qt::NoFocus);
    fitSizes(d->edit, d->button);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(d->edit);
    layout->addWidget(d->button);

    setFocusProxy(d->edit);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(d->button, &QToolButton::clicked, this, &DateEdit::showCalendar);
    connect(d->edit, &QLineEdit::textEdited, this, [this] { d->edited = true; });
    connect(d->edit, &QLineEdit::textChanged, this, [this] {
        const QDate now = date();
        if (now != d->lastDate) {
            d->lastDate = now;
            Q_EMIT dateChanged(now);
        }
    });
}

DateEdit::~DateEdit() {
    // The line edit outlives this body and still gets a focus-out when it goes; nothing may reach d then.
    d->edit->removeEventFilter(d->filter);
    disconnect(d->edit, nullptr, this, nullptr);
    delete d;
}

QString DateEdit::emptyText() {
    return QStringLiteral("  .  .    ");
}

QDate DateEdit::date() const {
    return parseGermanDate(text());
}

void DateEdit::setDate(const QDate &date) {
    if (date.isValid() && date != zeroDate())
        d->edit->setText(formatGermanDate(date));
    else
        d->edit->clear();
}

QString DateEdit::text() const {
    // QLineEdit::text() drops the mask's blanks; the shown text keeps them.
    return d->edit->displayText();
}

void DateEdit::setText(const QString &text) {
    d->edit->setText(text);
}

bool DateEdit::isEmpty() const {
    return text().trimmed() == QLatin1String(".  .");
}

void DateEdit::clear() {
    d->edit->clear();
}

void DateEdit::setMinimumDate(const QDate &date) {
    d->minimum = date.isValid() ? date : QDate();
    if (d->popup)
        d->popup->setMinimumDate(d->minimum);
}

QDate DateEdit::minimumDate() const {
    return d->minimum;
}

void DateEdit::setHolidays(const QHash<QDate, QString> *holidays) {
    d->holidays = holidays;
    if (d->popup)
        d->popup->setHolidays(holidays);
}

const QHash<QDate, QString> *DateEdit::holidays() const {
    return d->holidays;
}

QLineEdit *DateEdit::lineEdit() const {
    return d->edit;
}

CalendarPopup *DateEdit::calendar() const {
    return d->popup;
}

void DateEdit::showCalendar() {
    if (!isEnabled() || d->edit->isReadOnly())
        return;
    if (!d->popup) {
        d->popup = new CalendarPopup(this);
        connect(d->popup, &CalendarPopup::picked, this, [this](const QDate &picked) {
            setDate(picked);
            // A picked day is an entry of the user like a typed one.
            d->edited = true;
            d->edit->setFocus(Qt::PopupFocusReason);
            Q_EMIT dayPicked(picked);
        });
    }
    CalendarPopup *popup = d->popup;
    popup->setMinimumDate(d->minimum);
    popup->setHolidays(d->holidays);
    const QDate current = date();
    popup->setSelectedDate(current);
    const QDate shown = current.isValid() ? current : Clock::today();
    popup->setShownMonth(shown.year(), shown.month());

    // Below the field, or above it when the screen ends; never beyond the screen's sides.
    const QSize size = popup->size();
    QPoint pos = mapToGlobal(QPoint(0, height()));
    if (const QScreen *s = screen()) {
        const QRect avail = s->availableGeometry();
        if (pos.y() + size.height() > avail.bottom() + 1)
            pos.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
        pos.setX(qBound(avail.left(), pos.x(), qMax(avail.left(), avail.right() + 1 - size.width())));
        pos.setY(qMax(pos.y(), avail.top()));
    }
    popup->move(pos);
    popup->show();
    popup->setFocus(Qt::PopupFocusReason);
}

bool CheckDateField(DateEdit *field) {
    if (!field || field->isEmpty())
        return false;
    const QDate date = field->date();
    if (date.isValid()) {
        field->setDate(date);
        return true;
    }
    const QString typed = field->text();
    error(field->window(), QStringLiteral("Datum ungültig"),
          QLatin1Char('"') + typed + QStringLiteral("\"\n\nDas eingegebene Datum ist ungültig!"));
    field->clear();
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

void MarkHolidays(DateEdit *field, int region) {
    if (field)
        field->setHolidays(&markedHolidays(region));
}

void SetGridRedraw(QWidget *grid, bool suspend) {
    if (!grid)
        return;
    grid->setUpdatesEnabled(!suspend);
    if (suspend)
        return;
    grid->update();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(grid))
        area->viewport()->update();
}

} // namespace kb::ui
