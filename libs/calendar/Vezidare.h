#pragma once
// The calendar control of the library Vezidare as its host sees it. The host
// includes this header, links rurar_platform_com only, creates the control by
// class id (or by "Orbadeck.Calendar"), asks it for IControl to place its
// widget, and connects an EventSink for the four events:
//
//     auto cal = plat::com::createInstance<vezidare::_Calendar>(
//         vezidare::CLSID_Calendar, vezidare::IID__Calendar, &hr);
//     plat::com::ComPtr<plat::com::IControl> ctl;
//     cal.as(plat::com::IID_IControl, &ctl);
//     auto* w = qobject_cast<QWidget*>(ctl->Object());   // reparent and move it
//     auto sink = plat::com::EventSink::create([&](plat::com::DISPID id, const plat::com::DispParams& p) {
//         if (id == vezidare::DISPID_SelectDate) ...;
//     });
//     ctl->Advise(sink.get());   // Advise(nullptr) before releasing the control
//
// Dates the control keeps and hands out are "yyyy/mm/dd" (13yy or 14yy); the
// puts also take "yy/mm/dd" for a year of the 1300s, and empty text for today.
// ToMilady keeps its eight-character "yy/mm/dd" input of the 1300s.
#include "platform/com/com.h"

namespace vezidare {

inline constexpr plat::com::GUID LIBID_Orbadeck = plat::com::guid("{AFDFB679-419D-409C-9B5B-F532FD540C69}");
inline constexpr plat::com::CLSID CLSID_Calendar = plat::com::guid("{CF2B6BBD-37A9-4933-8628-6EEB955CF045}");
inline constexpr plat::com::IID IID__Calendar = plat::com::guid("{C46287D8-B13C-46DE-BC15-8C1D3F8DAB39}");
// The dispatch-only event interface the host's sink answers.
inline constexpr plat::com::IID IID_CalendarEvents = plat::com::guid("{05B5E7E7-7DDF-43F7-8FB8-93ACFE0BBDB5}");
inline constexpr char ProgID_Calendar[] = "Orbadeck.Calendar";

// Members of _Calendar.
inline constexpr plat::com::DISPID DISPID_FillDays = 0x60030009;
inline constexpr plat::com::DISPID DISPID_DefaultDate = 0x68030001;
inline constexpr plat::com::DISPID DISPID_FillData = 0x6003000F;
inline constexpr plat::com::DISPID DISPID_SelectedDate = 0x68030000;
inline constexpr plat::com::DISPID DISPID_ToHijri = 0x60030010;
inline constexpr plat::com::DISPID DISPID_ToMilady = 0x60030011;
inline constexpr plat::com::DISPID DISPID_About = plat::com::DISPID_ABOUTBOX;

// Events, each with one argument.
inline constexpr plat::com::DISPID DISPID_SelectDate = 1;   // SelDate: text, the selected date
inline constexpr plat::com::DISPID DISPID_ChangedYear = 2;  // NewYear: 16-bit, the year chosen
inline constexpr plat::com::DISPID DISPID_ChangedMonth = 3; // NewMonth: 16-bit, 1..12
inline constexpr plat::com::DISPID DISPID_ChangedDay = 4;   // NewDay: 16-bit, day of the checked cell

// The control is 5265 x 3315 twips (351 x 221 pixels) and keeps that size.
struct _Calendar : plat::com::IDispatch {
    // Draws Month of Year in the grid without moving the lists.
    virtual plat::com::HRESULT FillDays(std::int16_t Month, std::int16_t* Year) = 0;
    virtual plat::com::HRESULT get_DefaultDate(plat::com::BSTR* value) = 0;
    // An invalid date shows a message box and leaves the date as it was (still S_OK).
    virtual plat::com::HRESULT put_DefaultDate(plat::com::BSTR value) = 0;
    // Appends the month names and the years to the lists (again on each call).
    virtual plat::com::HRESULT FillData() = 0;
    virtual plat::com::HRESULT get_SelectedDate(plat::com::BSTR* value) = 0;
    virtual plat::com::HRESULT put_SelectedDate(plat::com::BSTR value) = 0;
    // Gregorian date text to the long solar form; fails (type mismatch) on a text that is no date.
    virtual plat::com::HRESULT ToHijri(plat::com::BSTR strDate, plat::com::BSTR* result) = 0;
    // "yy/mm/dd" to "yyyy/mm/dd", or "Invalid Enternce" / "Invalid Year" / "Invalid Month" / "Invalid Day".
    virtual plat::com::HRESULT ToMilady(plat::com::BSTR strDate, plat::com::BSTR* result) = 0;
    virtual plat::com::HRESULT About() = 0;

protected:
    ~_Calendar() = default;
};

} // namespace vezidare
