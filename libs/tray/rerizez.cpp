// The control class Tray and the library's entry points.
#include "libs/tray/Rerizez.h"
#include "libs/tray/tray_control.h"
#include "platform/com/control_object.h"
#include "platform/com/dispatch.h"
#include "platform/com/server.h"

using namespace plat::com;

namespace rerizez {
namespace {

class Tray final : public ControlObject<_Tray, TrayControl> {
public:
    // Wraps a new TrayControl as object_ and forwards each trayEvent signal to the host's sink
    // through raiseTray, with the id, whether the event carries Shift, and the modifier bits
    // narrowed to 16 bits.
    Tray() : ControlObject(new TrayControl(), IID__Tray)
    {
        QObject::connect(object_, &TrayControl::trayEvent, [this](int id, bool hasShift, int shift) {
            raiseTray(id, hasShift, std::int16_t(shift));
        });
    }

    // ---- _Tray
    HRESULT get_Icon(QIcon* value) override { return get(value, [&] { *value = object_->icon(); }); }
    // A null icon pointer sets an empty QIcon, so the old picture does not stay.
    HRESULT putref_Icon(const QIcon* value) override { return put([&] { object_->setIcon(value ? *value : QIcon()); }); }
    HRESULT get_hWnd(std::int32_t* value) override { return get(value, [&] { *value = object_->hWnd(); }); }
    HRESULT get_BalloonText(BSTR* value) override { return get(value, [&] { *value = toBstr(object_->balloonText()); }); }
    HRESULT put_BalloonText(BSTR value) override { return put([&] { object_->setBalloonText(fromBstr(value)); }); }
    HRESULT get_BalloonTitle(BSTR* value) override { return get(value, [&] { *value = toBstr(object_->balloonTitle()); }); }
    HRESULT put_BalloonTitle(BSTR value) override { return put([&] { object_->setBalloonTitle(fromBstr(value)); }); }
    HRESULT Add(VARIANT_BOOL* result) override
    {
        return get(result, [&] { *result = object_->add() ? VARIANT_TRUE : VARIANT_FALSE; });
    }
    HRESULT Update(VARIANT_BOOL* result) override
    {
        return get(result, [&] { *result = object_->update() ? VARIANT_TRUE : VARIANT_FALSE; });
    }
    HRESULT RemoveBalloon() override { return put([&] { object_->removeBalloon(); }); }
    HRESULT Remove() override { return put([&] { object_->remove(); }); }
    HRESULT PopupBalloon() override { return put([&] { object_->popupBalloon(); }); }
    HRESULT get_BalloonIcon(enumBalIcon* value) override
    {
        return get(value, [&] { *value = enumBalIcon(object_->balloonIcon()); });
    }
    HRESULT put_BalloonIcon(enumBalIcon value) override { return put([&] { object_->setBalloonIcon(std::int32_t(value)); }); }
    HRESULT get_BalloonSound(VARIANT_BOOL* value) override
    {
        return get(value, [&] { *value = object_->balloonSound() ? VARIANT_TRUE : VARIANT_FALSE; });
    }
    // Any nonzero VARIANT_BOOL counts as true, not only VARIANT_TRUE.
    HRESULT put_BalloonSound(VARIANT_BOOL value) override { return put([&] { object_->setBalloonSound(value != 0); }); }
    HRESULT About() override { return put([&] { object_->about(); }); }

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

    // Property puts must carry exactly one argument. For a property, any call without a put flag
    // is treated as a read. The methods ignore both flags and arguments.
    HRESULT Invoke(DISPID id, std::uint16_t flags, const DispParams& p, Variant* result) override
    {
        // Checked first so that no case below dereferences a null TrayControl.
        if (!object_)
            return E_UNEXPECTED;
        // A PUTREF is accepted like a PUT, so either flag selects the write branch of a property.
        const bool isPut = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
        if (isPut && p.cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        switch (id) {
        case DISPID_Icon:
            return DISP_E_TYPEMISMATCH; // a picture crosses only through the interface
        case DISPID_hWnd:
            // hWnd is read-only here: a put is reported as an unknown member.
            if (isPut)
                return DISP_E_MEMBERNOTFOUND;
            setResult(result, object_->hWnd());
            return S_OK;
        case DISPID_BalloonText:
        case DISPID_BalloonTitle: {
            // Text and title share one branch, with isText picking the setter or getter; a put
            // whose argument does not convert to a string fails without changing either.
            const bool isText = id == DISPID_BalloonText;
            if (isPut) {
                const auto s = variantToString(*argAt(p, 0));
                if (!s)
                    return DISP_E_TYPEMISMATCH;
                isText ? object_->setBalloonText(*s) : object_->setBalloonTitle(*s);
            } else {
                setResult(result, isText ? object_->balloonText() : object_->balloonTitle());
            }
            return S_OK;
        }
        case DISPID_BalloonIcon:
            if (isPut) {
                // The converted integer is passed to setBalloonIcon as it is; this path does not
                // go through enumBalIcon.
                const auto v = variantToInt(*argAt(p, 0));
                if (!v)
                    return DISP_E_TYPEMISMATCH;
                object_->setBalloonIcon(*v);
            } else {
                setResult(result, object_->balloonIcon());
            }
            return S_OK;
        case DISPID_BalloonSound:
            if (isPut) {
                const auto v = variantToBool(*argAt(p, 0));
                if (!v)
                    return DISP_E_TYPEMISMATCH;
                object_->setBalloonSound(*v);
            } else {
                setResult(result, object_->balloonSound());
            }
            return S_OK;
        // The success of add and update goes into the result while the call itself returns S_OK,
        // so a late-bound caller sees a failure only in the value.
        case DISPID_Add:
            setResult(result, object_->add());
            return S_OK;
        case DISPID_Update:
            setResult(result, object_->update());
            return S_OK;
        // The remaining methods take no arguments and return no value.
        case DISPID_RemoveBalloon:
            object_->removeBalloon();
            return S_OK;
        case DISPID_Remove:
            object_->remove();
            return S_OK;
        case DISPID_PopupBalloon:
            object_->popupBalloon();
            return S_OK;
        case DISPID_About:
            object_->about();
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    // Passes an event to the host's sink, synchronously; Shift by reference
    // for the mouse events (what the host writes back is not used).
    void raiseTray(DISPID id, bool hasShift, std::int16_t shift)
    {
        // args stays empty for the double-click and balloon events; for the mouse events it holds
        // a reference to the local shift, which is valid only while raise runs.
        std::vector<Variant> args;
        if (hasShift)
            args.push_back(variantRef(&shift));
        raise(id, std::move(args));
    }
};


} // namespace
} // namespace rerizez

RURAR_COM_SERVER(rerizez::Tray, rerizez::CLSID_Tray, rerizez::ProgID_Tray)
