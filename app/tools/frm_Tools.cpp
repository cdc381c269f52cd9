/*
 * Builds the tools window: three alike report frames, each with an "all" option, a "range" option,
 * two date boxes and a print button, and a calendar button below them. buildReport creates one
 * frame's widgets and hands them back through the pointers in Report. onLoad ties Users and Sent
 * to the phone connection and gates the three print buttons by the user's C_Print right. Each
 * print handler checks the chosen range with rangeTypedWhole. It then opens its report window
 * inside common::guard, passing a range or, for sent messages, the rows it has just loaded into
 * Sent.
 */
#include "app/tools/frm_Tools.h"

#include "app/common/guard.h"
#include "app/common/rights.h"
#include "app/common/theme.h"
#include "app/modMain.h"
#include "app/reports/frm_I_Report.h"
#include "app/reports/frm_R_Report.h"
#include "app/reports/frm_S_Report.h"
#include "app/tools/frm_Calander.h"
#include "app/tools/sent_query.h"
#include "app/tools/tools_texts.h"
#include "platform/core/units.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/recordset.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/theme.h"
#include "platform/forms/xpbutton.h"

#include <QRadioButton>

using namespace plat;
namespace texts = tools::texts;

RURAR_REGISTER_FORM(frm_Tools);

namespace {

// The left edge, width and height shared by the three report frames and the calendar button.
// Frames start at 600, 2580 and 4560, which are 1980 apart, so each frame of height 1860 leaves a
// gap of 120 below it.
constexpr double FrameLeftTw = 180;
constexpr double FrameWidthTw = 6375;
constexpr double FrameHeightTw = 1860;

} // namespace

frm_Tools::frm_Tools() : Form(QStringLiteral("frm_Tools"))
{
    setSizeTw(WidthTw, HeightTw);
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    frame = forms::buildFrame(this, texts::ToolsCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, [this] {
        // A click on Exit counts as activity before the window is unloaded.
        ResetIdle();
        unload();
    });
    Users = forms::named(new data::DataControl(this), QStringLiteral("Users"));
    Sent = forms::named(new data::DataControl(this), QStringLiteral("Sent"));

    buildReport({&Frame1, "Frame1", &texts::FrameReminders, &Opt1, "Opt1", &texts::Opt1, &Opt2, "Opt2", &texts::Opt2,
                 &T1, "T1", &T2, "T2", &cmd_R_Print, "cmd_R_Print"},
                600);
    buildReport({&Frame2, "Frame2", &texts::FrameReceived, &Opt3, "Opt3", &texts::Opt3, &Opt4, "Opt4", &texts::Opt4,
                 &T3, "T3", &T4, "T4", &cmd_I_Print, "cmd_I_Print"},
                2580);
    buildReport({&Frame3, "Frame3", &texts::FrameSent, &Opt5, "Opt5", &texts::Opt5, &Opt6, "Opt6", &texts::Opt6, &T5,
                 "T5", &T6, "T6", &cmd_S_Print, "cmd_S_Print"},
                4560);

    // Placed at 6570, which is 150 below the last frame's bottom (4560 + 1860).
    cmd_Calander = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Calander"),
                                                {FrameLeftTw, 6570, FrameWidthTw, 780}, texts::ShowCalendar);
    cmd_Calander->setFont(forms::designFont(QStringLiteral("B Yekan"), 15.75));
    forms::declareThemed(this, {{QStringLiteral("cmd_Calander"), forms::ThemePart::Button}});

    // These connects must follow the buildReport calls, because the button pointers are still null
    // until those calls have filled them.
    connect(cmd_R_Print, &forms::XPButton::clicked, this, &frm_Tools::cmd_R_Print_Click);
    connect(cmd_I_Print, &forms::XPButton::clicked, this, &frm_Tools::cmd_I_Print_Click);
    connect(cmd_S_Print, &forms::XPButton::clicked, this, &frm_Tools::cmd_S_Print_Click);
    connect(cmd_Calander, &forms::XPButton::clicked, this, &frm_Tools::cmd_Calander_Click);
}

void frm_Tools::buildReport(const Report& r, double top)
{
    auto* f = forms::titledFrame(this, QString::fromLatin1(r.frameName), *r.title,
                                 {FrameLeftTw, top, FrameWidthTw, FrameHeightTw});
    *r.frame = f;

    auto* all = forms::make<QRadioButton>(f, QString::fromLatin1(r.allName), {1500, 330, 4695, 315}, *r.allCaption);
    auto* range =
        forms::make<QRadioButton>(f, QString::fromLatin1(r.rangeName), {1500, 690, 4695, 315}, *r.rangeCaption);
    // Each frame starts on "all", so its date boxes are built disabled below, and rangeOf yields
    // none until the range option is clicked.
    all->setChecked(true);
    *r.all = all;
    *r.range = range;

    // From, "to", to: read from the right.
    auto* from = forms::make<forms::MaskEdBox>(f, QString::fromLatin1(r.fromName), {4335, 1140, 1380, 315},
                                               texts::DateMask);
    forms::label(f, QString::fromLatin1(r.fromName) + QStringLiteral("_To"), texts::To, {3795, 1140, 480, 315})
        ->setAlignment(Qt::AlignCenter);
    auto* to = forms::make<forms::MaskEdBox>(f, QString::fromLatin1(r.toName), {2355, 1140, 1380, 315},
                                             texts::DateMask);
    // Both boxes select their whole text on focus and call ResetIdle on every change.
    for (forms::MaskEdBox* t : {from, to}) {
        t->setAlignment(Qt::AlignCenter);
        t->setSelectAllOnFocus(true);
        connect(t, &forms::MaskEdBox::changed, this, [] { ResetIdle(); });
    }
    *r.from = from;
    *r.to = to;
    enableRange(from, to, false);
    // Enter in the from box moves on to the to box.
    connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });

    *r.button = forms::make<forms::XPButton>(f, QString::fromLatin1(r.buttonName), {180, 1080, 1800, 495},
                                             texts::MakeReport);

    connect(all, &QRadioButton::clicked, this, [this, from, to] {
        ResetIdle();
        enableRange(from, to, false);
    });
    // Choosing the range enables both boxes and puts the cursor in the from box. Choosing "all"
    // disables them again but keeps their text, which rangeOf ignores while "all" is checked.
    connect(range, &QRadioButton::clicked, this, [this, from, to] {
        ResetIdle();
        enableRange(from, to, true);
        from->setFocus();
    });
}

// Enabling alone leaves the background as it was, so each box also gets its Base colour and a
// backColor property: BoxOnColor when enabled, BoxOffColor when not.
void frm_Tools::enableRange(forms::MaskEdBox* from, forms::MaskEdBox* to, bool on)
{
    for (forms::MaskEdBox* t : {from, to}) {
        t->setEnabled(on);
        QPalette p = t->palette();
        p.setColor(QPalette::Base, storedColor(on ? BoxOnColor : BoxOffColor));
        t->setPalette(p);
        t->setProperty("backColor", on ? BoxOnColor : BoxOffColor);
    }
}

void frm_Tools::onLoad()
{
    Users->setConnectionString(modMain.Con_Phone);
    // The user's row must be selected and refreshed before rightsOf reads its recordset below.
    common::selectLoggedInUser(Users);
    Users->refresh();
    // Sent gets only its connection here; its query is set on each sent-messages print.
    Sent->setConnectionString(modMain.Con_Phone);
    common::paintTheme(this);
    // The reports follow the user's rights: as read now, and as told when they change.
    const auto applyRights = [this](const common::UserRights& rights) {
        common::applyGates({{cmd_R_Print, {common::Right::C_Print}},
                            {cmd_I_Print, {common::Right::C_Print}},
                            {cmd_S_Print, {common::Right::C_Print}}},
                           rights);
    };
    // The rights are applied once from the current row, then again each time followRights reports
    // a change.
    applyRights(common::rightsOf(*Users->recordset()));
    common::followRights(this, applyRights);
}

std::optional<reports::DateRange> frm_Tools::reminderRange() const
{
    return rangeOf(Opt2, T1, T2);
}

std::optional<reports::DateRange> frm_Tools::receivedRange() const
{
    return rangeOf(Opt4, T3, T4);
}

std::optional<reports::DateRange> frm_Tools::rangeOf(const QRadioButton* chosen, const forms::MaskEdBox* from,
                                                     const forms::MaskEdBox* to)
{
    // The texts are returned as typed, unchecked; the print handlers run rangeTypedWhole first,
    // and it rejects a box that is not typed whole.
    if (!chosen->isChecked())
        return std::nullopt;
    return reports::DateRange{from->text(), to->text()};
}

bool frm_Tools::rangeTypedWhole(const QRadioButton* chosen, forms::MaskEdBox* from, forms::MaskEdBox* to)
{
    if (!chosen->isChecked())
        return true;
    for (forms::MaskEdBox* box : {from, to}) {
        // The from box is checked before the to box, so when both are unfinished only the from box
        // gets the focus.
        if (reports::isUnfinishedDate(box->text())) {
            // While the error box is open the window may be unloaded, so KeepAlive tells whether
            // it is gone before the focus is touched.
            forms::KeepAlive keep(this);
            dialogs::errorBox(this, texts::DateIncomplete);
            if (!keep.gone())
                box->setFocus();
            return false;
        }
    }
    return true;
}

void frm_Tools::cmd_R_Print_Click()
{
    ResetIdle();
    if (!rangeTypedWhole(Opt2, T1, T2))
        return;
    // reminderRange is read inside guard, after the check has passed, so an unfinished date never
    // reaches the report.
    common::guard(this, [this] { frm_R_Report::openFor(reminderRange()); });
}

void frm_Tools::cmd_I_Print_Click()
{
    if (!rangeTypedWhole(Opt4, T3, T4))
        return;
    common::guard(this, [this] { frm_I_Report::openForRange(receivedRange()); });
}

void frm_Tools::cmd_S_Print_Click()
{
    ResetIdle();
    if (!rangeTypedWhole(Opt6, T5, T6))
        return;
    // The statement is built from the same option and boxes just checked; with "all" chosen, the
    // box texts are ignored.
    const tools::Statement s = tools::sentMessages(Opt6->isChecked(), T5->text(), T6->text());
    // No report of rows that could not be read.
    if (!common::guard(this, [&] {
            Sent->setRecordSource(s.sql, s.params);
            Sent->refresh();
        }))
        return;
    common::guard(this, [this] { frm_S_Report::openForSelection(*Sent); });
}

void frm_Tools::cmd_Calander_Click()
{
    // Here guard is given CalendarMissing as the message to show if frm_Calander cannot be shown.
    common::guard(this, [] { forms::show<frm_Calander>(); }, texts::CalendarMissing);
}
