#pragma once
// The shared date field: masked text "dd.mm.yyyy" (empty text "  .  .    ") with a drop-down
// calendar in German that marks holidays and names them in tooltips.
#include <QDate>
#include <QHash>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kb::ui {

class CalendarPopup;

class DateEdit : public QWidget {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
    ~DateEdit() override;

    static QString emptyText(); // "  .  .    "

    // The date shown; an invalid date when the field is empty or holds no valid date.
    QDate date() const;
    void setDate(const QDate &date); // an invalid or zero date empties the field
    // The text as shown, "dd.mm.yyyy" or the empty text.
    QString text() const;
    void setText(const QString &text);
    bool isEmpty() const;
    void clear();

    // The calendar offers no day before this date.
    void setMinimumDate(const QDate &date);
    QDate minimumDate() const;

    // Marked days with their names (shared table, not copied); nullptr marks none.
    void setHolidays(const QHash<QDate, QString> *holidays);
    const QHash<QDate, QString> *holidays() const;

    QLineEdit *lineEdit() const;
    void showCalendar();
    CalendarPopup *calendar() const; // the popup once it was opened, else nullptr

Q_SIGNALS:
    void dateChanged(const QDate &date); // also when the field is emptied
    void editingFinished();              // focus left the field or Enter pressed
    void dayPicked(const QDate &date);   // a day was picked in the calendar

private:
    struct Private;
    Private *d;
};

// True when the field holds a valid date; for an invalid entry shows "Datum ungültig", empties the
// field and puts the focus back; the empty text gives false silently.
bool CheckDateField(DateEdit *field);

// Lets the field's calendar mark the shared holiday table of the program.
void MarkHolidays(DateEdit *field, int region);

// Suspends (true) or resumes (false) the redrawing of a grid while many rows change.
void SetGridRedraw(QWidget *grid, bool suspend);

} // namespace kb::ui
