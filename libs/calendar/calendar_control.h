#pragma once
// The month calendar control: a month grid of the Persian solar calendar with
// a month list, a year list, a title, today's date and the selected date.
//
// The grid always runs Saturday at the left to Friday at the right; texts are
// right to left. The four events are Qt signals here; the COM class passes
// them on to its host's sink.
#include "libs/calendar/hijri.h"

#include <QLabel>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QRadioButton;

namespace vezidare {

// A label that reports a click (the two date labels).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// The background picture that draws the etched separators.
class CalendarFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};

class CalendarControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int FirstYear = 1360;
    static constexpr int LastYear = 1430;

    explicit CalendarControl(QWidget* parent = nullptr);

    // Appends the month names and the years to the two lists (again on a second call).
    void fillData();
    // Draws month/year in the grid without moving the lists.
    void fillDays(int month, int year);

    QString defaultDate() const { return defaultDate_; }
    QString selectedDate() const { return selectedDate_; }
    // Empty text means today. An invalid date shows the message box and
    // changes nothing; the result tells whether the date was taken.
    bool setDefaultDate(const QString& text);
    bool setSelectedDate(const QString& text);

    // Stored properties.
    void loadProperties(const QVariantMap& bag);
    QVariantMap saveProperties() const;

    void about();

    // The cell of index 7 * row + column.
    QRadioButton* cell(int i) const { return cells_[i]; }

signals:
    void selectDate(const QString& selDate);
    void changedYear(int newYear);
    void changedMonth(int newMonth);
    void changedDay(int newDay);

private:
    void onMonthChosen(int index);
    void onYearChosen(int index);
    void onCellChecked(int i);
    void showDateOf(const QString& date);
    // Chooses the date's month and year in the lists (their handlers draw the grid).
    void showMonthOf(const SolarDate& d, bool yearFirst);
    // The date a put names (empty: today); the invalid-date box when there is none.
    std::optional<SolarDate> takeDate(const QString& value);
    QString titleText() const;
    int cellOfDay(int day) const;
    void showInvalidDate();

    CalendarFrame* frame_ = nullptr;
    QComboBox* cmbYear_ = nullptr;
    QComboBox* cmbMonth_ = nullptr;
    QLabel* lblTitle_ = nullptr;
    QLabel* lblDayTitle_[7] = {};
    QRadioButton* cells_[42] = {};
    QButtonGroup* group_ = nullptr;
    QLabel* lblDate_[2] = {};
    ClickLabel* lblToday_ = nullptr;
    ClickLabel* lblSelected_ = nullptr;

    QString defaultDate_;
    QString selectedDate_;
    int shownMonth_ = 0; // the month the grid shows (0: none yet)
    int shownYear_ = 0;
};

} // namespace vezidare
