/*
 * Bridges natural-order argument lists to IDispatch::Invoke and gives the host an event sink that
 * hands each Invoke to one handler; the setResult overloads and idOfName serve a library's own
 * Invoke when it fills results and maps names to ids.
 */
#include "platform/com/dispatch.h"

#include <algorithm>

namespace plat::com {

HRESULT invoke(IDispatch* target, DISPID id, std::uint16_t flags, std::vector<Variant> args, Variant* result)
{
    if (!target)
        return E_POINTER;
    // DispParams holds the arguments last first: for a call f(a, b) the array becomes {b, a}.
    // Reversing the by-value copy leaves the caller's own vector in its order.
    std::reverse(args.begin(), args.end());
    DispParams p{args.data(), std::uint32_t(args.size())};
    return target->Invoke(id, flags, p, result);
}

ComPtr<EventSink> EventSink::create(Handler handler)
{
    return ComPtr<EventSink>::attach(new EventSink(std::move(handler)));
}

HRESULT EventSink::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t EventSink::AddRef() { return ++refs_; }

std::uint32_t EventSink::Release()
{
    const std::uint32_t r = --refs_;
    if (r == 0)
        delete this;
    return r;
}

HRESULT EventSink::GetIDsOfNames(const QString&, DISPID* id)
{
    if (id)
        *id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT EventSink::Invoke(DISPID id, std::uint16_t, const DispParams& params, Variant*)
{
    // An empty handler turns every event into a no-op that still reports S_OK, and the result slot
    // is ignored, so the control never gets a value back from an event.
    if (handler_)
        handler_(id, params);
    return S_OK;
}

void setResult(Variant* result, const QString& s)
{
    if (!result)
        return;
    VariantClear(result);
    *result = variantBstr(s);
}
void setResult(Variant* result, bool b)
{
    if (!result)
        return;
    VariantClear(result);
    *result = variantBool(b);
}
void setResult(Variant* result, std::int16_t v)
{
    if (!result)
        return;
    VariantClear(result);
    *result = variantI2(v);
}
void setResult(Variant* result, std::int32_t v)
{
    if (!result)
        return;
    VariantClear(result);
    *result = variantI4(v);
}

HRESULT idOfName(std::initializer_list<DispName> table, const QString& name, DISPID* id)
{
    if (!id)
        return E_POINTER;
    for (const DispName& n : table) {
        // Names match without regard to case and the first match wins, so for a name listed twice
        // the earlier entry's id is returned.
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *id = n.id;
            return S_OK;
        }
    }
    *id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

} // namespace plat::com
