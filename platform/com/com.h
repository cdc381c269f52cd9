#pragma once
// The least of COM that the in-process libraries and their host need:
// GUIDs, HRESULTs, BSTRs, IUnknown, IClassFactory, IDispatch with variants,
// and a reference-holding pointer. Interfaces are abstract C++ classes whose
// virtual functions are the slots; objects cross library boundaries only
// through them.
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::com {

// ---- GUID ---------------------------------------------------------------

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
    friend constexpr auto operator<=>(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;

namespace detail {
constexpr int hexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0'
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                : -1;
}
constexpr std::optional<GUID> parseGuid(std::string_view s)
{
    if (s.size() == 38) {
        if (s.front() != '{' || s.back() != '}')
            return std::nullopt;
        s = s.substr(1, 36);
    }
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        return std::nullopt;
    std::uint8_t bytes[16] = {};
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            continue;
        const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[n++] = std::uint8_t(hi * 16 + lo);
        ++i;
    }
    GUID g;
    g.Data1 = std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
    g.Data2 = std::uint16_t(bytes[4] << 8 | bytes[5]);
    g.Data3 = std::uint16_t(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = bytes[8 + i];
    return g;
}
} // namespace detail

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional) at compile time.
consteval GUID guid(std::string_view text)
{
    const auto g = detail::parseGuid(text);
    if (!g)
        throw "malformed GUID"; // not a constant expression: a compile error
    return *g;
}
// The same at run time; nullopt when malformed.
inline std::optional<GUID> parseGuid(std::string_view text) { return detail::parseGuid(text); }
// Upper case with braces, as registrations write it.
std::string toString(const GUID& g);

// ---- HRESULT ------------------------------------------------------------

using HRESULT = std::int32_t;
using DISPID = std::int32_t;

constexpr HRESULT hr(std::uint32_t v) { return HRESULT(v); }
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = hr(0x80004001);
constexpr HRESULT E_NOINTERFACE = hr(0x80004002);
constexpr HRESULT E_POINTER = hr(0x80004003);
constexpr HRESULT E_FAIL = hr(0x80004005);
constexpr HRESULT E_UNEXPECTED = hr(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = hr(0x8007000E);
constexpr HRESULT E_INVALIDARG = hr(0x80070057);
constexpr HRESULT E_ACCESSDENIED = hr(0x80070005);
constexpr HRESULT CLASS_E_NOAGGREGATION = hr(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hr(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = hr(0x80040154);
constexpr HRESULT CO_E_CLASSSTRING = hr(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = hr(0x800401F8);
constexpr HRESULT SELFREG_E_CLASS = hr(0x80040201);
constexpr HRESULT DISP_E_UNKNOWNNAME = hr(0x80020006);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = hr(0x80020003);
constexpr HRESULT DISP_E_TYPEMISMATCH = hr(0x80020005);
constexpr HRESULT DISP_E_BADPARAMCOUNT = hr(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = hr(0x8002000F);

// A run-time error number of the libraries' language as the failure it
// carries out of a call (facility "control", 0x800A0000 | number).
constexpr HRESULT runtimeError(int number) { return hr(0x800A0000u | std::uint32_t(number & 0xFFFF)); }

constexpr bool Succeeded(HRESULT h) { return h >= 0; }
constexpr bool Failed(HRESULT h) { return h < 0; }

// ---- BSTR: length-prefixed UTF-16 ------------------------------------------

using BSTR = char16_t*;

BSTR SysAllocString(const char16_t* s);
BSTR SysAllocStringLen(const char16_t* s, std::uint32_t len);
void SysFreeString(BSTR s);
std::uint32_t SysStringLen(BSTR s); // 0 for a null BSTR, which means the empty text

BSTR toBstr(const QString& s);
QString fromBstr(BSTR s);

// A BSTR owned for a scope.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(const QString& s) : b_(toBstr(s)) {}
    ~Bstr() { SysFreeString(b_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
    Bstr& operator=(Bstr&& o) noexcept
    {
        if (this != &o) {
            SysFreeString(b_);
            b_ = o.b_;
            o.b_ = nullptr;
        }
        return *this;
    }
    BSTR get() const { return b_; }
    BSTR* out() { SysFreeString(b_); b_ = nullptr; return &b_; } // for an output argument
    BSTR* inout() { return &b_; }                                // for a by-reference argument
    QString text() const { return fromBstr(b_); }

private:
    BSTR b_ = nullptr;
};

// ---- Interfaces -------------------------------------------------------------

struct IUnknown {
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};
constexpr IID IID_IUnknown = guid("{00000000-0000-0000-C000-000000000046}");

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};
constexpr IID IID_IClassFactory = guid("{00000001-0000-0000-C000-000000000046}");

// ---- Variants and IDispatch ---------------------------------------------------

using VARIANT_BOOL = std::int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VarType : std::uint16_t {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_BYREF = 0x4000,
};

struct IDispatch;

struct Variant {
    std::uint16_t vt = VT_EMPTY;
    union {
        std::int16_t iVal;
        std::int32_t lVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        std::int16_t* piVal;
        std::int32_t* plVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        void* byref = nullptr;
    };
};

// Frees what a variant owns (its BSTR, its reference) and empties it.
void VariantClear(Variant* v);

// Variants for arguments and results. The by-reference ones point at the
// caller's storage, which must outlive the call.
Variant variantI2(std::int16_t v);
Variant variantI4(std::int32_t v);
Variant variantR8(double v);
Variant variantBool(bool v);
Variant variantBstr(const QString& s); // owns a new BSTR: VariantClear it
Variant variantRef(std::int16_t* p);
Variant variantRef(double* p);
Variant variantRef(BSTR* p);

// The value of a variant, by value or by reference, coerced the way the
// libraries' language coerces numbers; nullopt when it cannot.
std::optional<double> variantToDouble(const Variant& v);
std::optional<std::int32_t> variantToInt(const Variant& v); // rounds half to even
std::optional<QString> variantToString(const Variant& v);   // texts, and numbers as text
std::optional<bool> variantToBool(const Variant& v);

// Arguments of one Invoke. As in COM, rgvarg holds them in reverse order:
// the last argument first. Use argAt() for the natural order.
struct DispParams {
    Variant* rgvarg = nullptr;
    std::uint32_t cArgs = 0;
};
inline Variant* argAt(const DispParams& p, std::uint32_t i) { return i < p.cArgs ? &p.rgvarg[p.cArgs - 1 - i] : nullptr; }

constexpr std::uint16_t DISPATCH_METHOD = 1;
constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;
constexpr std::uint16_t DISPATCH_PROPERTYPUTREF = 8;

constexpr DISPID DISPID_ABOUTBOX = -552;
constexpr DISPID DISPID_UNKNOWN = -1;

struct IDispatch : IUnknown {
    // Member names to dispatch ids (one name at a time is enough here).
    virtual HRESULT GetIDsOfNames(const QString& name, DISPID* id) = 0;
    // Calls a member by its dispatch id. A property put passes the new value
    // as the only argument.
    virtual HRESULT Invoke(DISPID id, std::uint16_t flags, const DispParams& params, Variant* result) = 0;

protected:
    ~IDispatch() = default;
};
constexpr IID IID_IDispatch = guid("{00020400-0000-0000-C000-000000000046}");

// ---- ComPtr -------------------------------------------------------------------

// Holds one reference to an interface.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes over a reference the caller already holds.
    static ComPtr attach(T* p)
    {
        ComPtr c;
        c.p_ = p;
        return c;
    }
    // Adds a reference of its own.
    static ComPtr share(T* p)
    {
        if (p)
            p->AddRef();
        return attach(p);
    }
    ComPtr(const ComPtr& o) : p_(o.p_) { if (p_) p_->AddRef(); }
    ComPtr(ComPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ComPtr& operator=(ComPtr o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset()
    {
        if (p_) {
            T* p = p_;
            p_ = nullptr;
            p->Release();
        }
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For an output argument: drops what it held.
    T** out()
    {
        reset();
        return &p_;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }

    // QueryInterface into another pointer.
    template <class U>
    HRESULT as(const IID& iid, ComPtr<U>* other) const
    {
        if (!p_)
            return E_POINTER;
        return p_->QueryInterface(iid, other->outVoid());
    }

private:
    T* p_ = nullptr;
};

} // namespace plat::com
