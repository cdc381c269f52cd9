// The control class Calendar and the library's entry points.
#include "libs/calendar/Vezidare.h"
#include "libs/calendar/calendar_control.h"
#include "platform/com/control.h"
#include "platform/com/dispatch.h"
#include "platform/com/server.h"

#include <QPointer>

using namespace plat::com;

namespace vezidare {
namespace {

class Calendar final : public _Calendar, public IControl, private ObjectBase {
public:
    Calendar() : widget_(new CalendarControl())
    {
        QObject::connect(widget_, &CalendarControl::selectDate, [this](const QString& d) {
            raise(DISPID_SelectDate, variantBstr(d));
        });
        QObject::connect(widget_, &CalendarControl::changedYear, [this](int y) { raise(DISPID_ChangedYear, variantI2(std::int16_t(y))); });
        QObject::connect(widget_, &CalendarControl::changedMonth, [this](int m) { raise(DISPID_ChangedMonth, variantI2(std::int16_t(m))); });
        QObject::connect(widget_, &CalendarControl::changedDay, [this](int d) { raise(DISPID_ChangedDay, variantI2(std::int16_t(d))); });
    }
    ~Calendar() override
    {
        if (widget_) {
            QObject::disconnect(widget_, nullptr, nullptr, nullptr);
            widget_->hide();
            widget_->deleteLater(); // may be inside one of its own handlers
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
        return answerInterface(this, iid, object, {IID_IUnknown, IID_IDispatch, IID__Calendar}, static_cast<_Calendar*>(this));
    }
    std::uint32_t AddRef() override { return addRef(); }
    std::uint32_t Release() override { return release(); }

    // ---- IControl
    QObject* Object() override { return widget_; }
    HRESULT Advise(IDispatch* sink) override { return events_.advise(sink); }
    HRESULT LoadProperties(const QVariantMap& bag, bool) override
    {
        if (!widget_)
            return E_UNEXPECTED;
        widget_->loadProperties(bag);
        return S_OK;
    }
    HRESULT SaveProperties(QVariantMap* bag) override
    {
        if (!bag)
            return E_POINTER;
        if (!widget_)
            return E_UNEXPECTED;
        *bag = widget_->saveProperties();
        return S_OK;
    }

    // ---- _Calendar
    HRESULT FillDays(std::int16_t Month, std::int16_t* Year) override
    {
        if (!Year)
            return E_POINTER;
        if (!widget_)
            return E_UNEXPECTED;
        widget_->fillDays(Month, *Year);
        return S_OK;
    }
    HRESULT get_DefaultDate(BSTR* value) override { return getText(value, &CalendarControl::defaultDate); }
    HRESULT put_DefaultDate(BSTR value) override
    {
        if (!widget_)
            return E_UNEXPECTED;
        widget_->setDefaultDate(fromBstr(value));
        return S_OK;
    }
    HRESULT FillData() override
    {
        if (!widget_)
            return E_UNEXPECTED;
        widget_->fillData();
        return S_OK;
    }
    HRESULT get_SelectedDate(BSTR* value) override { return getText(value, &CalendarControl::selectedDate); }
    HRESULT put_SelectedDate(BSTR value) override
    {
        if (!widget_)
            return E_UNEXPECTED;
        widget_->setSelectedDate(fromBstr(value));
        return S_OK;
    }
    HRESULT ToHijri(BSTR strDate, BSTR* result) override
    {
        if (!result)
            return E_POINTER;
        const auto s = MiladyToHijri(fromBstr(strDate), false);
        if (!s)
            return runtimeError(13); // type mismatch: not a date
        *result = toBstr(*s);
        return S_OK;
    }
    HRESULT ToMilady(BSTR strDate, BSTR* result) override
    {
        if (!result)
            return E_POINTER;
        *result = toBstr(HijriToMilady(fromBstr(strDate)));
        return S_OK;
    }
    HRESULT About() override
    {
        if (!widget_)
            return E_UNEXPECTED;
        widget_->about();
        return S_OK;
    }

    // ---- IDispatch
    HRESULT GetIDsOfNames(const QString& name, DISPID* id) override
    {
        return idOfName({{"FillDays", DISPID_FillDays},
                         {"DefaultDate", DISPID_DefaultDate},
                         {"FillData", DISPID_FillData},
                         {"SelectedDate", DISPID_SelectedDate},
                         {"ToHijri", DISPID_ToHijri},
                         {"ToMilady", DISPID_ToMilady},
                         {"About", DISPID_About}},
                        name, id);
    }

    HRESULT Invoke(DISPID id, std::uint16_t flags, const DispParams& p, Variant* result) override
    {
        switch (id) {
        case DISPID_FillDays: {
            if (Failed(expectArgs(p, 2)))
                return DISP_E_BADPARAMCOUNT;
            const auto m = variantToInt(*argAt(p, 0)), y = variantToInt(*argAt(p, 1));
            if (!m || !y || *m < -32768 || *m > 32767 || *y < -32768 || *y > 32767)
                return DISP_E_TYPEMISMATCH;
            std::int16_t year = std::int16_t(*y);
            return FillDays(std::int16_t(*m), &year);
        }
        case DISPID_DefaultDate:
        case DISPID_SelectedDate: {
            const bool isDefault = id == DISPID_DefaultDate;
            if (flags & DISPATCH_PROPERTYPUT) {
                if (Failed(expectArgs(p, 1)))
                    return DISP_E_BADPARAMCOUNT;
                const auto s = variantToString(*argAt(p, 0));
                if (!s)
                    return DISP_E_TYPEMISMATCH;
                Bstr b(*s);
                return isDefault ? put_DefaultDate(b.get()) : put_SelectedDate(b.get());
            }
            if (!(flags & DISPATCH_PROPERTYGET))
                return DISP_E_MEMBERNOTFOUND;
            Bstr b;
            const HRESULT h = isDefault ? get_DefaultDate(b.out()) : get_SelectedDate(b.out());
            if (Succeeded(h))
                setResult(result, b.text());
            return h;
        }
        case DISPID_FillData:
            return FillData();
        case DISPID_About:
            return About();
        case DISPID_ToHijri:
        case DISPID_ToMilady: {
            if (Failed(expectArgs(p, 1)))
                return DISP_E_BADPARAMCOUNT;
            const auto s = variantToString(*argAt(p, 0));
            if (!s)
                return DISP_E_TYPEMISMATCH;
            Bstr in(*s), out;
            const HRESULT h = id == DISPID_ToHijri ? ToHijri(in.get(), out.out()) : ToMilady(in.get(), out.out());
            if (Succeeded(h))
                setResult(result, out.text());
            return h;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    HRESULT getText(BSTR* value, QString (CalendarControl::*get)() const)
    {
        if (!value)
            return E_POINTER;
        if (!widget_)
            return E_UNEXPECTED;
        *value = toBstr((widget_->*get)());
        return S_OK;
    }

    void raise(DISPID id, Variant arg) { events_.raise(static_cast<_Calendar*>(this), id, {arg}); }

    QPointer<CalendarControl> widget_;
    EventSource events_;
};


} // namespace
} // namespace vezidare

RURAR_COM_SERVER(vezidare::Calendar, vezidare::CLSID_Calendar, vezidare::ProgID_Calendar)
