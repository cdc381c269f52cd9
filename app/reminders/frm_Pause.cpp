#include "app/reminders/frm_Pause.h"

#include "app/modMain.h"
#include "app/reminders/reminder_pictures.h"
#include "app/reminders/reminder_rules.h"
#include "app/reminders/reminder_store.h"
#include "app/reminders/reminder_texts.h"
#include "platform/data/binding.h"
#include "platform/data/data_control.h"
#include "platform/data/db_error.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/fonts.h"
#include "platform/forms/theme.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"

#include <QFrame>
#include <QKeyEvent>

using namespace plat;
namespace texts = reminders::texts;

RURAR_REGISTER_FORM(frm_Pause);

frm_Pause::frm_Pause() : Form(QStringLiteral("frm_Pause"))
{
    setWindowTitle(texts::PauseCaption);
    setShowInTaskbar(false);
    setBackColor(0x00F0F0F0);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    setSizeTw(5100, 2460);

    frame = forms::buildFrame(this, texts::PauseCaption, forms::FrameStyle{false, 45});

    const QFont font = forms::designFont(QStringLiteral("B Yekan"), 9.75);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setFrameShadow(QFrame::Sunken);
    forms::place(Frame1, 180, 660, 4740, 840);

    Label29 = new forms::Label(texts::PauseFrame, this);
    Label29->setObjectName(QStringLiteral("Label29"));
    Label29->setFont(font);
    Label29->setBackColor(0x00F0F0F0);
    Label29->adjustSize();
    const QRectF l29 = forms::geometryTw(Label29);
    forms::place(Label29, 4740 - l29.width(), 520, l29.width(), l29.height());

    Label1 = new forms::Label(texts::PauseLabel, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(font);
    Label1->setLayoutDirection(Qt::RightToLeft);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(Label1, 2100, 900, 2640, 375);

    T1 = new forms::DigitEdit(this);
    T1->setObjectName(QStringLiteral("T1"));
    T1->setFont(forms::designFont(QStringLiteral("Tahoma"), 9.75, true));
    T1->setAlignment(Qt::AlignCenter);
    T1->setSelectAllOnFocus(true);
    forms::place(T1, 1260, 915, 720, 345);
    connect(T1, &QLineEdit::textEdited, this, [] { ResetIdle(); });

    Label2 = new forms::Label(texts::Minutes, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(font);
    Label2->setLayoutDirection(Qt::RightToLeft);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(Label2, 360, 900, 840, 375);

    cmd_Save = new forms::XPButton(texts::SavePause, this);
    cmd_Save->setObjectName(QStringLiteral("cmd_Save"));
    cmd_Save->setFont(font);
    forms::place(cmd_Save, 2640, 1650, 2280, 450);
    connect(cmd_Save, &forms::XPButton::clicked, this, &frm_Pause::cmd_Save_Click);

    cmd_Cancel = new forms::XPButton(texts::Cancel, this);
    cmd_Cancel->setObjectName(QStringLiteral("cmd_Cancel"));
    cmd_Cancel->setFont(font);
    forms::place(cmd_Cancel, 180, 1650, 2280, 450);
    connect(cmd_Cancel, &forms::XPButton::clicked, this, &frm_Pause::cmd_Cancel_Click);

    Reminder = new data::DataControl(this);
    Reminder->setObjectName(QStringLiteral("Reminder"));
    Reminder_User = new data::DataControl(this);
    Reminder_User->setObjectName(QStringLiteral("Reminder_User"));
    Setting = new data::DataControl(this);
    Setting->setObjectName(QStringLiteral("Setting"));
    data::bind(T1, Reminder, QStringLiteral("R_Pause"));
}

void frm_Pause::onLoad()
{
    id_ = modMain.Pause_Rem_ID;
    // The dialog opens whatever fails here; Save then finds no rows and writes nothing.
    try {
        Reminder->setConnectionString(modMain.Con_Local_Phone);
        Reminder->setRecordSource(reminders::RowByIdSql, {id_});
        Reminder->refresh();
        Reminder_User->setConnectionString(modMain.Con_Setting);
        Reminder_User->setRecordSource(reminders::RowByIdSql, {id_});
        Reminder_User->refresh();
        Setting->setConnectionString(modMain.Con_Setting);
        Setting->setRecordSource(QStringLiteral("SELECT * FROM tbl_Setting"));
        Setting->refresh();
        forms::paintTheme(this, reminders::themeColor(Setting));
    } catch (const data::DbError& e) {
        qWarning("snooze dialog: %s", qPrintable(e.message()));
    }
    T1->setFocus();
}

void frm_Pause::onUnload()
{
    for (auto* c : {Reminder, Reminder_User, Setting})
        c->recordset()->close();
}

void frm_Pause::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        cmd_Cancel_Click();
        return;
    }
    Form::keyPressEvent(e);
}

void frm_Pause::cmd_Cancel_Click()
{
    ResetIdle();
    modMain.Pause_Done = false;
    unload();
}

void frm_Pause::cmd_Save_Click()
{
    ResetIdle();
    const QString delay = T1->text();
    auto* definition = Reminder->recordset();
    auto* state = Reminder_User->recordset();
    try {
        // Both rows as they stand now, so that a firing since the dialog opened
        // does not stop the write; the delay stays as typed.
        Reminder->refresh();
        Reminder_User->refresh();
        if (T1->text() != delay)
            T1->setText(delay);
        if (!definition->hasCurrentRow() || !state->hasCurrentRow()) {
            dialogs::errorBox(this, texts::ReminderGone);
            return;
        }
        reminders::SnoozeRefusal why;
        const auto moved = reminders::snooze(definition->value(QStringLiteral("R_Hour")).toString(),
                                             definition->value(QStringLiteral("R_Min")).toString(), delay, &why);
        if (!moved) {
            dialogs::errorBox(this, why == reminders::SnoozeRefusal::Delay ? texts::DelayInvalid : texts::PauseFailed);
            return;
        }
        definition->setValue(QStringLiteral("R_Pause"), delay);
        definition->setValue(QStringLiteral("R_Time"), moved->time);
        definition->setValue(QStringLiteral("R_Hour"), moved->hour);
        definition->setValue(QStringLiteral("R_Min"), moved->minute);
        definition->setValue(QStringLiteral("Count"), QStringLiteral("0"));
        reminders::setStateOfBoth(*definition, *state, QStringLiteral("ON"), QStringLiteral("0"));
        reminders::writePair(*definition, *state, reminders::NewPair::No);
    } catch (const data::DbError& e) {
        qWarning("snooze dialog: %s", qPrintable(e.message()));
        dialogs::errorBox(this, texts::PauseFailed);
        return;
    }
    modMain.Pause_Done = true;
    emit saved();
    unload();
}
