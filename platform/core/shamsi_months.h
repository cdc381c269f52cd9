#pragma once
// The Shamsi months' names as the program writes them (Arabic yeh, as
// Windows-1256 holds them), Farvardin first: the date texts, the calendar
// control and the prayer-time page show the same names.
#include <QString>
#include <QStringList>

namespace plat {

inline constexpr const char16_t* ShamsiMonthNames[12] = {
    u"فروردين", u"ارديبهشت", u"خرداد", u"تير",  u"مرداد", u"شهريور",
    u"مهر",     u"آبان",     u"آذر",   u"دي",   u"بهمن",  u"اسفند",
};

// Month 1..12's name; empty outside.
inline QString shamsiMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf16(ShamsiMonthNames[month - 1]) : QString();
}

inline QStringList shamsiMonthNames()
{
    QStringList names;
    for (const char16_t* m : ShamsiMonthNames)
        names << QString::fromUtf16(m);
    return names;
}

} // namespace plat
