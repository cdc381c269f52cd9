#pragma once
// Our interface between a control library and the Qt window that hosts it.
//
// The control hands the host its Qt object: a QWidget for a control that is
// seen (the host sets its parent and position), a plain QObject for one that
// is not. The widget stays the control's: when the host's window is destroyed
// first, the control notices and its calls then fail with E_UNEXPECTED; when
// the control is released first, it deletes its widget.
//
// Events reach the host through a sink, an IDispatch that the host implements
// (EventSink in dispatch.h): the control calls its Invoke with the event's
// dispatch id, synchronously, from inside the handler or the call that raised it.
#include "platform/com/com.h"

#include <QVariantMap>

class QObject;

namespace plat::com {

struct IControl : IUnknown {
    virtual QObject* Object() = 0;
    // Connects the host's sink (the control keeps a reference); nullptr disconnects.
    virtual HRESULT Advise(IDispatch* sink) = 0;
    // The stored properties a window keeps for the control: read them (userMode:
    // the window runs, rather than being designed) and write them.
    virtual HRESULT LoadProperties(const QVariantMap& bag, bool userMode) = 0;
    virtual HRESULT SaveProperties(QVariantMap* bag) = 0;

protected:
    ~IControl() = default;
};
constexpr IID IID_IControl = guid("{26CE08E9-E828-4FB2-AA39-3313DB7EC926}");

} // namespace plat::com
