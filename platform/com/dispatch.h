#pragma once
// Late-bound calls and events.
//
// invoke() calls a member of an IDispatch by dispatch id with its arguments in
// natural order. EventSink is the host's side of a control's events: an
// IDispatch whose Invoke hands each event (dispatch id and arguments) to one
// handler. The helpers below serve a library's own Invoke.
#include "platform/com/com.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace plat::com {

// Calls member id with args in natural order (first argument first).
HRESULT invoke(IDispatch* target, DISPID id, std::uint16_t flags, std::vector<Variant> args, Variant* result = nullptr);

// A sink for a control's events.
class EventSink final : public IDispatch {
public:
    // Called for every event: its dispatch id and its arguments (argAt(params, 0) is the first).
    using Handler = std::function<void(DISPID id, const DispParams& params)>;
    static ComPtr<EventSink> create(Handler handler);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT GetIDsOfNames(const QString& name, DISPID* id) override;
    HRESULT Invoke(DISPID id, std::uint16_t flags, const DispParams& params, Variant* result) override;

private:
    explicit EventSink(Handler h) : handler_(std::move(h)) {}
    ~EventSink() = default;
    Handler handler_;
    std::uint32_t refs_ = 1;
};

// ---- For a library's Invoke ---------------------------------------------------

// DISP_E_BADPARAMCOUNT unless exactly n arguments came.
inline HRESULT expectArgs(const DispParams& p, std::uint32_t n) { return p.cArgs == n ? S_OK : DISP_E_BADPARAMCOUNT; }

// Stores a result when the caller asked for one.
void setResult(Variant* result, const QString& s);
void setResult(Variant* result, bool b);
void setResult(Variant* result, std::int16_t v);
void setResult(Variant* result, std::int32_t v);

// A name-to-id table for GetIDsOfNames (names compared without regard to case).
struct DispName {
    const char* name;
    DISPID id;
};
HRESULT idOfName(std::initializer_list<DispName> table, const QString& name, DISPID* id);

} // namespace plat::com
