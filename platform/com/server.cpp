/*
 * Counts this library's live objects and server locks, and holds a control's single event sink,
 * clearing event arguments even when no sink is connected.
 */
#include "platform/com/server.h"

#include "platform/com/dispatch.h"

namespace plat::com {

namespace {
std::atomic<long> g_locks{0};
}

void moduleLock() { ++g_locks; }
void moduleUnlock() { --g_locks; }
long moduleLockCount() { return g_locks.load(); }

HRESULT EventSource::advise(IDispatch* sink)
{
    // Adding the new reference before releasing the old keeps the sink alive when the same sink is
    // advised again.
    if (sink)
        sink->AddRef();
    if (sink_)
        sink_->Release();
    sink_ = sink;
    return S_OK;
}

void EventSource::raise(IUnknown* self, DISPID id, std::vector<Variant> args)
{
    if (sink_) {
        ComPtr<IDispatch> sink = ComPtr<IDispatch>::share(sink_);
        ComPtr<IUnknown> keep = ComPtr<IUnknown>::share(self);
        invoke(sink.get(), id, DISPATCH_METHOD, args);
    }
    for (Variant& v : args)
        VariantClear(&v);
}

} // namespace plat::com
