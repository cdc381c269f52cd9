// The control class Tray and the library's entry points.
#include "libs/tray/Rerizez.h"
#include "libs/tray/tray_control.h"
#include "platform/com/control.h"
#include "platform/com/dispatch.h"
#include "platform/com/server.h"

#include <QPointer>

using namespace plat::com;

namespace rerizez {
namespace {

class Tray final : public _Tray, public IControl, private ObjectBase {
public:
    Tray() : control_(new TrayControl())
    {
        QObject::connect(control_, &TrayControl::trayEvent, [this](int id, bool hasShift, int shift) {
            raise(id, hasShift, std::int16_t(shift));
        });
    }
    ~Tray() override
    {
        if (control_) {
            QObject::disconnect(control_, nullptr, nullptr, nullptr);
            control_->deleteLater(); // may be inside one of its own notifications
        }
    }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IControl) {
            *object = static_cast<IControl*>(this);
            AddRef();
            return S_OK;
        }
        return answerInterface(this, iid, object, {IID_IUnknown, IID_IDispatch, IID__Tray}, static_cast<_Tray*>(this));
    }
    std::uint32_t AddRef() override { return addRef(); }
    std::uint32_t Release() override { return release(); }

    // ---- IControl
    QObject* Object() override { return control_; }
    HRESULT Advise(IDispatch* sink) override { return events_.advise(sink); }
    HRESULT LoadProperties(const QVariantMap& bag, bool userMode) override
    {
        if (!control_)
            return E_UNEXPECTED;
        control_->loadProperties(bag, userMode);
        return S_OK;
    }
    HRESULT SaveProperties(QVariantMap* bag) override
    {
        if (!bag)
            return E_POINTER;
        if (!control_)
            return E_UNEXPECTED;
        *bag = control_->saveProperties();
        return S_OK;
    }

    // ---- _Tray
    HRESULT get_Icon(QIcon* value) override { return get(value, [&] { *value = control_->icon(); }); }
    HRESULT putref_Icon(const QIcon* value) override
    {
        if (!control_)
            return E_UNEXPECTED;
        control_->setIcon(value ? *value : QIcon());
        return S_OK;
    }
    HRESULT get_hWnd(std::int32_t* value) override { return get(value, [&] { *value = control_->hWnd(); }); }
    HRESULT get_BalloonText(BSTR* value) override { return get(value, [&] { *value = toBstr(control_->balloonText()); }); }
    HRESULT put_BalloonText(BSTR value) override { return put([&] { control_->setBalloonText(fromBstr(value)); }); }
    HRESULT get_BalloonTitle(BSTR* value) override { return get(value, [&] { *value = toBstr(control_->balloonTitle()); }); }
    HRESULT put_BalloonTitle(BSTR value) override { return put([&] { control_->setBalloonTitle(fromBstr(value)); }); }
    HRESULT Add(VARIANT_BOOL* result) override
    {
        return get(result, [&] { *result = control_->add() ? VARIANT_TRUE : VARIANT_FALSE; });
    }
    HRESULT Update(VARIANT_BOOL* result) override
    {
        return get(result, [&] { *result = control_->update() ? VARIANT_TRUE : VARIANT_FALSE; });
    }
    HRESULT RemoveBalloon() override { return put([&] { control_->removeBalloon(); }); }
    HRESULT Remove() override { return put([&] { control_->remove(); }); }
    HRESULT PopupBalloon() override { return put([&] { control_->popupBalloon(); }); }
    HRESULT get_BalloonIcon(enumBalIcon* value) override
    {
        return get(value, [&] { *value = enumBalIcon(control_->balloonIcon()); });
    }
    HRESULT put_BalloonIcon(enumBalIcon value) override { return put([&] { control_->setBalloonIcon(std::int32_t(value)); }); }
    HRESULT get_BalloonSound(VARIANT_BOOL* value) override
    {
        return get(value, [&] { *value = control_->balloonSound() ? VARIANT_TRUE : VARIANT_FALSE; });
    }
    HRESULT put_BalloonSound(VARIANT_BOOL value) override { return put([&] { control_->setBalloonSound(value != 0); }); }
    HRESULT About() override { return put([&] { control_->about(); }); }

    // ---- IDispatch
    HRESULT GetIDsOfNames(const QString& name, DISPID* id) override
    {
        return idOfName({{"Icon", DISPID_Icon},
                         {"hWnd", DISPID_hWnd},
                         {"BalloonText", DISPID_BalloonText},
                         {"BalloonTitle", DISPID_BalloonTitle},
                         {"Add", DISPID_Add},
                         {"Update", DISPID_Update},
                         {"RemoveBalloon", DISPID_RemoveBalloon},
                         {"Remove", DISPID_Remove},
                         {"PopupBalloon", DISPID_PopupBalloon},
                         {"BalloonIcon", DISPID_BalloonIcon},
                         {"BalloonSound", DISPID_BalloonSound},
                         {"About", DISPID_About}},
                        name, id);
    }

    HRESULT Invoke(DISPID id, std::uint16_t flags, const DispParams& p, Variant* result) override
    {
        if (!control_)
            return E_UNEXPECTED;
        const bool isPut = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
        if (isPut && p.cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        switch (id) {
        case DISPID_Icon:
            return DISP_E_TYPEMISMATCH; // a picture crosses only through the interface
        case DISPID_hWnd:
            if (isPut)
                return DISP_E_MEMBERNOTFOUND;
            setResult(result, control_->hWnd());
            return S_OK;
        case DISPID_BalloonText:
        case DISPID_BalloonTitle: {
            const bool isText = id == DISPID_BalloonText;
            if (isPut) {
                const auto s = variantToString(*argAt(p, 0));
                if (!s)
                    return DISP_E_TYPEMISMATCH;
                isText ? control_->setBalloonText(*s) : control_->setBalloonTitle(*s);
            } else {
                setResult(result, isText ? control_->balloonText() : control_->balloonTitle());
            }
            return S_OK;
        }
        case DISPID_BalloonIcon:
            if (isPut) {
                const auto v = variantToInt(*argAt(p, 0));
                if (!v)
                    return DISP_E_TYPEMISMATCH;
                control_->setBalloonIcon(*v);
            } else {
                setResult(result, control_->balloonIcon());
            }
            return S_OK;
        case DISPID_BalloonSound:
            if (isPut) {
                const auto v = variantToBool(*argAt(p, 0));
                if (!v)
                    return DISP_E_TYPEMISMATCH;
                control_->setBalloonSound(*v);
            } else {
                setResult(result, control_->balloonSound());
            }
            return S_OK;
        case DISPID_Add:
            setResult(result, control_->add());
            return S_OK;
        case DISPID_Update:
            setResult(result, control_->update());
            return S_OK;
        case DISPID_RemoveBalloon:
            control_->removeBalloon();
            return S_OK;
        case DISPID_Remove:
            control_->remove();
            return S_OK;
        case DISPID_PopupBalloon:
            control_->popupBalloon();
            return S_OK;
        case DISPID_About:
            control_->about();
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    template <class T, class F>
    HRESULT get(T* out, F fill)
    {
        if (!out)
            return E_POINTER;
        if (!control_)
            return E_UNEXPECTED;
        fill();
        return S_OK;
    }
    template <class F>
    HRESULT put(F apply)
    {
        if (!control_)
            return E_UNEXPECTED;
        apply();
        return S_OK;
    }

    // Passes an event to the host's sink, synchronously; Shift by reference
    // for the mouse events (what the host writes back is not used).
    void raise(DISPID id, bool hasShift, std::int16_t shift)
    {
        std::vector<Variant> args;
        if (hasShift)
            args.push_back(variantRef(&shift));
        events_.raise(static_cast<_Tray*>(this), id, args);
    }

    QPointer<TrayControl> control_;
    EventSource events_;
};


} // namespace
} // namespace rerizez

RURAR_COM_SERVER(rerizez::Tray, rerizez::CLSID_Tray, rerizez::ProgID_Tray)
