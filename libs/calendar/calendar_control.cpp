#include "libs/calendar/calendar_control.h"

#include "libs/calendar/calendar_texts.h"
#include "platform/core/clock.h"
#include "platform/core/shamsi_months.h"
#include "platform/core/units.h"
#include "platform/dialogs/messagebox.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

namespace vezidare {

namespace {

using plat::twipsToPx;

QString text(const char16_t* s) { return QString::fromUtf16(s); }

QRect twips(int left, int top, int width, int height)
{
    return {twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height)};
}

// The fonts the control was drawn with, by their nearest relatives here:
// a plain sans face with Persian letters for the body; for the title Farnaz
// where it is installed, else the display face Homa.
QFont bodyFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans Arabic")});
    f.setPointSizeF(8.25);
    return f;
}

QFont titleFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("Farnaz"), QStringLiteral("Homa"), QStringLiteral("Noto Naskh Arabic")});
    f.setPointSizeF(14.25);
    return f;
}

void setForeColor(QWidget* w, qint64 stored)
{
    QPalette p = w->palette();
    const QColor c = plat::storedColor(stored);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

constexpr qint64 CellText = 0x80000012;   // button text
constexpr qint64 TodayRed = 0x000000FF;   // today in the month shown
constexpr qint64 Highlight = 0x8000000D;  // a new default date in the grid shown

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

} // namespace

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

void CalendarFrame::paintEvent(QPaintEvent*)
{
    // Three etched edges: under the weekday header, over the date labels, and
    // a frame around both. In pixels.
    QPainter p(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    auto hline = [&](int x1, int x2, int y) {
        p.setPen(dark);
        p.drawLine(x1, y - 1, x2 - 1, y - 1);
        p.setPen(light);
        p.drawLine(x1, y, x2 - 1, y);
    };
    hline(3, 346, 51);
    hline(3, 346, 185);
    const QRect r(QPoint(3, 30), QPoint(346, 216));
    p.setPen(dark);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(light);
    p.drawRect(r.adjusted(1, 1, 0, 0));
}

CalendarControl::CalendarControl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Calendar"));
    setFont(bodyFont());
    setLayoutDirection(Qt::RightToLeft);
    // Geometry is absolute (Saturday at the left) and is not mirrored.
    setFixedSize(twipsToPx(5265), twipsToPx(3315));

    frame_ = new CalendarFrame(this);
    frame_->setObjectName(QStringLiteral("picFrame"));
    frame_->setGeometry(twips(0, 0, 5235, 3300));

    cmbYear_ = new QComboBox(frame_);
    cmbYear_->setObjectName(QStringLiteral("cmbYear"));
    cmbYear_->setGeometry(twips(45, 45, 735, 315));
    cmbMonth_ = new QComboBox(frame_);
    cmbMonth_->setObjectName(QStringLiteral("cmbMonth"));
    cmbMonth_->setGeometry(twips(810, 45, 1140, 315));
    for (QComboBox* c : {cmbYear_, cmbMonth_}) {
        // Narrow lists: a slim arrow so that "1360" fits as it always did.
        c->setStyleSheet(QStringLiteral("QComboBox { padding: 0px 2px; } QComboBox::drop-down { width: 12px; }"));
        c->setEditable(false);
        c->setLayoutDirection(Qt::RightToLeft);
        c->setMaxVisibleItems(12);
        // The lists draw their items as plain list rows (the menu rows of a styled
        // combo box keep room for marks and shortcuts that a narrow list lacks).
        c->setItemDelegate(new QStyledItemDelegate(c));
    }

    lblTitle_ = new QLabel(frame_);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    lblTitle_->setGeometry(twips(2070, 0, 3075, 330));
    lblTitle_->setFont(titleFont());
    lblTitle_->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    setForeColor(lblTitle_, 0x000000FF);

    const int dayLefts[7] = {315, 900, 1620, 2205, 2970, 3780, 4455};
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(text(texts::DayTitles[i]), frame_);
        l->setObjectName(QStringLiteral("lblDayTitle_%1").arg(i));
        // The captions' width follows the gap to the next one.
        const int width = (i < 6 ? dayLefts[i + 1] : 5235) - dayLefts[i] - 15;
        l->setGeometry(twips(dayLefts[i], 495, width, 240));
        l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        setForeColor(l, 0x00FF0000);
        lblDayTitle_[i] = l;
    }

    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    for (int i = 0; i < 42; ++i) {
        auto* b = new QRadioButton(frame_);
        b->setObjectName(QStringLiteral("optDays_%1").arg(i));
        b->setGeometry(twips(90 + 720 * (i % 7), 810 + 315 * (i / 7), 735, 330));
        b->setLayoutDirection(Qt::RightToLeft);
        group_->addButton(b, i);
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                onCellChecked(i);
        });
        cells_[i] = b;
    }

    lblDate_[0] = new QLabel(text(texts::TodayCaption), frame_);
    lblDate_[0]->setObjectName(QStringLiteral("lblDate_0"));
    lblDate_[1] = new QLabel(text(texts::SelectedCaption), frame_);
    lblDate_[1]->setObjectName(QStringLiteral("lblDate_1"));
    const int dateLefts[2] = {4275, 1485};
    for (int i = 0; i < 2; ++i) {
        lblDate_[i]->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        lblDate_[i]->adjustSize();
        lblDate_[i]->move(twipsToPx(dateLefts[i]), twipsToPx(2880));
    }

    lblToday_ = new ClickLabel(frame_);
    lblToday_->setObjectName(QStringLiteral("lblToday"));
    lblToday_->setGeometry(twips(2925, 2835, 1275, 285));
    lblToday_->setToolTip(text(texts::TodayTip));
    lblSelected_ = new ClickLabel(frame_);
    lblSelected_->setObjectName(QStringLiteral("lblSelected"));
    lblSelected_->setGeometry(twips(135, 2835, 1275, 285));
    lblSelected_->setToolTip(text(texts::SelectedTip));
    for (ClickLabel* l : {lblToday_, lblSelected_}) {
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        // Dates read left to right: 1405/01/05.
        l->setLayoutDirection(Qt::LeftToRight);
    }
    connect(lblToday_, &ClickLabel::clicked, this, [this] { showDateOf(defaultDate_); });
    connect(lblSelected_, &ClickLabel::clicked, this, [this] { showDateOf(selectedDate_); });

    connect(cmbMonth_, &QComboBox::currentIndexChanged, this, &CalendarControl::onMonthChosen);
    connect(cmbYear_, &QComboBox::currentIndexChanged, this, &CalendarControl::onYearChosen);

    fillData();
}

void CalendarControl::fillData()
{
    // Appending to an empty list would choose its first item; nothing is chosen by filling.
    const int month = cmbMonth_->currentIndex(), year = cmbYear_->currentIndex();
    const QSignalBlocker b1(cmbMonth_), b2(cmbYear_);
    cmbMonth_->addItems(plat::shamsiMonthNames());
    for (int y = FirstYear; y <= LastYear; ++y)
        cmbYear_->addItem(QString::number(y));
    cmbMonth_->setCurrentIndex(month);
    cmbYear_->setCurrentIndex(year);
    // The open list is as wide as its longest item, beside the scroll bar, even
    // where the box itself is narrower.
    for (QComboBox* c : {cmbYear_, cmbMonth_}) {
        QAbstractItemView* list = c->view();
        list->setMinimumWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width()
                              + 2 * list->frameWidth() + 4);
    }
}

QString CalendarControl::titleText() const
{
    const QString month = cmbMonth_->currentIndex() >= 0 ? cmbMonth_->currentText()
                          : shownMonth_ >= 1 && shownMonth_ <= 12 ? plat::shamsiMonthName(shownMonth_)
                                                                  : QString();
    const QString year = cmbYear_->currentIndex() >= 0 ? cmbYear_->currentText()
                         : shownYear_ > 0                 ? QString::number(shownYear_)
                                                          : QString();
    return QLatin1Char(' ') + month + QStringLiteral("  ") + year;
}

void CalendarControl::onMonthChosen(int index)
{
    lblTitle_->setText(titleText());
    if (cmbYear_->currentIndex() >= 0 && index >= 0)
        fillDays(index + 1, cmbYear_->currentText().toInt());
    emit changedMonth(index + 1);
}

void CalendarControl::onYearChosen(int index)
{
    lblTitle_->setText(titleText());
    const int year = index >= 0 ? cmbYear_->currentText().toInt() : 0;
    if (cmbMonth_->currentIndex() >= 0 && index >= 0)
        fillDays(cmbMonth_->currentIndex() + 1, year);
    emit changedYear(year);
}

void CalendarControl::fillDays(int month, int year)
{
    shownMonth_ = month;
    shownYear_ = year;
    // Every cell empty, disabled and unchecked.
    group_->setExclusive(false);
    {
        for (QRadioButton* b : cells_) {
            const QSignalBlocker block(b);
            b->setChecked(false);
            b->setText(QString());
            b->setEnabled(false);
            setForeColor(b, CellText);
        }
    }
    group_->setExclusive(true);
    const int length = solarMonthLength(year, month);
    if (length == 0 || year < 1)
        return;
    // Weekday of the first day, Saturday 1 .. Friday 7 (QDate: Monday 1 .. Sunday 7).
    const int w = (toGregorian({year, month, 1}).dayOfWeek() + 1) % 7 + 1;
    for (int day = 1; day <= length; ++day) {
        QRadioButton* b = cells_[day + w - 2];
        b->setText(QString::number(day));
        b->setEnabled(true);
    }
    const QString shown = QStringLiteral("%1/%2").arg(year, 4, 10, QLatin1Char('0')).arg(twoDigits(month));
    if (selectedDate_.left(7) == shown) {
        const int i = cellOfDay(leadingInt(selectedDate_.right(2)));
        if (i >= 0)
            cells_[i]->setChecked(true); // runs the day handler
    }
    if (defaultDate_.left(7) == shown) {
        const int i = cellOfDay(leadingInt(defaultDate_.right(2)));
        if (i >= 0)
            setForeColor(cells_[i], TodayRed);
    }
}

int CalendarControl::cellOfDay(int day) const
{
    for (int i = 0; i < 42; ++i)
        if (!cells_[i]->text().isEmpty() && cells_[i]->text().toInt() == day)
            return i;
    return -1;
}

void CalendarControl::onCellChecked(int i)
{
    // The day of the lists' month and year; when a list shows nothing (a year
    // beyond the list), the month and year the grid shows.
    const int year = cmbYear_->currentIndex() >= 0 ? cmbYear_->currentText().toInt() : shownYear_;
    const int month = cmbMonth_->currentIndex() >= 0 ? cmbMonth_->currentIndex() + 1 : shownMonth_;
    const int day = cells_[i]->text().toInt();
    if (year < 1 || month < 1 || day < 1)
        return;
    selectedDate_ = solarText({year, month, day});
    lblSelected_->setText(selectedDate_);
    emit selectDate(selectedDate_);
    emit changedDay(day);
}

void CalendarControl::showDateOf(const QString& date)
{
    const auto d = readControlDate(date);
    if (d) // an empty date shows nothing
        showMonthOf(*d, true);
}

void CalendarControl::showMonthOf(const SolarDate& d, bool yearFirst)
{
    if (d.year >= FirstYear && d.year <= LastYear) {
        // Each list's handler runs when its item changes.
        if (yearFirst)
            cmbYear_->setCurrentIndex(d.year - FirstYear);
        cmbMonth_->setCurrentIndex(d.month - 1);
        if (!yearFirst)
            cmbYear_->setCurrentIndex(d.year - FirstYear);
    } else {
        // A year the list does not hold: the list shows none, the grid the month.
        {
            const QSignalBlocker b(cmbYear_);
            cmbYear_->setCurrentIndex(-1);
        }
        cmbMonth_->setCurrentIndex(d.month - 1);
        fillDays(d.month, d.year);
    }
    lblTitle_->setText(titleText());
}

void CalendarControl::showInvalidDate()
{
    plat::dialogs::okBox(this, text(texts::InvalidDate), text(texts::InvalidDateTitle), plat::dialogs::Icon::Stop);
}

std::optional<SolarDate> CalendarControl::takeDate(const QString& value)
{
    const auto d = value.isEmpty() ? std::optional<SolarDate>(toSolar(plat::today())) : readControlDate(value);
    if (!d)
        showInvalidDate();
    return d;
}

bool CalendarControl::setDefaultDate(const QString& value)
{
    const auto d = takeDate(value);
    if (!d)
        return false;
    defaultDate_ = solarText(*d);
    lblToday_->setText(defaultDate_);
    // Marked in the grid as it is now.
    const int i = cellOfDay(d->day);
    if (i >= 0)
        setForeColor(cells_[i], Highlight);
    return true;
}

bool CalendarControl::setSelectedDate(const QString& value)
{
    const auto d = takeDate(value);
    if (!d)
        return false;
    selectedDate_ = solarText(*d);
    showMonthOf(*d, false); // the month first, then the year
    lblSelected_->setText(selectedDate_);
    const int i = cellOfDay(d->day);
    if (i >= 0)
        cells_[i]->setChecked(true); // the day handler runs unless it was checked already
    return true;
}

void CalendarControl::loadProperties(const QVariantMap& bag)
{
    // Without a stored default date, today's.
    setDefaultDate(bag.value(QStringLiteral("DefaultDate")).toString());
    if (bag.contains(QStringLiteral("SelectedDate")))
        setSelectedDate(bag.value(QStringLiteral("SelectedDate")).toString());
    else
        setSelectedDate(defaultDate_);
}

QVariantMap CalendarControl::saveProperties() const
{
    return {{QStringLiteral("DefaultDate"), defaultDate_}, {QStringLiteral("SelectedDate"), selectedDate_}};
}

void CalendarControl::about()
{
    plat::dialogs::Box box;
    box.title = text(texts::AboutTitle);
    box.prompt = text(texts::ProductLine) + QStringLiteral("\n\nVezidare 1.00");
    box.icon = plat::dialogs::Icon::Information;
    box.iconSound = int(box.icon);
    box.rightAligned = false;
    (void)plat::dialogs::messageBox(this, box);
}

} // namespace vezidare
