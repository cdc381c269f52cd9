// The class Rozudo_Revoduzu and the library's entry points.
#include "libs/prayer/Revoduzu.h"
#include "libs/prayer/prayer_times.h"
#include "platform/com/dispatch.h"
#include "platform/com/server.h"

using namespace plat::com;

namespace revoduzu {
namespace {

class Rozudo_Revoduzu final : public _Rozudo_Revoduzu, private ObjectBase {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        // IUnknown, IDispatch and the class's own interface are all answered with the same
        // _Rozudo_Revoduzu pointer, which serves all three since that interface derives from
        // IDispatch.
        return answerInterface(this, iid, object, {IID_IUnknown, IID_IDispatch, IID__Rozudo_Revoduzu},
                               static_cast<_Rozudo_Revoduzu*>(this));
    }
    std::uint32_t AddRef() override { return addRef(); }
    std::uint32_t Release() override { return release(); }

    HRESULT GetIDsOfNames(const QString& name, DISPID* id) override
    {
        return idOfName({{"Tain_Azan", DISPID_Tain_Azan}}, name, id);
    }

    // Only DISPID_Tain_Azan called as a method is accepted, with exactly nine arguments: argAt
    // positions 0 to 3 are the numeric inputs, 4 to 8 the string outputs by reference.
    HRESULT Invoke(DISPID id, std::uint16_t flags, const DispParams& p, Variant*) override
    {
        if (id != DISPID_Tain_Azan || !(flags & DISPATCH_METHOD))
            return DISP_E_MEMBERNOTFOUND;
        if (Failed(expectArgs(p, 9)))
            return DISP_E_BADPARAMCOUNT;
        double in[4];
        for (std::uint32_t i = 0; i < 4; ++i) {
            const auto v = variantToDouble(*argAt(p, i));
            if (!v)
                return DISP_E_TYPEMISMATCH;
            in[i] = *v;
        }
        BSTR* out[5];
        for (std::uint32_t i = 0; i < 5; ++i) {
            const Variant* v = argAt(p, 4 + i);
            // An output must be a BSTR by reference with a non-null pointer, since Tain_Azan frees
            // and rewrites the string it points to.
            if (v->vt != (VT_BSTR | VT_BYREF) || !v->pbstrVal)
                return DISP_E_TYPEMISMATCH;
            out[i] = v->pbstrVal;
        }
        return Tain_Azan(&in[0], &in[1], &in[2], &in[3], out[0], out[1], out[2], out[3], out[4]);
    }

    HRESULT Tain_Azan(double* Borj, double* Roz, double* Longitude, double* Latitude, BSTR* Sobh, BSTR* Tolo,
                      BSTR* Zohr, BSTR* Gorob, BSTR* Magreb) override
    {
        if (!Borj || !Roz || !Longitude || !Latitude || !Sobh || !Tolo || !Zohr || !Gorob || !Magreb)
            return E_POINTER;
        const AzanResult r = tainAzan(*Borj, *Roz, *Longitude, *Latitude);
        BSTR* outputs[EventCount] = {Sobh, Tolo, Zohr, Gorob, Magreb};
        // Only the first r.computed outputs are freed and replaced; on a fault the later ones keep
        // what the caller put in them.
        for (int i = 0; i < r.computed; ++i) {
            SysFreeString(*outputs[i]);
            *outputs[i] = toBstr(QString::fromLatin1(r.times[i]));
        }
        // A fault becomes the run-time error HRESULT of its FpFault number, e.g. 11 for a division
        // by zero.
        return r.ok() ? S_OK : runtimeError(int(r.fault));
    }
};


} // namespace
} // namespace revoduzu

RURAR_COM_SERVER(revoduzu::Rozudo_Revoduzu, revoduzu::CLSID_Rozudo_Revoduzu, revoduzu::ProgID_Rozudo_Revoduzu)
