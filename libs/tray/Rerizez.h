#pragma once
// The tray-icon control of the library Rerizez as its host sees it. The host
// includes this header, links rurar_platform_com only, creates the control by
// class id (or by "Rerizez.Tray"), and connects an EventSink through IControl:
//
//     auto tray = plat::com::createInstance<rerizez::_Tray>(rerizez::CLSID_Tray, rerizez::IID__Tray, &hr);
//     plat::com::ComPtr<plat::com::IControl> ctl;
//     tray.as(plat::com::IID_IControl, &ctl);
//     ctl->Advise(sink.get());           // events by the DISPIDs below; Advise(nullptr) before release
//     QIcon icon(...); tray->putref_Icon(&icon);
//     plat::com::VARIANT_BOOL added;    tray->Add(&added);   // VARIANT_FALSE: no icon, or no notification area
//
// The control shows nothing of its own: IControl::Object() is a plain QObject.
#include "platform/com/com.h"

#include <QIcon>

namespace rerizez {

inline constexpr plat::com::GUID LIBID_Rerizez = plat::com::guid("{4ED31B21-1776-4243-A8FA-689BC1E0B249}");
inline constexpr plat::com::CLSID CLSID_Tray = plat::com::guid("{495948A8-11A0-47F4-973A-95EDEDFF9FE2}");
inline constexpr plat::com::IID IID__Tray = plat::com::guid("{49ABC384-97F3-4687-B338-F366A382842C}");
// The dispatch-only event interface the host's sink answers.
inline constexpr plat::com::IID IID_TrayEvents = plat::com::guid("{E1D8717E-B8CA-4D28-9404-87536EFA6ECF}");
inline constexpr plat::com::GUID GUID_enumBalIcon = plat::com::guid("{A3FEE1DC-B9EE-469C-A431-AA4E657329E1}");
inline constexpr char ProgID_Tray[] = "Rerizez.Tray";

// The icon inside the balloon.
enum class enumBalIcon : std::int32_t { None = 0, Warning = 1, Error = 2, Information = 3, SystrayIcon = 4 };

// Members of _Tray.
inline constexpr plat::com::DISPID DISPID_Icon = 0x68030005;
inline constexpr plat::com::DISPID DISPID_hWnd = 0x68030004;
inline constexpr plat::com::DISPID DISPID_BalloonText = 0x68030003;
inline constexpr plat::com::DISPID DISPID_BalloonTitle = 0x68030002;
inline constexpr plat::com::DISPID DISPID_Add = 0x6003000B;
inline constexpr plat::com::DISPID DISPID_Update = 0x6003000C;
inline constexpr plat::com::DISPID DISPID_RemoveBalloon = 0x6003000D;
inline constexpr plat::com::DISPID DISPID_Remove = 0x6003000E;
inline constexpr plat::com::DISPID DISPID_PopupBalloon = 0x6003000F;
inline constexpr plat::com::DISPID DISPID_BalloonIcon = 0x68030001;
inline constexpr plat::com::DISPID DISPID_BalloonSound = 0x68030000;
inline constexpr plat::com::DISPID DISPID_About = plat::com::DISPID_ABOUTBOX;

// Events. 4 to 10 pass one argument Shift (16-bit, by reference): Shift 1, Ctrl 2, Alt 4.
inline constexpr plat::com::DISPID DISPID_LeftDbClick = 1;
inline constexpr plat::com::DISPID DISPID_RightDbClick = 2;
inline constexpr plat::com::DISPID DISPID_MiddleDbClick = 3;
inline constexpr plat::com::DISPID DISPID_LeftMouseDown = 4;
inline constexpr plat::com::DISPID DISPID_LeftMouseUp = 5;
inline constexpr plat::com::DISPID DISPID_MouseMove = 6;
inline constexpr plat::com::DISPID DISPID_RightMouseDown = 7;
inline constexpr plat::com::DISPID DISPID_RightMouseUp = 8;
inline constexpr plat::com::DISPID DISPID_MiddleMouseDown = 9;
inline constexpr plat::com::DISPID DISPID_MiddleMouseUp = 10;
inline constexpr plat::com::DISPID DISPID_DrawBalloon = 11;
inline constexpr plat::com::DISPID DISPID_HideBalloon = 12;

struct _Tray : plat::com::IDispatch {
    // The picture shown in the notification area (a QIcon stands in for the picture object).
    virtual plat::com::HRESULT get_Icon(QIcon* value) = 0;
    virtual plat::com::HRESULT putref_Icon(const QIcon* value) = 0;
    // A number that names this control (it has no window of its own).
    virtual plat::com::HRESULT get_hWnd(std::int32_t* value) = 0;
    // The tip given at Add and Update, and the balloon's text.
    virtual plat::com::HRESULT get_BalloonText(plat::com::BSTR* value) = 0;
    virtual plat::com::HRESULT put_BalloonText(plat::com::BSTR value) = 0;
    virtual plat::com::HRESULT get_BalloonTitle(plat::com::BSTR* value) = 0;
    virtual plat::com::HRESULT put_BalloonTitle(plat::com::BSTR value) = 0;
    // Puts the icon into the notification area with BalloonText (trimmed) as its tip.
    virtual plat::com::HRESULT Add(plat::com::VARIANT_BOOL* result) = 0;
    // Changes the icon and tip of the icon there.
    virtual plat::com::HRESULT Update(plat::com::VARIANT_BOOL* result) = 0;
    virtual plat::com::HRESULT RemoveBalloon() = 0;
    // Takes the balloon down and the icon out.
    virtual plat::com::HRESULT Remove() = 0;
    // Shows BalloonTitle and BalloonText over the icon; the tip stays that of the last Add or Update.
    virtual plat::com::HRESULT PopupBalloon() = 0;
    virtual plat::com::HRESULT get_BalloonIcon(enumBalIcon* value) = 0;
    virtual plat::com::HRESULT put_BalloonIcon(enumBalIcon value) = 0;
    virtual plat::com::HRESULT get_BalloonSound(plat::com::VARIANT_BOOL* value) = 0;
    virtual plat::com::HRESULT put_BalloonSound(plat::com::VARIANT_BOOL value) = 0;
    virtual plat::com::HRESULT About() = 0;

protected:
    ~_Tray() = default;
};

} // namespace rerizez
