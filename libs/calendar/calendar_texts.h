#pragma once
// The calendar library's own texts. Its names of weekdays are its own and
// are shared with nothing else (its Sunday in the long date form is
// spelled with the Arabic kaf, its weekday header with the Persian one).

namespace vezidare::texts {

// The long date form's weekday names, Sunday first.
inline constexpr const char16_t* WeekdayNamesSundayFirst[7] = {
    u"يكشنبه",
    u"دوشنبه",
    u"سه شنبه",
    u"چهارشنبه",
    u"پنجشنبه",
    u"جمعه",
    u"شنبه"
};

// The weekday header, Saturday first (at the left) to Friday (at the right).
inline constexpr const char16_t* DayTitles[7] = {
    u"شنبه",
    u"يکشنبه",
    u"دوشنبه",
    u"سه شنبه",
    u"چهارشنبه",
    u"پنجشنبه",
    u"جمعه"
};

inline constexpr const char16_t* TodayCaption = u"تاريخ جاري :";
inline constexpr const char16_t* SelectedCaption = u"تاريخ انتخاب شده :";
inline constexpr const char16_t* TodayTip = u"نمايش تاريخ جاري";
inline constexpr const char16_t* SelectedTip = u"نمايش تاريخ انتخابي";
inline constexpr const char16_t* InvalidDate = u"تاريخ نامعتبر مي باشد";
inline constexpr const char16_t* InvalidDateTitle = u"ايراد";
inline constexpr const char16_t* AboutTitle = u"َAbout";
inline constexpr const char16_t* ProductLine = u"Orbadeck V1.0";

} // namespace vezidare::texts
