/*
 * Computes the main window's week-strip texts from ToShamsi: the weekday names, today's place in a
 * week that starts on Saturday, the day-of-month captions and the colours of each label.
 */
#include "app/week_strip.h"

#include "app/main_texts.h"
#include "app/mdDate.h"
#include "platform/forms/colours.h"

using plat::forms::Black;
using plat::forms::DarkRed;
using plat::forms::White;

namespace {

// The weekday name of a format-2 date text: everything before its last blank
// (the name of Tuesday holds a blank itself).
QString weekdayOf(const QDate& d)
{
    const QString s = ToShamsi(d, 2);
    return s.left(s.lastIndexOf(QLatin1Char(' ')));
}

QString dayCaption(const QDate& d)
{
    // The last two characters of the format-0 date, for example "07", become "7".
    QString day = ToShamsi(d, 0).right(2);
    if (day.startsWith(QLatin1Char('0')))
        day.remove(0, 1);
    return day;
}

} // namespace

const std::array<QString, 7>& WeekdayNames()
{
    static const std::array<QString, 7> names = [] {
        std::array<QString, 7> n;
        // 6 January 2024 is a Saturday, so k = 0..6 yields the names from Saturday to Friday.
        const QDate saturday(2024, 1, 6);
        for (int k = 0; k < 7; ++k)
            n[k] = weekdayOf(saturday.addDays(k));
        return n;
    }();
    return names;
}

TodayTexts TodayTextsOf(const QDate& today)
{
    TodayTexts t;
    t.date = today;
    t.T1 = weekdayOf(today);
    const auto& names = WeekdayNames();
    // The position is the 1-based index of the matching name, and stays 0 if no name matches.
    for (int k = 0; k < 7; ++k)
        if (names[k] == t.T1)
            t.position = k + 1;
    t.TShamsi = ToShamsi(today, 0).mid(5);
    t.LDate = mainTexts::TodayPrefix + ToShamsi(today, 3);
    for (int k = 1; k <= 7; ++k)
        t.captions[k - 1] = dayCaption(today.addDays(k - t.position));
    return t;
}

DayColors DayLabelColors(int label, int todayPosition, qint64 theme)
{
    // When today is a Friday (7), its label gets a DarkRed background instead of the theme colour.
    if (label == todayPosition)
        return {todayPosition == 7 ? DarkRed : theme, White};
    if (label == 7)
        return {White, DarkRed};
    return {White, Black};
}
