#include "app/reminders/reminder_editor.h"

#include "app/frm_Main.h"
#include "app/mdDate.h"
#include "app/modMain.h"
#include "app/reminders/reminder_pictures.h"
#include "app/reminders/reminder_rules.h"
#include "app/reminders/reminder_store.h"
#include "app/reminders/reminder_texts.h"
#include "platform/core/clock.h"
#include "platform/data/binding.h"
#include "platform/data/data_control.h"
#include "platform/data/db_error.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/fonts.h"
#include "platform/forms/theme.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/twips.h"
#include "platform/forms/updown.h"
#include "platform/forms/xpbutton.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace plat;

namespace reminders {

namespace {

constexpr double WidthTw = 6885;
constexpr double HeightTw = 6120;

forms::Label* label(QWidget* parent, const char* name, const QString& text, const QFont& font)
{
    auto* l = new forms::Label(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    return l;
}

// A frame with its title on the top edge, at the right, as the designs draw them.
QFrame* titledFrame(forms::Form* w, const char* frameName, forms::Label*& title, const char* titleName,
                    const QString& text, const QFont& font, double x, double y, double width, double height)
{
    auto* f = new QFrame(w);
    f->setObjectName(QString::fromLatin1(frameName));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Sunken);
    forms::place(f, x, y, width, height);
    title = label(w, titleName, text, font);
    title->setBackColor(0x00F0F0F0);
    title->adjustSize();
    const QRectF t = forms::geometryTw(title);
    forms::place(title, x + width - 150 - t.width(), y - t.height() / 2, t.width(), t.height());
    return f;
}

QRadioButton* option(QWidget* parent, const char* name, const QString& text, const QFont& font)
{
    auto* o = new QRadioButton(text, parent);
    o->setObjectName(QString::fromLatin1(name));
    o->setFont(font);
    o->setLayoutDirection(Qt::RightToLeft);
    return o;
}

} // namespace

ReminderEditor::ReminderEditor(const QString& name, const QString& caption, bool isNew) : Form(name), new_(isNew)
{
    setWindowTitle(caption);
    setBackColor(0x00F0F0F0);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    setSizeTw(WidthTw, HeightTw);

    frame = forms::buildFrame(this, caption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &ReminderEditor::cmd_Cancel_Click);

    const QFont labels = forms::designFont(QStringLiteral("B Yekan"), 9.75);
    const QFont boxes = forms::designFont(QStringLiteral("B Nazanin"), 11);
    const QFont digits = forms::designFont(QStringLiteral("Tahoma"), 9.75, true);

    Label2 = label(this, "Label2", texts::SubjectLabel, labels);
    Label2->setReadingOrder(Qt::LeftToRight);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(Label2, 5760, 600, 960, 360);
    T1 = new QLineEdit(this);
    T1->setObjectName(QStringLiteral("T1"));
    T1->setFont(boxes);
    T1->setLayoutDirection(Qt::RightToLeft);
    forms::place(T1, 300, 600, 5400, 360);

    Label3 = label(this, "Label3", texts::TextLabel, labels);
    Label3->setReadingOrder(Qt::LeftToRight);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(Label3, 5760, 1050, 960, 360);
    T2 = new QPlainTextEdit(this);
    T2->setObjectName(QStringLiteral("T2"));
    T2->setFont(boxes);
    T2->setLayoutDirection(Qt::RightToLeft);
    T2->setTabChangesFocus(true);
    forms::place(T2, 300, 1050, 5400, 1290);

    Frame1 = titledFrame(this, "Frame1", Label1, "Label1", texts::KindFrame, labels, 300, 2580, 6420, 690);
    Opt1 = option(this, "Opt1", texts::OptOnce, labels);
    Opt2 = option(this, "Opt2", texts::ViewEDay, labels);
    Opt3 = option(this, "Opt3", texts::ViewEWeek, labels);
    Opt4 = option(this, "Opt4", texts::ViewEMonth, labels);
    forms::place(Opt1, 5040, 2760, 1500, 390);
    forms::place(Opt2, 3480, 2760, 1500, 390);
    forms::place(Opt3, 1920, 2760, 1500, 390);
    forms::place(Opt4, 420, 2760, 1440, 390);
    Opt1->setChecked(true);
    connect(Opt1, &QRadioButton::clicked, this, [this] { OptClick(Kind::Once); });
    connect(Opt2, &QRadioButton::clicked, this, [this] { OptClick(Kind::EDay); });
    connect(Opt3, &QRadioButton::clicked, this, [this] { OptClick(Kind::EWeek); });
    connect(Opt4, &QRadioButton::clicked, this, [this] { OptClick(Kind::EMonth); });

    Frame2 = titledFrame(this, "Frame2", Label12, "Label12", texts::TimeFrame, labels, 300, 3570, 6420, 1380);

    LReminder = label(this, "LReminder", texts::DateLabel, labels);
    LReminder->setReadingOrder(Qt::LeftToRight);
    LReminder->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(LReminder, 4680, 3780, 1860, 375);

    T3 = new forms::MaskEdBox(QStringLiteral("####/##/##"), this);
    T3->setObjectName(QStringLiteral("T3"));
    T3->setFont(digits);
    T3->setAlignment(Qt::AlignCenter);
    T3->setSelectAllOnFocus(true);
    forms::place(T3, 2880, 3780, 1680, 375);
    T3->installEventFilter(this);
    connect(T3, &forms::MaskEdBox::changed, this, [this] {
        if (!loading_ && !this->isNew())
            ResetIdle();
    });

    Cbo = new QComboBox(this);
    Cbo->setObjectName(QStringLiteral("Cbo"));
    Cbo->setFont(labels);
    Cbo->setEditable(false);
    Cbo->setLayoutDirection(Qt::RightToLeft);
    forms::place(Cbo, 2880, 3780, 1680, 375);
    Cbo->hide();
    connect(Cbo, &QComboBox::activated, this, [] { ResetIdle(); });

    Label5 = label(this, "Label5", texts::HourLabel, labels);
    Label5->setReadingOrder(Qt::LeftToRight);
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(Label5, 4680, 4350, 1860, 375);

    THour = new forms::DigitEdit(this);
    THour->setObjectName(QStringLiteral("THour"));
    THour->setFont(digits);
    THour->setAlignment(Qt::AlignCenter);
    THour->setSelectAllOnFocus(true);
    forms::place(THour, 2880, 4350, 540, 375);
    UD1 = new forms::UpDown(this);
    UD1->setObjectName(QStringLiteral("UD1"));
    UD1->setRange(0, 23);
    UD1->setBuddy(THour);

    Label6 = label(this, "Label6", QStringLiteral(":"), digits);
    Label6->setAlignment(Qt::AlignCenter);
    forms::place(Label6, 3660, 4350, 180, 375);

    TMin = new forms::DigitEdit(this);
    TMin->setObjectName(QStringLiteral("TMin"));
    TMin->setFont(digits);
    TMin->setAlignment(Qt::AlignCenter);
    TMin->setSelectAllOnFocus(true);
    forms::place(TMin, 3840, 4350, 540, 375);
    UD2 = new forms::UpDown(this);
    UD2->setObjectName(QStringLiteral("UD2"));
    UD2->setRange(0, 59);
    UD2->setBuddy(TMin);

    for (QLineEdit* box : {static_cast<QLineEdit*>(THour), static_cast<QLineEdit*>(TMin)}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [] { ResetIdle(); });
    }
    connect(UD1, &forms::UpDown::changed, this, &ReminderEditor::UD1_Change);
    connect(UD2, &forms::UpDown::changed, this, &ReminderEditor::UD2_Change);

    T4 = new QLineEdit(QStringLiteral("00:00"), this);
    T4->setObjectName(QStringLiteral("T4"));
    T4->hide();

    cmd_Save = new forms::XPButton(texts::SaveReminder, this);
    cmd_Save->setObjectName(QStringLiteral("cmd_Save"));
    cmd_Save->setFont(labels);
    cmd_Save->setEnabled(false);
    forms::place(cmd_Save, 4680, 5205, 2040, 480);
    connect(cmd_Save, &forms::XPButton::clicked, this, &ReminderEditor::cmd_Save_Click);

    cmd_Cancel = new forms::XPButton(texts::Cancel, this);
    cmd_Cancel->setObjectName(QStringLiteral("cmd_Cancel"));
    cmd_Cancel->setFont(labels);
    forms::place(cmd_Cancel, 300, 5205, 2040, 480);
    connect(cmd_Cancel, &forms::XPButton::clicked, this, &ReminderEditor::cmd_Cancel_Click);

    connect(T1, &QLineEdit::textEdited, this, [] { ResetIdle(); });
    connect(T1, &QLineEdit::textChanged, this, &ReminderEditor::updateSave);
    // The binding writes the box again whenever the row changes; only a
    // different text is the user's change.
    connect(T2, &QPlainTextEdit::textChanged, this, [this] {
        const QString now = T2->toPlainText();
        if (!loading_ && now != shownText_)
            ResetIdle();
        shownText_ = now;
        updateSave();
    });

    Reminder = new data::DataControl(this);
    Reminder->setObjectName(QStringLiteral("Reminder"));
    Reminder_User = new data::DataControl(this);
    Reminder_User->setObjectName(QStringLiteral("Reminder_User"));
    Setting = new data::DataControl(this);
    Setting->setObjectName(QStringLiteral("Setting"));
    data::bind(T1, Reminder, QStringLiteral("Subject"));
    data::bind(T2, Reminder, QStringLiteral("Matn"));
    data::bind(T4, Reminder, QStringLiteral("R_Time"));

    setTabOrder(T1, T2);
}

ReminderEditor::Kind ReminderEditor::kind() const
{
    if (Opt2->isChecked())
        return Kind::EDay;
    if (Opt3->isChecked())
        return Kind::EWeek;
    if (Opt4->isChecked())
        return Kind::EMonth;
    return Kind::Once;
}

void ReminderEditor::OptClick(Kind k)
{
    ResetIdle();
    applyKind(k);
}

void ReminderEditor::applyKind(Kind k)
{
    QRadioButton* opts[] = {Opt1, Opt2, Opt3, Opt4};
    opts[int(k) - 1]->setChecked(true);
    switch (k) {
    case Kind::Once:
    case Kind::EDay:
        T3->setVisible(true);
        T3->setEnabled(k == Kind::Once);
        Cbo->setVisible(false);
        LReminder->setText(texts::DateLabel);
        break;
    case Kind::EWeek:
        T3->setVisible(false);
        Cbo->setVisible(true);
        Cbo->clear();
        Cbo->addItems(texts::Weekdays);
        Cbo->setCurrentIndex(0);
        LReminder->setText(texts::WeekLabel);
        break;
    case Kind::EMonth:
        T3->setVisible(false);
        T3->setEnabled(false);
        Cbo->setVisible(true);
        Cbo->clear();
        for (int d = 1; d <= 31; ++d)
            Cbo->addItem(QString::number(d));
        Cbo->setCurrentIndex(0);
        LReminder->setText(texts::DayLabel);
        break;
    }
}

void ReminderEditor::rebuildTime()
{
    T4->setText(THour->text() + u':' + TMin->text());
}

void ReminderEditor::updateSave()
{
    cmd_Save->setEnabled(!(T1->text().isEmpty() && T2->toPlainText().isEmpty()));
}

void ReminderEditor::THour_LostFocus()
{
    const Clamped c = clampHour(THour->text());
    if (c.text != THour->text())
        THour->setText(c.text);
    UD1->setValue(c.value);
    rebuildTime();
}

void ReminderEditor::TMin_LostFocus()
{
    const Clamped c = clampMinute(TMin->text());
    if (c.text != TMin->text())
        TMin->setText(c.text);
    UD2->setValue(c.value);
    rebuildTime();
}

void ReminderEditor::UD1_Change()
{
    THour->setText(twoDigits(UD1->value()));
    rebuildTime();
}

void ReminderEditor::UD2_Change()
{
    TMin->setText(twoDigits(UD2->value()));
    rebuildTime();
}

ReminderEditor::~ReminderEditor()
{
    for (QWidget* w : {static_cast<QWidget*>(T3), static_cast<QWidget*>(THour), static_cast<QWidget*>(TMin)})
        w->removeEventFilter(this);
}

bool ReminderEditor::eventFilter(QObject* o, QEvent* e)
{
    if (isUnloaded())
        return Form::eventFilter(o, e);
    if (e->type() == QEvent::FocusOut) {
        if (o == THour)
            THour_LostFocus();
        else if (o == TMin)
            TMin_LostFocus();
    } else if (e->type() == QEvent::FocusIn && o == T3 && isNew()) {
        ResetIdle();
    }
    return Form::eventFilter(o, e);
}

void ReminderEditor::paintTheme()
{
    forms::paintTheme(this, themeColor(Setting));
}

void ReminderEditor::openSetting()
{
    Setting->setConnectionString(modMain.Con_Setting);
    Setting->setRecordSource(QStringLiteral("SELECT * FROM tbl_Setting"));
    Setting->refresh();
}

void ReminderEditor::cmd_Cancel_Click()
{
    ResetIdle();
    unload();
}

void ReminderEditor::onUnload()
{
    // Pending rows and edits are dropped: nothing is written.
    for (auto* c : {Reminder, Reminder_User, Setting})
        c->recordset()->close();
}

void ReminderEditor::cmd_Save_Click()
{
    ResetIdle();
    // A click that did not take the focus from a time box still brings it into range.
    if (THour->hasFocus())
        THour_LostFocus();
    if (TMin->hasFocus())
        TMin_LostFocus();

    const Kind k = kind();
    if (k == Kind::Once && !isWholeDate(T3->text())) {
        dialogs::errorBox(this, texts::DateIncomplete);
        return;
    }
    auto* definition = Reminder->recordset();
    auto* state = Reminder_User->recordset();
    try {
        if (!definition->hasCurrentRow()) {
            dialogs::errorBox(this, texts::ReminderGone);
            return;
        }
        if (!state->hasCurrentRow()) {
            // A definition whose state row is missing gets it back, so that it can fire.
            state->addNew();
            state->setValue(QStringLiteral("ID"), definition->value(QStringLiteral("ID")));
        }
        const QString today = ToShamsi(plat::today());
        auto set = [definition](const char* field, const QVariant& v) {
            definition->setValue(QString::fromLatin1(field), v);
        };
        switch (k) {
        case Kind::Once:
            set("R_Date", T3->text());
            set("R_Type", texts::Once);
            set("View_Type", texts::ViewOnce);
            break;
        case Kind::EDay:
            set("R_Date", today);
            set("R_Type", texts::EDay);
            set("View_Type", texts::ViewEDay);
            break;
        case Kind::EWeek:
            set("R_Date", today);
            set("R_Type", texts::EWeek);
            set("View_Type", texts::ViewEWeek);
            set("Weekday", Cbo->currentText());
            break;
        case Kind::EMonth:
            set("R_Date", today);
            set("R_Type", texts::EMonth);
            set("View_Type", texts::ViewEMonth);
            set("R_Month", Cbo->currentText());
            break;
        }
        set("Subject", T1->text());
        set("Matn", T2->toPlainText());
        set("Subject_V", QString(u' ' + T1->text()));
        set("R_Min", TMin->text());
        set("R_Hour", THour->text());
        set("R_Time", T4->text());
        set("Count", QStringLiteral("0"));
        set("R_Pause", QStringLiteral("10"));
        set("U_Creator", modMain.User_Name);
        setStateOfBoth(*definition, *state, QStringLiteral("ON"), QStringLiteral("0"));
        writePair(*definition, *state, isNew() ? NewPair::Yes : NewPair::No);
    } catch (const data::DbError& e) {
        qWarning("%s: saving: %s", qPrintable(objectName()), qPrintable(e.message()));
        dialogs::errorBox(this, texts::SaveFailed);
        return;
    }
    unload();
    if (auto* m = forms::find<frm_Main>()) {
        try {
            m->refreshReminders();
            if (!isNew()) {
                auto* list = m->Reminder->recordset();
                list->moveFirst();
                list->find(QStringLiteral("ID"), modMain.Edit_Rem_ID);
            }
        } catch (const data::DbError& e) {
            qWarning("%s: refreshing the reminder list: %s", qPrintable(objectName()), qPrintable(e.message()));
        }
    }
}

} // namespace reminders
