// The control class Calendar and the library's entry points.
#include "libs/calendar/Vezidare.h"
#include "libs/calendar/calendar_control.h"
#include "platform/com/control_object.h"
#include "platform/com/dispatch.h"
#include "platform/com/server.h"

using namespace plat::com;

namespace vezidare {
namespace {

// Exposes one CalendarControl through the _Calendar interface and through late-bound IDispatch
// calls. The control is reached as object_, and Invoke checks arguments and then forwards to the
// typed methods, so both paths behave alike.
class Calendar final : public ControlObject<_Calendar, CalendarControl> {
public:
    Calendar() : ControlObject(new CalendarControl(), IID__Calendar)
    {
        // Each control signal becomes an event with one argument. The ints are narrowed to 16
        // bits, which holds every value the control emits: list years or 0, months 0 to 12, and
        // days 1 to 31.
        QObject::connect(object_, &CalendarControl::selectDate, [this](const QString& d) {
            raise(DISPID_SelectDate, {variantBstr(d)});
        });
        QObject::connect(object_, &CalendarControl::changedYear, [this](int y) { raise(DISPID_ChangedYear, {variantI2(std::int16_t(y))}); });
        QObject::connect(object_, &CalendarControl::changedMonth, [this](int m) { raise(DISPID_ChangedMonth, {variantI2(std::int16_t(m))}); });
        QObject::connect(object_, &CalendarControl::changedDay, [this](int d) { raise(DISPID_ChangedDay, {variantI2(std::int16_t(d))}); });
    }

    // ---- _Calendar
    HRESULT FillDays(std::int16_t Month, std::int16_t* Year) override
    {
        // Year comes as a pointer, so a null one is refused before the control is touched.
        if (!Year)
            return E_POINTER;
        return put([&] { object_->fillDays(Month, *Year); });
    }
    HRESULT get_DefaultDate(BSTR* value) override { return getText(value, &CalendarControl::defaultDate); }
    HRESULT put_DefaultDate(BSTR value) override
    {
        // The bool from setDefaultDate is dropped. An invalid date has already shown its message
        // box and left the control unchanged, and the call returns put's result.
        return put([&] { object_->setDefaultDate(fromBstr(value)); });
    }
    HRESULT FillData() override
    {
        return put([&] { object_->fillData(); });
    }
    HRESULT get_SelectedDate(BSTR* value) override { return getText(value, &CalendarControl::selectedDate); }
    HRESULT put_SelectedDate(BSTR value) override
    {
        return put([&] { object_->setSelectedDate(fromBstr(value)); });
    }
    HRESULT ToHijri(BSTR strDate, BSTR* result) override
    {
        if (!result)
            return E_POINTER;
        // Empty text reads as today through readGregorian, and the named form is always used here.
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
        return put([&] { object_->about(); });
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
            // Argument 0 is the month and argument 1 the year. Values outside the 16-bit range are
            // refused here rather than wrapped by the casts, so 40000 gives DISP_E_TYPEMISMATCH.
            const auto m = variantToInt(*argAt(p, 0)), y = variantToInt(*argAt(p, 1));
            if (!m || !y || *m < -32768 || *m > 32767 || *y < -32768 || *y > 32767)
                return DISP_E_TYPEMISMATCH;
            // A local copy gives FillDays the non-null pointer it requires.
            std::int16_t year = std::int16_t(*y);
            return FillDays(std::int16_t(*m), &year);
        }
        case DISPID_DefaultDate:
        case DISPID_SelectedDate: {
            const bool isDefault = id == DISPID_DefaultDate;
            // A put takes precedence when the flags carry both put and get; a call with neither
            // flag is refused below.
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
            // result is written only when the getter succeeded.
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
            // The typed method fills out, and its text reaches result only on success; for
            // ToMilady this includes the "Invalid ..." texts.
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
    // read names defaultDate or selectedDate, so both property getters share this one path.
    HRESULT getText(BSTR* value, QString (CalendarControl::*read)() const)
    {
        return get(value, [&] { *value = toBstr((object_->*read)()); });
    }
};


} // namespace
} // namespace vezidare

RURAR_COM_SERVER(vezidare::Calendar, vezidare::CLSID_Calendar, vezidare::ProgID_Calendar)
