/*
 * Implements the GUID text form, the length-prefixed BSTR allocator and the variant helpers. A
 * BSTR is a malloc block whose pointer is advanced past a four-byte length, so SysFreeString and
 * SysStringLen step back to reach that length. The variant conversions first resolve one level of
 * reference with valueOf, then coerce the plain value to double, int, text or bool, and return
 * nullopt for types they cannot convert.
 */
#include "platform/com/com.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace plat::com {

std::string toString(const GUID& g)
{
    // Braces, 32 hex digits and four dashes make 38 characters, so 40 leaves room for the NUL.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1),
                  unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

// A BSTR points at its first character; the four bytes before it hold the
// length in bytes, and a NUL follows the last character.
BSTR SysAllocStringLen(const char16_t* s, std::uint32_t len)
{
    // Rejects lengths whose byte count would overflow the 32-bit prefix or the allocation size.
    if (len > (std::numeric_limits<std::uint32_t>::max() - 8) / 2)
        return nullptr;
    // For len 3: 4 prefix bytes plus (3 + 1) * 2 = 12 bytes in all.
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(std::uint32_t) + (std::size_t(len) + 1) * 2));
    if (!block)
        return nullptr;
    const std::uint32_t bytes = len * 2;
    std::memcpy(block, &bytes, sizeof bytes);
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(std::uint32_t));
    // A null source yields len zeroed characters instead of failing.
    if (s)
        std::memcpy(chars, s, std::size_t(len) * 2);
    else
        std::memset(chars, 0, std::size_t(len) * 2);
    // The terminator is not counted in the stored length.
    chars[len] = 0;
    return chars;
}

BSTR SysAllocString(const char16_t* s)
{
    // A null source gives a null BSTR, which SysStringLen reads as length 0.
    if (!s)
        return nullptr;
    std::uint32_t n = 0;
    while (s[n])
        ++n;
    return SysAllocStringLen(s, n);
}

void SysFreeString(BSTR s)
{
    if (s)
        std::free(reinterpret_cast<unsigned char*>(s) - sizeof(std::uint32_t));
}

std::uint32_t SysStringLen(BSTR s)
{
    if (!s)
        return 0;
    std::uint32_t bytes;
    // The stored byte count is halved: a prefix of 6 gives 3 characters.
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(s) - sizeof(std::uint32_t), sizeof bytes);
    return bytes / 2;
}

BSTR toBstr(const QString& s)
{
    return SysAllocStringLen(reinterpret_cast<const char16_t*>(s.utf16()), std::uint32_t(s.size()));
}

QString fromBstr(BSTR s)
{
    return s ? QString::fromUtf16(s, qsizetype(SysStringLen(s))) : QString();
}

void VariantClear(Variant* v)
{
    if (!v)
        return;
    // A by-reference variant points at the caller's storage, so nothing is freed for it; in every
    // case the variant ends empty.
    if (!(v->vt & VT_BYREF)) {
        if (v->vt == VT_BSTR)
            SysFreeString(v->bstrVal);
        else if ((v->vt == VT_UNKNOWN || v->vt == VT_DISPATCH) && v->punkVal)
            v->punkVal->Release();
    }
    v->vt = VT_EMPTY;
    v->byref = nullptr;
}

Variant variantI2(std::int16_t x) { Variant v; v.vt = VT_I2; v.iVal = x; return v; }
Variant variantI4(std::int32_t x) { Variant v; v.vt = VT_I4; v.lVal = x; return v; }
Variant variantR8(double x) { Variant v; v.vt = VT_R8; v.dblVal = x; return v; }
Variant variantBool(bool x) { Variant v; v.vt = VT_BOOL; v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE; return v; }
Variant variantBstr(const QString& s) { Variant v; v.vt = VT_BSTR; v.bstrVal = toBstr(s); return v; }
Variant variantRef(std::int16_t* p) { Variant v; v.vt = VT_I2 | VT_BYREF; v.piVal = p; return v; }
Variant variantRef(double* p) { Variant v; v.vt = VT_R8 | VT_BYREF; v.pdblVal = p; return v; }
Variant variantRef(BSTR* p) { Variant v; v.vt = VT_BSTR | VT_BYREF; v.pbstrVal = p; return v; }

namespace {

// The plain value of a variant, following one level of reference.
bool valueOf(const Variant& in, Variant* out)
{
    // out takes the type with the reference bit removed; a by-value variant is then copied whole,
    // type included.
    const std::uint16_t base = in.vt & ~VT_BYREF;
    out->vt = base;
    if (!(in.vt & VT_BYREF)) {
        *out = in;
        return true;
    }
    // A by-reference variant with a null pointer, or of a type not listed below, cannot be read.
    if (!in.byref)
        return false;
    switch (base) {
    case VT_I2: out->iVal = *in.piVal; return true;
    case VT_I4: out->lVal = *in.plVal; return true;
    case VT_R8: out->dblVal = *in.pdblVal; return true;
    case VT_BOOL: out->boolVal = *in.pboolVal; return true;
    case VT_BSTR: out->bstrVal = *in.pbstrVal; return true;
    default: return false;
    }
}

} // namespace

std::optional<double> variantToDouble(const Variant& in)
{
    Variant v;
    if (!valueOf(in, &v))
        return std::nullopt;
    switch (v.vt) {
    case VT_EMPTY: return 0.0;
    case VT_I2: return double(v.iVal);
    case VT_I4: return double(v.lVal);
    case VT_R8: return v.dblVal;
    // True becomes -1, matching VARIANT_TRUE.
    case VT_BOOL: return v.boolVal ? -1.0 : 0.0;
    case VT_BSTR: {
        bool ok = false;
        // Surrounding whitespace is ignored: " 2.5 " gives 2.5, while "abc" gives nullopt.
        const double d = fromBstr(v.bstrVal).trimmed().toDouble(&ok);
        if (ok)
            return d;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<std::int32_t> variantToInt(const Variant& in)
{
    const auto d = variantToDouble(in);
    if (!d || !std::isfinite(*d))
        return std::nullopt;
    // So 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(*d); // the default rounding: half to even
    // A value outside the int32 range after rounding gives nullopt instead of wrapping.
    if (r < double(std::numeric_limits<std::int32_t>::min()) || r > double(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return std::int32_t(r);
}

std::optional<QString> variantToString(const Variant& in)
{
    Variant v;
    if (!valueOf(in, &v))
        return std::nullopt;
    switch (v.vt) {
    case VT_EMPTY: return QString();
    case VT_BSTR: return fromBstr(v.bstrVal);
    case VT_I2: return QString::number(v.iVal);
    case VT_I4: return QString::number(v.lVal);
    // Fifteen significant digits: 0.1 gives "0.1" rather than its longer binary expansion.
    case VT_R8: return QString::number(v.dblVal, 'g', 15);
    case VT_BOOL: return v.boolVal ? QStringLiteral("True") : QStringLiteral("False");
    default: return std::nullopt;
    }
}

std::optional<bool> variantToBool(const Variant& in)
{
    Variant v;
    if (!valueOf(in, &v))
        return std::nullopt;
    // A real Boolean is tested directly; anything else goes through the numeric coercion, so the
    // text "0" gives false and "x" gives nullopt.
    if (v.vt == VT_BOOL)
        return v.boolVal != 0;
    const auto d = variantToDouble(in);
    if (!d)
        return std::nullopt;
    return *d != 0.0;
}

} // namespace plat::com
