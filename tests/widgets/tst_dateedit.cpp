// The date field and its drop-down calendar, driven through the real widgets.
#include "core/calendar.h"
#include "core/clock.h"
#include "testutil.h"
#include "widgets/calendarpopup.h"
#include "widgets/dateedit.h"
#include "widgettestutil.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using kb::ui::CalendarPopup;
using kb::ui::DateEdit;
using kbtest::ymd;

namespace {

// A window with the field and a second input to move the focus away to.
struct Form {
    // Owns both inputs as their parent widget, so a Form on the stack frees them when the test
    // function returns, early exits through a failed QVERIFY included.
    QWidget window;
    DateEdit *field;
    QLineEdit *other;

    // Field first, other second: without an explicit tab order Qt follows the order of creation,
    // and editingFinished relies on Tab leading from the field to the other input.
    Form() {
        auto *layout = new QVBoxLayout(&window);
        field = new DateEdit(&window);
        other = new QLineEdit(&window);
        other->setObjectName(QStringLiteral("andere"));
        layout->addWidget(field);
        layout->addWidget(other);
    }
    // Needed before any check of hasFocus(), which is true only inside the active window. Tests
    // that look only at text, dates or signals, such as emptyField and setDate, work without it.
    // The result must be verified by the caller.
    bool show() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // The inner widgets are reached by object name, so renaming them in DateEdit makes these
    // lookups return null.
    QLineEdit *edit() const { return field->findChild<QLineEdit *>(QStringLiteral("edit")); }
    QToolButton *dropDown() const { return field->findChild<QToolButton *>(QStringLiteral("btnKalender")); }
    // Null until the calendar has been opened for the first time. After closing, the popup still
    // exists as a hidden child, which is why tests can ask it for isVisible() once a day has been
    // picked.
    CalendarPopup *popup() const { return field->findChild<CalendarPopup *>(); }
    // With no popup or label the placeholder text is returned, so a QCOMPARE fails with a readable
    // message instead of crashing on a null pointer.
    QString monthLabel() const {
        const QLabel *label = popup() ? popup()->findChild<QLabel *>(QStringLiteral("lblMonat")) : nullptr;
        return label ? label->text() : QStringLiteral("<kein Kalender>");
    }
    QToolButton *popupButton(const QString &name) const {
        return popup() ? popup()->findChild<QToolButton *>(name) : nullptr;
    }
};

// Clicks the popup itself at the centre of the day's cell, since dayRect() answers in the popup's
// coordinates. A day outside the six weeks shown has an invalid rectangle and fails here before
// any click is sent.
void clickDay(CalendarPopup *popup, const QDate &day) {
    const QRect cell = popup->dayRect(day);
    QVERIFY2(cell.isValid(), qPrintable(day.toString(Qt::ISODate) + QStringLiteral(" not in the grid")));
    QTest::mouseClick(popup, Qt::LeftButton, {}, cell.center());
}

} // namespace

// A function with a _data partner runs once for each row added there, and init() and cleanup()
// enclose each of those runs. Every row therefore starts with a fresh dialog recorder and builds
// its own Form.
class TestDateEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void emptyField();
    void typing_data();
    void typing();
    void setDate_data();
    void setDate();
    void editingFinished_data();
    void editingFinished();

    void checkDateField_data();
    void checkDateField();

    void calendarOpensOnFieldsMonth_data();
    void calendarOpensOnFieldsMonth();
    void navigationButtons_data();
    void navigationButtons();
    void weekStartsMonday();
    void holidayToolTips_data();
    void holidayToolTips();
    void noToolTipsWithoutMarking();
    void clickPicksDay_data();
    void clickPicksDay();
    void keyboard_data();
    void keyboard();
    void escapeKeepsDate();
    void minimumDate();
    void markHolidaysSharesOneTable();

    void gridRedraw();

private:
    // Valid only between init() and cleanup(). Its list of shown messages is what checkDateField
    // inspects.
    kb::ui::ScriptedDialogs *m_dialogs = nullptr;
};

void TestDateEdit::init() {
    // Expected values depend on this day: an empty field must open on "Mrz 2017", and
    // clickPicksDay clicks 15 March 2017 without navigating. Changing it means changing those rows
    // too.
    kb::Clock::setFixed(QDateTime(ymd(2017, 3, 15), QTime(12, 0)));
    // Has to exist before a test provokes a message, because the messages are read from its shown
    // list. A new one for each run means that list starts empty and counts can be compared
    // exactly.
    m_dialogs = new kb::ui::ScriptedDialogs;
}

void TestDateEdit::cleanup() {
    delete m_dialogs;
    m_dialogs = nullptr;
    // The null date and time takes back what init() set, so the fixed day does not outlast the
    // test.
    kb::Clock::setFixed(QDateTime());
}

void TestDateEdit::emptyField() {
    Form form;
    QVERIFY(form.edit());
    // An empty field is not an empty string: the two dots stay and blanks hold the places of the
    // eight digits, ten characters in all. Code testing for emptiness has to use isEmpty() or
    // compare with emptyText().
    QCOMPARE(form.field->text(), QStringLiteral("  .  .    "));
    QCOMPARE(form.edit()->displayText(), QStringLiteral("  .  .    "));
    QCOMPARE(DateEdit::emptyText(), QStringLiteral("  .  .    "));
    QVERIFY(form.field->isEmpty());
    QVERIFY(!form.field->date().isValid());
    // The proxy is what lets other tests call setFocus() on the field and then find the focus in
    // the inner line edit.
    QCOMPARE(form.field->focusProxy(), form.edit());

    QVERIFY(form.dropDown());
    QCOMPARE(form.dropDown()->toolTip(), QStringLiteral("Kalender öffnen"));
}

void TestDateEdit::typing_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("date");
    QTest::newRow("full date") << "01.05.2008"
                               << "01.05.2008" << ymd(2008, 5, 1);
    QTest::newRow("digits only") << "01052008"
                                 << "01.05.2008" << ymd(2008, 5, 1);
    // Text and date are separate results: an impossible day stays visible as typed while date() is
    // invalid. Rejecting it is left to CheckDateField.
    QTest::newRow("no such day") << "31.02.2017"
                                 << "31.02.2017" << QDate();
    // Four digits fill day and month, and the year keeps its four blanks. The field is then
    // neither empty nor a valid date.
    QTest::newRow("half typed") << "0105"
                                << "01.05.    " << QDate();
    QTest::newRow("letters refused") << "ab01.05.2008"
                                     << "01.05.2008" << ymd(2008, 5, 1);
}

void TestDateEdit::typing() {
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QDate, date);
    Form form;
    QVERIFY(form.show());
    QSignalSpy changed(form.field, &DateEdit::dateChanged);
    form.other->setFocus();
    // The click lands in the middle of the empty field, yet the keys must fill it from the first
    // digit. "0105" has to give "01.05." and not start in the month or year.
    QTest::mouseClick(form.edit(), Qt::LeftButton, {}, form.edit()->rect().center());
    QTest::keyClicks(form.edit(), keys);
    QCOMPARE(form.field->text(), shown);
    QCOMPARE(form.field->date(), date);
    QVERIFY(!form.field->isEmpty());
    // One signal for a whole entry means the incomplete stages stay silent: while "01.05.2008" is
    // typed the date is invalid up to the last digit, and only that digit reports a change.
    if (date.isValid()) {
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toDate(), date);
    } else {
        QVERIFY(changed.isEmpty());
    }
}

void TestDateEdit::setDate_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date") << ymd(2008, 5, 1) << "01.05.2008";
    QTest::newRow("invalid") << QDate() << "  .  .    ";
    // The zero date stands for "no date" and empties the field. The row after it shows that this
    // is no lower limit: an earlier date, 15 June 1890, is displayed normally.
    QTest::newRow("zero date") << kb::zeroDate() << "  .  .    ";
    QTest::newRow("before the zero date") << ymd(1890, 6, 15) << "15.06.1890";
}

void TestDateEdit::setDate() {
    QFETCH(QDate, date);
    QFETCH(QString, shown);
    Form form;
    // Starts from a real date, set before the spy exists, so that the rows that empty the field
    // also bring a change and the starting value is not counted.
    form.field->setDate(ymd(1999, 12, 31));
    QSignalSpy changed(form.field, &DateEdit::dateChanged);
    form.field->setDate(date);
    QCOMPARE(form.field->text(), shown);
    // The expected date follows from the expected text: for the zero date the field shows blanks,
    // so date() must be invalid and not the zero date that was passed in.
    const QDate expected = shown == DateEdit::emptyText() ? QDate() : date;
    QCOMPARE(form.field->date(), expected);
    QCOMPARE(form.field->isEmpty(), !expected.isValid());
    // Emptying the field is a change too.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toDate(), expected);
}

void TestDateEdit::editingFinished_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("leaveByTab"); // else Return
    QTest::addColumn<int>("expected");
    QTest::newRow("Return after a half entry") << "3102" << false << 1;
    // Return always counts as finishing, typed or not, whereas leaving by Tab counts only after
    // typing, as the last row shows.
    QTest::newRow("Return without typing") << "" << false << 1;
    QTest::newRow("Tab after a half entry") << "3102" << true << 1;
    QTest::newRow("Tab after a full date") << "01052008" << true << 1;
    QTest::newRow("Tab without typing") << "" << true << 0;
}

void TestDateEdit::editingFinished() {
    QFETCH(QString, keys);
    QFETCH(bool, leaveByTab);
    QFETCH(int, expected);
    Form form;
    QVERIFY(form.show());
    QSignalSpy finished(form.field, &DateEdit::editingFinished);
    form.field->setFocus();
    QVERIFY(form.edit()->hasFocus());
    QTest::keyClicks(form.edit(), keys);
    if (leaveByTab) {
        QTest::keyClick(form.edit(), Qt::Key_Tab);
        // A single Tab must reach the other input, so the drop-down button may not be a stop on
        // the way.
        QVERIFY(form.other->hasFocus());
    } else {
        QTest::keyClick(form.edit(), Qt::Key_Return);
    }
    QCOMPARE(finished.size(), expected);

    // Coming back and leaving again without typing is no new entry.
    form.field->setFocus();
    // In the Return rows the focus has never left the field, so this is the first departure after
    // the signal. It must not report the same entry a second time.
    form.other->setFocus();
    QCOMPARE(finished.size(), expected);

    // A field deleted while it has the focus and fresh input reports nothing any more.
    form.field->setFocus();
    QTest::keyClicks(form.edit(), QStringLiteral("12"));
    // Deleting the field also removes it from the window's children, so the Form's destructor does
    // not delete it again. From here on form.field dangles and the helpers using it must not be
    // called; the spy keeps its count.
    delete form.field;
    QCOMPARE(finished.size(), expected);
}

void TestDateEdit::checkDateField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such day") << "31.02.2017" << false
                                 << "\"31.02.2017\"\n\nDas eingegebene Datum ist ungültig!";
    // The message quotes the field's padded text, not the string passed in: "01.05.20" appears
    // with two trailing blanks for the missing year digits.
    QTest::newRow("half typed") << "01.05.20" << false
                                << "\"01.05.20  \"\n\nDas eingegebene Datum ist ungültig!";
    // An empty field also yields false, but without a message. A caller that permits empty dates
    // has to tell the two cases apart with isEmpty().
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("valid") << "01.05.2008" << true << "";
}

void TestDateEdit::checkDateField() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, message);
    Form form;
    QVERIFY(form.show());
    form.field->setText(text);
    // Moves the focus away first. Otherwise the later check that a rejected entry brings it back
    // to the field would prove nothing.
    form.other->setFocus();
    QVERIFY(form.other->hasFocus());

    QCOMPARE(kb::ui::CheckDateField(form.field), valid);
    if (message.isEmpty()) {
        QVERIFY(m_dialogs->shown.isEmpty());
    } else {
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.first().icon, kb::ui::Icon::Error);
        QCOMPARE(m_dialogs->shown.first().title, QStringLiteral("Datum ungültig"));
        QCOMPARE(m_dialogs->shown.first().text, message);
        // A rejected entry is cleared after it has been quoted in the message, so the user starts
        // again from an empty field.
        QCOMPARE(form.field->text(), DateEdit::emptyText());
        QVERIFY(form.edit()->hasFocus());
    }
    if (valid)
        QCOMPARE(form.field->date(), ymd(2008, 5, 1));
}

void TestDateEdit::calendarOpensOnFieldsMonth_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<QString>("month");
    QTest::newRow("field's month, button") << ymd(2008, 5, 1) << false << "Mai 2008";
    QTest::newRow("field's month, Alt+Down") << ymd(2008, 5, 1) << true << "Mai 2008";
    QTest::newRow("empty field: today's month") << QDate() << false << "Mrz 2017";
    QTest::newRow("December") << ymd(1999, 12, 31) << true << "Dez 1999";
}

void TestDateEdit::calendarOpensOnFieldsMonth() {
    QFETCH(QDate, date);
    QFETCH(bool, byKeyboard);
    QFETCH(QString, month);
    Form form;
    QVERIFY(form.show());
    form.field->setDate(date);
    // The popup is created on demand, so it must not exist before the first opening, even though a
    // date has been set.
    QVERIFY(!form.popup());
    if (byKeyboard) {
        form.field->setFocus();
        QTest::keyClick(form.edit(), Qt::Key_Down, Qt::AltModifier);
    } else {
        QTest::mouseClick(form.dropDown(), Qt::LeftButton);
    }
    QVERIFY(form.popup());
    QVERIFY(form.popup()->isVisible());
    QCOMPARE(form.field->calendar(), form.popup());
    QCOMPARE(form.monthLabel(), month);
    // For the empty field this expects an invalid date: today's month is shown, but no day counts
    // as selected.
    QCOMPARE(form.popup()->selectedDate(), date);
    // Opens below the field.
    QVERIFY(form.popup()->geometry().top() >= form.field->mapToGlobal(QPoint(0, form.field->height())).y());
}

void TestDateEdit::navigationButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QStringList>("months"); // after each of three clicks, from May 2008
    QTest::newRow("previous month") << "btnVormonat"
                                    << "vorheriger Monat" << QStringList{"Apr 2008", "Mrz 2008", "Feb 2008"};
    QTest::newRow("next month") << "btnNaechsterMonat"
                                << "nächster Monat" << QStringList{"Jun 2008", "Jul 2008", "Aug 2008"};
    QTest::newRow("previous year") << "btnVorjahr"
                                   << "vorheriges Jahr" << QStringList{"Mai 2007", "Mai 2006", "Mai 2005"};
    QTest::newRow("next year") << "btnNaechstesJahr"
                               << "nächstes Jahr" << QStringList{"Mai 2009", "Mai 2010", "Mai 2011"};
}

void TestDateEdit::navigationButtons() {
    QFETCH(QString, button);
    QFETCH(QString, hint);
    QFETCH(QStringList, months);
    Form form;
    QVERIFY(form.show());
    form.field->setDate(ymd(2008, 5, 1));
    form.field->showCalendar();
    QToolButton *b = form.popupButton(button);
    QVERIFY(b);
    QCOMPARE(b->toolTip(), hint);
    // The clicks add up, each starting from the month the previous one reached: 2008 goes to 2007,
    // 2006, 2005 for the previous year.
    for (const QString &month : months) {
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(form.monthLabel(), month);
    }
    QVERIFY(form.popup()->isVisible());
    // Browsing changes only the month displayed. The field keeps its date until a day is picked.
    QCOMPARE(form.field->date(), ymd(2008, 5, 1));
}

void TestDateEdit::weekStartsMonday() {
    Form form;
    QVERIFY(form.show());
    form.field->setDate(ymd(2008, 5, 1)); // a Thursday
    form.field->showCalendar();
    CalendarPopup *popup = form.popup();
    QVERIFY(popup);

    const QStringList names{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    // 1 May 2008 is a Thursday, so the grid's first row begins three days earlier, on Monday 28
    // April. This cell is the reference for the whole row.
    const QRect monday = popup->dayRect(ymd(2008, 4, 28));
    QVERIFY(monday.isValid());
    for (int i = 0; i < 7; ++i) {
        // Label names count from 1 and the loop from 0: lblWochentag1 is "Mo", names[0].
        const QLabel *label = popup->findChild<QLabel *>(QStringLiteral("lblWochentag%1").arg(i + 1));
        QVERIFY(label);
        QCOMPARE(label->text(), names[i]);
        QVERIFY(label->isVisible());
        // Each name heads the column of its weekday.
        const QRect day = popup->dayRect(ymd(2008, 4, 28).addDays(i));
        QCOMPARE(day.top(), monday.top());
        // Only the centre of the day must lie within the label's width, so label and cell may
        // differ in size. The comparison needs both in the same coordinates, those of the popup.
        QVERIFY(label->geometry().left() <= day.center().x() &&
                day.center().x() <= label->geometry().right());
        QVERIFY(label->geometry().bottom() < day.top());
    }
    // Six weeks from the Monday before the first of the month.
    QVERIFY(!popup->dayRect(ymd(2008, 4, 27)).isValid());
    // 28 April plus 41 days is 8 June: 3 days of April, 31 of May and 8 of June make the 42 cells.
    // The neighbours on either side must be outside.
    QVERIFY(popup->dayRect(ymd(2008, 6, 8)).isValid());
    QVERIFY(!popup->dayRect(ymd(2008, 6, 9)).isValid());
    QVERIFY(popup->rect().contains(popup->dayRect(ymd(2008, 6, 8))));
}

void TestDateEdit::holidayToolTips_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("tip");
    QTest::newRow("Himmelfahrt on 1 May") << ymd(2008, 5, 1) << "Christi Himmelfahrt";
    QTest::newRow("Pfingstsonntag") << ymd(2008, 5, 11) << "Pfingstsonntag";
    // The second Sunday of May 2008 is the 11th, which is Pfingstsonntag. The row expects
    // Muttertag a week earlier, and the 11th carries Pfingstsonntag alone.
    QTest::newRow("Muttertag") << ymd(2008, 5, 4) << "Muttertag";
    QTest::newRow("ordinary day") << ymd(2008, 5, 7) << "";
}

void TestDateEdit::holidayToolTips() {
    QFETCH(QDate, day);
    QFETCH(QString, tip);
    Form form;
    QVERIFY(form.show());
    kb::ui::MarkHolidays(form.field, 9);
    form.field->setDate(ymd(2008, 5, 1));
    form.field->showCalendar();
    CalendarPopup *popup = form.popup();
    QVERIFY(popup);
    QCOMPARE(popup->toolTipFor(day), tip);

    // First rest on a marked day, so that an ordinary day has a tip to take away.
    const auto rest = [popup](const QDate &d) {
        const QPoint at = popup->dayRect(d).center();
        QHelpEvent help(QEvent::ToolTip, at, popup->mapToGlobal(at));
        QApplication::sendEvent(popup, &help);
    };
    rest(ymd(2008, 5, 12));
    // QToolTip shows and hides with timers of its own, so these checks poll instead of comparing
    // once.
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Pfingstmontag"));
    rest(day);
    if (tip.isEmpty())
        QTRY_VERIFY(!QToolTip::isVisible());
    else
        QTRY_COMPARE(QToolTip::text(), tip);
}

void TestDateEdit::noToolTipsWithoutMarking() {
    Form form;
    QVERIFY(form.show());
    form.field->setDate(ymd(2008, 5, 1));
    form.field->showCalendar();
    QVERIFY(form.popup());
    // Without MarkHolidays the field has no table at all, a null pointer, and the popup must cope
    // with that by giving an empty tip.
    QVERIFY(!form.field->holidays());
    QCOMPARE(form.popup()->toolTipFor(ymd(2008, 5, 1)), QString());
}

void TestDateEdit::clickPicksDay_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("day");
    QTest::newRow("day of the month") << ymd(2008, 5, 1) << ymd(2008, 5, 15);
    QTest::newRow("greyed day of the month before") << ymd(2008, 5, 1) << ymd(2008, 4, 28);
    QTest::newRow("greyed day of the month after") << ymd(2008, 5, 1) << ymd(2008, 6, 8);
    QTest::newRow("empty field") << QDate() << ymd(2017, 3, 15);
}

void TestDateEdit::clickPicksDay() {
    QFETCH(QDate, start);
    QFETCH(QDate, day);
    Form form;
    QVERIFY(form.show());
    form.field->setDate(start);
    // Created before the calendar opens, so the single expected signal also proves that opening it
    // reports no change.
    QSignalSpy changed(form.field, &DateEdit::dateChanged);
    form.field->showCalendar();
    QVERIFY(form.popup()->isVisible());

    clickDay(form.popup(), day);
    QCOMPARE(form.field->date(), day);
    QCOMPARE(form.field->text(), day.toString(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toDate(), day);
    QVERIFY(!form.popup()->isVisible());
    // Focus returns only once the window system has reactivated the form's window, so this check
    // waits.
    QTRY_VERIFY(form.edit()->hasFocus());
}

void TestDateEdit::keyboard_data() {
    QTest::addColumn<QList<int>>("keys"); // key | modifiers
    QTest::addColumn<QDate>("selected");
    QTest::addColumn<QString>("month");
    // Qt keeps key codes and modifier bits apart, so both fit into one int: Key_PageUp | ctrl is
    // split again with KeyboardModifierMask before it is sent.
    const int ctrl = int(Qt::ControlModifier), shift = int(Qt::ShiftModifier);
    QTest::newRow("right") << QList<int>{Qt::Key_Right} << ymd(2008, 5, 2) << "Mai 2008";
    QTest::newRow("left into April") << QList<int>{Qt::Key_Left} << ymd(2008, 4, 30) << "Apr 2008";
    QTest::newRow("down a week") << QList<int>{Qt::Key_Down, Qt::Key_Down} << ymd(2008, 5, 15) << "Mai 2008";
    QTest::newRow("up a week") << QList<int>{Qt::Key_Up} << ymd(2008, 4, 24) << "Apr 2008";
    QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << ymd(2008, 6, 1) << "Jun 2008";
    QTest::newRow("page up twice") << QList<int>{Qt::Key_PageUp, Qt::Key_PageUp} << ymd(2008, 3, 1)
                                   << "Mrz 2008";
    // Ctrl and Shift each turn the page keys from a month into a year: 1 May 2008 becomes 1 May
    // 2007 with Ctrl+PageUp and 1 May 2009 with Shift+PageDown.
    QTest::newRow("ctrl page up") << QList<int>{Qt::Key_PageUp | ctrl} << ymd(2007, 5, 1) << "Mai 2007";
    QTest::newRow("shift page down") << QList<int>{Qt::Key_PageDown | shift} << ymd(2009, 5, 1) << "Mai 2009";
}

void TestDateEdit::keyboard() {
    QFETCH(QList<int>, keys);
    QFETCH(QDate, selected);
    QFETCH(QString, month);
    // Return and Space must pick alike. Each gets a new Form because picking closes the popup and
    // changes the field's date.
    for (const Qt::Key pickKey : {Qt::Key_Return, Qt::Key_Space}) {
        Form form;
        QVERIFY(form.show());
        form.field->setDate(ymd(2008, 5, 1));
        form.field->showCalendar();
        CalendarPopup *popup = form.popup();
        for (int key : keys)
            QTest::keyClick(popup, Qt::Key(key & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        QCOMPARE(popup->selectedDate(), selected);
        QCOMPARE(form.monthLabel(), month);
        // Moving the selection must leave the field alone; only the pick key below carries the
        // date over.
        QCOMPARE(form.field->date(), ymd(2008, 5, 1));
        QTest::keyClick(popup, pickKey);
        QCOMPARE(form.field->date(), selected);
        QVERIFY(!popup->isVisible());
    }
}

void TestDateEdit::escapeKeepsDate() {
    Form form;
    QVERIFY(form.show());
    form.field->setDate(ymd(2008, 5, 1));
    QSignalSpy changed(form.field, &DateEdit::dateChanged);
    form.field->showCalendar();
    // Moves the selection to 2 May first, so that Escape has something to discard.
    QTest::keyClick(form.popup(), Qt::Key_Right);
    QTest::keyClick(form.popup(), Qt::Key_Escape);
    QVERIFY(!form.popup()->isVisible());
    QCOMPARE(form.field->date(), ymd(2008, 5, 1));
    QVERIFY(changed.isEmpty());
}

void TestDateEdit::minimumDate() {
    Form form;
    QVERIFY(form.show());
    form.field->setMinimumDate(ymd(1901, 1, 1));
    QCOMPARE(form.field->minimumDate(), ymd(1901, 1, 1));
    form.field->setDate(ymd(1901, 1, 2));
    QSignalSpy changed(form.field, &DateEdit::dateChanged);
    form.field->showCalendar();
    CalendarPopup *popup = form.popup();
    QCOMPARE(form.monthLabel(), QStringLiteral("Jan 1901"));

    // 1 January 1901 is a Tuesday: the Monday before it is shown but cannot be picked.
    clickDay(popup, ymd(1900, 12, 31));
    QVERIFY(popup->isVisible());
    QCOMPARE(form.field->date(), ymd(1901, 1, 2));
    QVERIFY(changed.isEmpty());

    // Neither the buttons nor the keyboard lead before it.
    QToolButton *prevMonth = form.popupButton(QStringLiteral("btnVormonat"));
    QToolButton *prevYear = form.popupButton(QStringLiteral("btnVorjahr"));
    QVERIFY(!prevMonth->isEnabled());
    QVERIFY(!prevYear->isEnabled());
    // From 2 January the first Left reaches the minimum. The second Left, Up (25 December) and
    // PageUp (1 December) would all pass it and must stay on 1 January.
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_PageUp})
        QTest::keyClick(popup, key);
    QCOMPARE(popup->selectedDate(), ymd(1901, 1, 1));
    QCOMPARE(form.monthLabel(), QStringLiteral("Jan 1901"));

    // A year on and back again stops at the first month.
    QTest::mouseClick(form.popupButton(QStringLiteral("btnNaechsterMonat")), Qt::LeftButton);
    // In February 1901 the button is enabled although a full year back, February 1900, lies before
    // the minimum. The click is cut short at January 1901.
    QVERIFY(prevYear->isEnabled());
    QTest::mouseClick(prevYear, Qt::LeftButton);
    QCOMPARE(form.monthLabel(), QStringLiteral("Jan 1901"));

    // The minimum is inclusive: the day itself can be picked.
    clickDay(popup, ymd(1901, 1, 1));
    QCOMPARE(form.field->date(), ymd(1901, 1, 1));

    // A stored date before the minimum opens the first month that may be picked.
    form.field->setDate(ymd(1890, 6, 15));
    form.field->showCalendar();
    QCOMPARE(form.monthLabel(), QStringLiteral("Jan 1901"));
}

void TestDateEdit::markHolidaysSharesOneTable() {
    DateEdit first, second;
    QVERIFY(!first.holidays());
    kb::ui::MarkHolidays(&first, 9);
    kb::ui::MarkHolidays(&second, 9);
    QVERIFY(first.holidays());
    // Compares addresses, not contents: fields marked with the same number point to one table,
    // which must therefore outlive them and is not theirs to delete.
    QCOMPARE(first.holidays(), second.holidays());
    QCOMPARE(first.holidays(), &kb::markedHolidays(9));
    QCOMPARE(first.holidays()->value(ymd(2008, 5, 1)), QStringLiteral("Christi Himmelfahrt"));
    // A null field is accepted and ignored. The test passes by getting through the call.
    kb::ui::MarkHolidays(nullptr, 9);
}

void TestDateEdit::gridRedraw() {
    kb::ui::SetGridRedraw(nullptr, true);
    QTableWidget grid(3, 3);
    // Mind the direction of the flag: true stops the repainting and false resumes it, so calls
    // come as a pair around a bulk change.
    kb::ui::SetGridRedraw(&grid, true);
    QVERIFY(!grid.updatesEnabled());
    // The cells are painted by the viewport, so its state is checked along with that of the table.
    QVERIFY(!grid.viewport()->updatesEnabled());
    kb::ui::SetGridRedraw(&grid, false);
    QVERIFY(grid.updatesEnabled());
    QVERIFY(grid.viewport()->updatesEnabled());
}

QTEST_MAIN(TestDateEdit)
#include "tst_dateedit.moc"
