/*
 * Runs the calendar window around a COM calendar control. The constructor lays out the hidden
 * occasion heading and text, binds LMonasebat to the field Des of Monasebat and adds the hidden
 * box TShamsi. onLoad connects Monasebat, creates the control and selects today. Each SelectDate
 * event, and the load itself, calls lookUpOccasion, which queries tbl_Shamsi by the day's key,
 * shows or hides the occasion and resizes the window. onUnload releases the control.
 */
#include "app/tools/frm_Calander.h"

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/mdDate.h"
#include "app/modMain.h"
#include "app/tools/calendar_occasion.h"
#include "app/tools/tools_texts.h"
#include "platform/com/client.h"
#include "platform/core/clock.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"

#include <QLineEdit>

#include <stdexcept>

using namespace plat;

RURAR_REGISTER_FORM(frm_Calander);

namespace {

// Where the control sits: under the caption strip, centred.
constexpr double CalendarLeftTw = 105;
constexpr double CalendarTopTw = 480;

} // namespace

frm_Calander::frm_Calander() : Form(QStringLiteral("frm_Calander"))
{
    // The window starts short; only lookUpOccasion makes it taller.
    setSizeTw(WidthTw, HeightWithoutOccasionTw);
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    frame = forms::buildFrame(this, tools::texts::CalanderCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, [this] {
        ResetIdle();
        unload();
    });

    LOnvan = forms::caption(this, QStringLiteral("LOnvan"), tools::texts::OccasionHeading, {180, 3870, 5145, 285});
    LOnvan->setForeColor(forms::TitleBlue);
    LOnvan->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    LOnvan->hide();

    LMonasebat = forms::label(this, QStringLiteral("LMonasebat"), QString(), {180, 4215, 5145, 1605});
    LMonasebat->setBackColor(forms::PaleBlue);
    LMonasebat->setFont(forms::designFont(QStringLiteral("B Nazanin"), 12, true));
    LMonasebat->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    LMonasebat->setWordWrap(true);
    LMonasebat->hide();

    TShamsi = forms::make<QLineEdit>(this, QStringLiteral("TShamsi"), {});
    TShamsi->hide();

    Monasebat = forms::named(new data::DataControl(this), QStringLiteral("Monasebat"));
    data::bind(LMonasebat, Monasebat, QStringLiteral("Des"));
}

QWidget* frm_Calander::calendarWidget() const
{
    return control_ ? qobject_cast<QWidget*>(control_->Object()) : nullptr;
}

void frm_Calander::onLoad()
{
    // The connection is set before the control exists, because selecting today already raises
    // SelectDate, which queries Monasebat.
    Monasebat->setConnectionString(modMain.Con_Phone);
    common::paintTheme(this);

    createCalendar();
    // Setting the selected date raises SelectDate, which looks the occasion up
    // already; the lookup after it gives the same result.
    const com::Bstr today(ToShamsi(plat::today(), 0));
    Calendar->put_DefaultDate(today.get());
    Calendar->put_SelectedDate(today.get());
    lookUpOccasion();
}

void frm_Calander::onUnload()
{
    releaseCalendar();
}

void frm_Calander::createCalendar()
{
    com::HRESULT hr = com::S_OK;
    Calendar = com::createInstance<vezidare::_Calendar>(vezidare::CLSID_Calendar, vezidare::IID__Calendar, &hr);
    // If any of the three steps fails (no instance, no IControl, no widget), what was obtained is
    // released before the throw.
    if (!Calendar || com::Failed(Calendar.as(com::IID_IControl, &control_)) || !calendarWidget()) {
        releaseCalendar();
        throw std::runtime_error("the calendar control is not available");
    }
    QWidget* w = calendarWidget();
    w->setParent(this);
    forms::moveTw(w, CalendarLeftTw, CalendarTopTw);
    w->show();
    // The lookup runs inside the control's own handler: its failure is shown
    // here and goes no further.
    sink_ = com::EventSink::create([this](com::DISPID id, const com::DispParams&) {
        if (id == vezidare::DISPID_SelectDate)
            common::guard(this, [this] { lookUpOccasion(); });
    });
    control_->Advise(sink_.get());
}

void frm_Calander::releaseCalendar()
{
    // The sink is detached first; then the control, sink and calendar pointers are dropped, in
    // that order.
    if (control_)
        control_->Advise(nullptr);
    control_.reset();
    sink_.reset();
    Calendar.reset();
}

void frm_Calander::lookUpOccasion()
{
    com::Bstr selected;
    // Without a control, or when the date cannot be read, the labels and the size stay as they
    // were.
    if (!Calendar || com::Failed(Calendar->get_SelectedDate(selected.out())))
        return;
    TShamsi->setText(selected.text());
    const std::optional<QString> key = tools::occasionKey(TShamsi->text());
    bool found = false;
    if (key) {
        // TShamsi then holds the key: "1402/07/15" becomes "07/15", which is the query's
        // parameter. A text without a key stays whole and hides the occasion.
        TShamsi->setText(*key);
        Monasebat->setRecordSource(tools::OccasionOfDay, {*key});
        Monasebat->refresh();
        found = Monasebat->recordset()->recordCount() > 0;
    }
    LOnvan->setVisible(found);
    LMonasebat->setVisible(found);
    // A day with an occasion makes the window 6255 twips tall, any other day 3990.
    setSizeTw(WidthTw, found ? HeightWithOccasionTw : HeightWithoutOccasionTw);
}
