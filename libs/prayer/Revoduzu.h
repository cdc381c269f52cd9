#pragma once
// The prayer-time library Revoduzu as its host sees it. The host includes this
// header, links rurar_platform_com only, and creates the class by its id:
//
//     auto calc = plat::com::createInstance<revoduzu::_Rozudo_Revoduzu>(
//         revoduzu::CLSID_Rozudo_Revoduzu, revoduzu::IID__Rozudo_Revoduzu, &hr);
//     plat::com::Bstr sobh, tolo, zohr, gorob, magreb;
//     HRESULT r = calc->Tain_Azan(&month, &day, &lon, &lat, sobh.inout(), tolo.inout(),
//                                 zohr.inout(), gorob.inout(), magreb.inout());
//
// A failed call (FAILED(r)) is a day and place at which the sun never reaches
// one of the angles: the outputs before that event are replaced, the later
// ones keep what they held.
#include "platform/com/com.h"

namespace revoduzu {

inline constexpr plat::com::GUID LIBID_Revoduzu = plat::com::guid("{6BF1C43C-BFC3-47E8-82FD-149E2D863CF3}");
inline constexpr plat::com::CLSID CLSID_Rozudo_Revoduzu = plat::com::guid("{D5AE8FCA-4E33-457C-A501-A38CD63DED8E}");
inline constexpr plat::com::IID IID__Rozudo_Revoduzu = plat::com::guid("{7902CB7B-E0D3-4973-93C8-F556BB41F391}");
inline constexpr char ProgID_Rozudo_Revoduzu[] = "Revoduzu.Rozudo_Revoduzu";

inline constexpr plat::com::DISPID DISPID_Tain_Azan = 0x60030000;

// Dual interface: the same call through the slot below or through Invoke.
struct _Rozudo_Revoduzu : plat::com::IDispatch {
    // Borj: month 1..12; Roz: day; Longitude east and Latitude north positive,
    // in degrees. The five outputs ("hh:mm:ss") are freed and replaced in the
    // order Sobh, Tolo, Zohr, Gorob, Magreb. Fails with a run-time error
    // (overflow, division by zero, invalid procedure call) as the HRESULT.
    virtual plat::com::HRESULT Tain_Azan(double* Borj, double* Roz, double* Longitude, double* Latitude,
                                         plat::com::BSTR* Sobh, plat::com::BSTR* Tolo, plat::com::BSTR* Zohr,
                                         plat::com::BSTR* Gorob, plat::com::BSTR* Magreb) = 0;

protected:
    ~_Rozudo_Revoduzu() = default;
};

} // namespace revoduzu
