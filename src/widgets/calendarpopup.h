#pragma once
// The drop-down calendar of the date fields: German month and day names, weeks from Monday,
// holidays marked and named in tooltips, no day before an optional minimum date.
#include <QDate>
#include <QHash>
#include <QWidget>

class QLabel;
class QToolButton;

namespace kb::ui {

class CalendarPopup : public QWidget {
    Q_OBJECT
public:
    explicit CalendarPopup(QWidget *parent = nullptr);
    ~CalendarPopup() override;

    // "Jan" .. "Dez" for 1 .. 12; March is "Mrz".
    static QString monthAbbreviation(int month);
    // "Mo" .. "So" for Qt::Monday .. Qt::Sunday.
    static QString dayAbbreviation(int dayOfWeek);

    int shownYear() const { return m_year; }
    int shownMonth() const { return m_month; }
    // Shows the month, but none before the minimum date's month.
    void setShownMonth(int year, int month);

    // The day under the keyboard cursor; invalid until a day was chosen or given.
    QDate selectedDate() const { return m_selected; }
    void setSelectedDate(const QDate &date);

    void setMinimumDate(const QDate &date);
    QDate minimumDate() const { return m_minimum; }
    bool isPickable(const QDate &date) const;

    // Marked days with their names; the table is shared, not copied.
    void setHolidays(const QHash<QDate, QString> *holidays);
    const QHash<QDate, QString> *holidays() const { return m_holidays; }

    // The cell of a day of the shown grid in popup coordinates; a null rectangle when not shown.
    QRect dayRect(const QDate &date) const;
    // The day under a point of the popup; invalid outside the day grid.
    QDate dateAt(const QPoint &pos) const;
    // The holiday name of a marked day, empty otherwise.
    QString toolTipFor(const QDate &date) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void picked(const QDate &date);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    struct Metrics {
        int margin;
        int navHeight;
        int headerHeight;
        int cellWidth;
        int cellHeight;
    };
    void buildNavigation();
    void buildHeadings();
    Metrics computeMetrics() const;
    const Metrics &metrics() const { return m_metrics; }
    QRect cellRect(int index) const;
    QRect headerRect() const;
    QRect gridRect() const;
    QDate firstShownDay() const;
    void stepMonths(int months);
    void moveSelection(const QDate &to);
    void pick(const QDate &date);
    void updateNavigation();
    void relayout();

    QToolButton *m_prevYear;
    QToolButton *m_prevMonth;
    QToolButton *m_nextMonth;
    QToolButton *m_nextYear;
    QLabel *m_title;
    QLabel *m_dayNames[7];

    Metrics m_metrics{};
    int m_year;
    int m_month;
    QDate m_selected;
    QDate m_minimum;
    QDate m_hover;
    QDate m_pressed;
    const QHash<QDate, QString> *m_holidays = nullptr;
};

} // namespace kb::ui
