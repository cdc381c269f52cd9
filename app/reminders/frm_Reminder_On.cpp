/*
 * Builds and runs the pop-up of a due reminder. The constructor lays out the caption strip, the
 * labels and the bell picture, and binds three labels to the Reminder control. onLoad reads the
 * row by id_, fills the kind label and once_, shows the late notice, places the window and plays
 * the sound. A one-time reminder tells the main list to read again both on load and on unload. The
 * snooze picture opens frm_Pause modally and closes the pop-up only when the snooze was written
 * and the pop-up still exists.
 */
#include "app/reminders/frm_Reminder_On.h"

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/mdDate.h"
#include "app/modMain.h"
#include "app/reminders/frm_Pause.h"
#include "app/reminders/reminder_changes.h"
#include "app/reminders/reminder_pictures.h"
#include "app/reminders/reminder_rules.h"
#include "app/reminders/reminder_store.h"
#include "app/reminders/reminder_texts.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/core/persian_text.h"
#include "platform/core/units.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/theme.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"
#include "platform/shell/shell.h"

using namespace plat;
namespace texts = reminders::texts;

RURAR_REGISTER_FORM(frm_Reminder_On);

namespace {

// Design size in twips, given to setSizeTw.
constexpr double WidthTw = 5700;
constexpr double HeightTw = 3450;

} // namespace

frm_Reminder_On::frm_Reminder_On() : Form(QStringLiteral("frm_Reminder_On"))
{
    setWindowTitle(texts::PopupCaption);
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    setSizeTw(WidthTw, HeightTw);

    frame = forms::buildFrame(this, texts::PopupCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &frm_Reminder_On::cmd_Exit_Click);

    // The snooze picture sits on the caption strip, left of the close picture.
    const QRectF exit = forms::geometryTw(frame.cmd_Exit);
    // Same y and size as the close picture, shifted one width plus 90 twips left; e.g. a close
    // picture at x 5300 and width 300 puts the snooze at 4910, leaving a 90-twip gap.
    cmd_Pause = forms::stripPictureBox(this, frame, QStringLiteral("cmd_Pause"),
                                       {exit.x() - exit.width() - 90, exit.y(), exit.width(), exit.height()},
                                       reminders::pauseGlyph(), texts::PauseToolTip);
    connect(cmd_Pause, &forms::PictureBox::clicked, this, &frm_Reminder_On::cmd_Pause_Click);
    // Must run before the bindings below, which need Label2, Subject and Text to exist.
    buildTexts();

    Reminder = forms::named(new data::DataControl(this), QStringLiteral("Reminder"));
    // Each refresh of Reminder writes the bound fields into these labels.
    data::bind(Label2, Reminder, QStringLiteral("R_Time"));
    data::bind(Subject, Reminder, QStringLiteral("Subject"));
    data::bind(Text, Reminder, QStringLiteral("Matn"));
}

void frm_Reminder_On::buildTexts()
{
    const QFont plain = forms::designFont(QStringLiteral("B Nazanin"), 11);
    const QFont bold = forms::designFont(QStringLiteral("B Nazanin"), 12, true);
    // Empty until onLoad puts the row's View_Type here.
    LDay = forms::label(this, QStringLiteral("LDay"), QString(), {3700, 560, 1850, 330});
    LDay->setFont(bold);
    LDay->setForeColor(forms::Orange);
    Label1 = forms::caption(this, QStringLiteral("Label1"), texts::HourLabel, {2700, 560, 900, 330});
    Label1->setFont(plain);
    Label2 = forms::label(this, QStringLiteral("Label2"), QString(), {1700, 560, 960, 330});
    Label2->setFont(bold);
    forms::leftToRightText(Label2); // the time
    Subject = forms::label(this, QStringLiteral("Subject"), QString(), {1500, 960, 4050, 360});
    Subject->setFont(bold);
    Text = forms::label(this, QStringLiteral("Text"), QString(), {1500, 1380, 4050, 1560});
    Text->setFont(plain);
    Text->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    Text->setWordWrap(true);
    LDue = forms::label(this, QStringLiteral("LDue"), QString(), {1500, 2970, 4050, 330});
    LDue->setFont(plain);
    LDue->setForeColor(forms::Orange);
    // Hidden unless onLoad finds the pop-up a minute or more late.
    LDue->hide();

    Picture1 = forms::make<forms::PictureBox>(this, QStringLiteral("Picture1"), {210, 720, 1080, 1080});
    Picture1->setBackColor(forms::DesignBackColor);
    // The bell is drawn at the box's own 1080 twips, converted to pixels.
    Picture1->setPicture(reminders::bellPicture(twipsToPx(1080)));
}

void frm_Reminder_On::onLoad()
{
    // A row that cannot be read is told; the pop-up still shows, empty but
    // working: it closes, and its snooze tells the failure again.
    common::guard(this, [this] {
        // The connection and the record source must be set before refresh runs the query with id_
        // as its parameter.
        Reminder->setConnectionString(modMain.Con_Local_Phone);
        Reminder->setRecordSource(reminders::RowByIdSql, {id_});
        Reminder->refresh();
        auto* rs = Reminder->recordset();
        // With no row, LDay stays empty and once_ stays false, so the main list is not told.
        if (rs->hasCurrentRow()) {
            LDay->setText(rs->value(QStringLiteral("View_Type")).toString());
            once_ = rs->value(QStringLiteral("R_Type")).toString() == texts::Once;
        }
    });
    // An unset due_ shows nothing. Otherwise, with a due time of 10:00:00, a load at 10:00:59
    // gives 59 seconds and no notice, while a load at 10:01:00 gives 60 and shows it.
    if (due_.isValid() && due_.secsTo(plat::now()) >= 60) {
        // The date and the clock text are each isolated left to right, so their digits keep their
        // order inside the right-to-left sentence.
        LDue->setText(texts::DueWhen.arg(plat::isolatedLeftToRight(ToShamsi(due_.date())),
                                         plat::isolatedLeftToRight(reminders::clockText(due_.time()))));
        LDue->show();
    }
    common::paintTheme(this);
    placeBesideOthers();
    // Played once for each load.
    shell::playSound(programPath(QStringLiteral("\\Database\\Sound\\Reminder.wav")));
    if (once_)
        refreshMainList();
}

void frm_Reminder_On::placeBesideOthers()
{
    common::placeBesideOthers(this);
}

void frm_Reminder_On::onUnload()
{
    if (once_)
        refreshMainList();
    // The recordset is closed after the list is told; nothing is written back.
    Reminder->recordset()->close();
}

void frm_Reminder_On::refreshMainList()
{
    // An empty ID makes the list read again without moving to any row.
    emit reminders::reminderChanges().changed(QString());
}

void frm_Reminder_On::cmd_Exit_Click()
{
    ResetIdle();
    unload();
}

void frm_Reminder_On::cmd_Pause_Click()
{
    ResetIdle();
    // keep.gone() tells whether the pop-up was destroyed while the modal dialog ran; only a pop-up
    // still alive is unloaded.
    forms::KeepAlive keep(this);
    bool written = false;
    // A DbError from openFor (an unreadable reminder) is shown by guard; written stays false and
    // the pop-up stays open.
    common::guard(this, [&] { written = frm_Pause::openFor(id_); });
    if (written && !keep.gone())
        unload();
}
