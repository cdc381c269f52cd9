#pragma once
// Today's texts of the main window: the week strip from Saturday to Friday,
// its hidden boxes (the weekday name; "mm/dd", which the occasion lookup
// reads), and the date line under the strip.
#include <QDate>
#include <QString>

#include <array>

struct TodayTexts {
    QDate date;
    int position = 0;                 // today's place in the week: 1 Saturday .. 7 Friday
    QString T1;                       // weekday name, as ToShamsi writes it
    QString TShamsi;                  // "mm/dd"
    QString LDate;                    // "امروز ، " and the long date
    std::array<QString, 7> captions;  // day of month of W1..W7, without a leading zero
};

// Every text of the strip for `today`.
TodayTexts TodayTextsOf(const QDate& today);

// The weekday names of the week, Saturday first, as ToShamsi writes them.
const std::array<QString, 7>& WeekdayNames();

struct DayColors {
    qint64 back;
    qint64 fore;
};

// Stored colours of the day label at `label` (1..7) when today is at `todayPosition`:
// today in the theme colour with white text (dark red on a Friday), the other
// days white with black text, Friday's text dark red.
DayColors DayLabelColors(int label, int todayPosition, qint64 theme);
