#pragma once
// What every control object of a control library shares: its class interface
// and IControl answered from one object, reference counting, the host's sink,
// the property bag, and the Qt object that it hands to the host.
//
// Q has loadProperties(bag[, userMode]) and saveProperties(). The Qt object
// stays the control's: once the host's window has destroyed it, calls fail
// with E_UNEXPECTED; when the control is released first, it deletes it.
#include "platform/com/control.h"
#include "platform/com/server.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <type_traits>
#include <vector>

namespace plat::com {

template <class I, class Q>
class ControlObject : public I, public IControl, private ObjectBase {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IControl) {
            *object = static_cast<IControl*>(this);
            AddRef();
            return S_OK;
        }
        return answerInterface(this, iid, object, {IID_IUnknown, IID_IDispatch, classIid_}, static_cast<I*>(this));
    }
    std::uint32_t AddRef() override { return addRef(); }
    std::uint32_t Release() override { return release(); }

    // ---- IControl
    QObject* Object() override { return object_; }
    HRESULT Advise(IDispatch* sink) override { return events_.advise(sink); }
    HRESULT LoadProperties(const QVariantMap& bag, bool userMode) override
    {
        return put([&] {
            if constexpr (requires { object_->loadProperties(bag, userMode); })
                object_->loadProperties(bag, userMode);
            else
                object_->loadProperties(bag);
        });
    }
    HRESULT SaveProperties(QVariantMap* bag) override
    {
        return get(bag, [&] { *bag = object_->saveProperties(); });
    }

protected:
    ControlObject(Q* object, const IID& classIid) : object_(object), classIid_(classIid) {}
    ~ControlObject() override
    {
        if (!object_)
            return;
        QObject::disconnect(object_, nullptr, nullptr, nullptr);
        if constexpr (std::is_base_of_v<QWidget, Q>)
            object_->hide();
        object_->deleteLater(); // may be inside one of its own handlers
    }

    // A property read: E_POINTER without a place for the value, E_UNEXPECTED
    // once the Qt object is gone; otherwise fill writes the value.
    template <class T, class F>
    HRESULT get(T* out, F fill)
    {
        if (!out)
            return E_POINTER;
        if (!object_)
            return E_UNEXPECTED;
        fill();
        return S_OK;
    }
    // A property write or a method without result: E_UNEXPECTED once the Qt object is gone.
    template <class F>
    HRESULT put(F apply)
    {
        if (!object_)
            return E_UNEXPECTED;
        apply();
        return S_OK;
    }

    // Passes an event to the host's sink, synchronously.
    void raise(DISPID id, std::vector<Variant> args) { events_.raise(static_cast<I*>(this), id, std::move(args)); }

    QPointer<Q> object_;

private:
    const IID classIid_;
    EventSource events_;
};

} // namespace plat::com
