#pragma once
// A small in-process server for the stand-in's own tests: one class that adds numbers.
#include "platform/com/com.h"

namespace comtest {

inline constexpr plat::com::CLSID CLSID_Adder = plat::com::guid("{0B7A1C52-6E0D-4E3B-9D7A-2F1C3E5A7B90}");
inline constexpr plat::com::IID IID_IAdder = plat::com::guid("{0B7A1C52-6E0D-4E3B-9D7A-2F1C3E5A7B91}");
inline constexpr char ProgID_Adder[] = "ComTest.Adder";
inline constexpr plat::com::DISPID DISPID_Add = 1;

struct IAdder : plat::com::IDispatch {
    virtual plat::com::HRESULT Add(std::int32_t a, std::int32_t b, std::int32_t* sum) = 0;

protected:
    ~IAdder() = default;
};

} // namespace comtest
