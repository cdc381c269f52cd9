/*
 * Builds the shared reminder editor and keeps its boxes consistent. Construction lays out the
 * text, kind, time and command controls, then binds T1, T2 and T4 to the Reminder definition
 * control. Option clicks switch the date field between the mask box and the combo. The hour and
 * minute boxes, their spinners and focus-out handling keep T4 in step. Save checks a one-time
 * date, then inside guard writes the definition row, restores a missing state row, marks both rows
 * and writes the pair; only after that succeeds does it close the window and emit the change with
 * editedId().
 */
#include "app/reminders/reminder_editor.h"

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/mdDate.h"
#include "app/modMain.h"
#include "app/reminders/reminder_changes.h"
#include "app/reminders/reminder_rules.h"
#include "app/reminders/reminder_store.h"
#include "app/reminders/reminder_texts.h"
#include "platform/core/clock.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/recordset.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/theme.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/twips.h"
#include "platform/forms/updown.h"
#include "platform/forms/xpbutton.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace plat;

namespace reminders {

namespace {

// Design size in twips, given to setSizeTw.
constexpr double WidthTw = 6885;
constexpr double HeightTw = 6120;

// A named radio button at a twip rectangle, in the given font.
QRadioButton* option(QWidget* parent, const char* name, const QString& text, const QFont& font, const QRectF& at)
{
    auto* o = forms::make<QRadioButton>(parent, QString::fromLatin1(name), at, text);
    o->setFont(font);
    return o;
}

// A box of digits centred in its place.
forms::DigitEdit* digitBox(QWidget* parent, const char* name, const QFont& font, const QRectF& at)
{
    auto* box = forms::make<forms::DigitEdit>(parent, QString::fromLatin1(name), at);
    box->setFont(font);
    box->setAlignment(Qt::AlignCenter);
    // Focusing a box selects its digits, so typing replaces them.
    box->setSelectAllOnFocus(true);
    return box;
}

} // namespace

ReminderEditor::ReminderEditor(const QString& name, const QString& caption, bool isNew) : Form(name), new_(isNew)
{
    setWindowTitle(caption);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    setSizeTw(WidthTw, HeightTw);

    frame = forms::buildFrame(this, caption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &ReminderEditor::cmd_Cancel_Click);

    // T1, T2 and T4 must exist before the bindings below; T4 is made in buildTime.
    buildText();
    buildKind();
    buildTime();
    buildCommands();

    Reminder = forms::named(new data::DataControl(this), QStringLiteral("Reminder"));
    Reminder_User = forms::named(new data::DataControl(this), QStringLiteral("Reminder_User"));
    data::bind(T1, Reminder, QStringLiteral("Subject"));
    data::bind(T2, Reminder, QStringLiteral("Matn"));
    data::bind(T4, Reminder, QStringLiteral("R_Time"));
    setTabOrder(T1, T2);
}

QFont ReminderEditor::labelFont()
{
    return forms::designFont(QStringLiteral("B Yekan"), 9.75);
}

void ReminderEditor::buildText()
{
    const QFont boxes = forms::designFont(QStringLiteral("B Nazanin"), 11);
    Label2 = forms::caption(this, QStringLiteral("Label2"), texts::SubjectLabel, {5760, 600, 960, 360});
    Label2->setFont(labelFont());
    T1 = forms::make<QLineEdit>(this, QStringLiteral("T1"), {300, 600, 5400, 360});
    T1->setFont(boxes);
    forms::rightToLeftText(T1);

    Label3 = forms::caption(this, QStringLiteral("Label3"), texts::TextLabel, {5760, 1050, 960, 360});
    Label3->setFont(labelFont());
    T2 = forms::make<QPlainTextEdit>(this, QStringLiteral("T2"), {300, 1050, 5400, 1290});
    T2->setFont(boxes);
    forms::rightToLeftText(T2);
    // Tab moves on from the text instead of typing a tab character.
    T2->setTabChangesFocus(true);

    // textEdited fires only for the user's typing, so only typing resets idle; textChanged also
    // fires when the binding writes the box, which still has to update Save.
    connect(T1, &QLineEdit::textEdited, this, [] { ResetIdle(); });
    connect(T1, &QLineEdit::textChanged, this, &ReminderEditor::updateSave);
    // The binding writes the box again whenever the row changes; only a
    // different text is the user's change.
    connect(T2, &QPlainTextEdit::textChanged, this, [this] {
        // For example, the binding writing "abc" again over "abc" matches shownText_ and resets
        // nothing; a changed text while loading_ is false resets idle.
        const QString now = T2->toPlainText();
        if (!loading_ && now != shownText_)
            ResetIdle();
        shownText_ = now;
        updateSave();
    });
}

void ReminderEditor::buildKind()
{
    Frame1 = forms::titledFrame(this, QStringLiteral("Frame1"), texts::KindFrame, {300, 2460, 6420, 810},
                                QStringLiteral("Label1"));
    Label1 = Frame1->title();
    Label1->setFont(labelFont());
    Opt1 = option(this, "Opt1", texts::OptOnce, labelFont(), {5040, 2760, 1500, 390});
    Opt2 = option(this, "Opt2", texts::ViewEDay, labelFont(), {3480, 2760, 1500, 390});
    Opt3 = option(this, "Opt3", texts::ViewEWeek, labelFont(), {1920, 2760, 1500, 390});
    Opt4 = option(this, "Opt4", texts::ViewEMonth, labelFont(), {420, 2760, 1440, 390});
    // A new window starts as a one-time reminder.
    Opt1->setChecked(true);
    // clicked fires only on user clicks, so OptClick resets idle and then applies the kind.
    connect(Opt1, &QRadioButton::clicked, this, [this] { OptClick(Kind::Once); });
    connect(Opt2, &QRadioButton::clicked, this, [this] { OptClick(Kind::EDay); });
    connect(Opt3, &QRadioButton::clicked, this, [this] { OptClick(Kind::EWeek); });
    connect(Opt4, &QRadioButton::clicked, this, [this] { OptClick(Kind::EMonth); });
}

void ReminderEditor::buildTime()
{
    const QFont digits = forms::designFont(QStringLiteral("Tahoma"), 9.75, true);
    Frame2 = forms::titledFrame(this, QStringLiteral("Frame2"), texts::TimeFrame, {300, 3450, 6420, 1500},
                                QStringLiteral("Label12"));
    Label12 = Frame2->title();
    Label12->setFont(labelFont());

    LReminder = forms::caption(this, QStringLiteral("LReminder"), texts::DateLabel, {4680, 3780, 1860, 375});
    LReminder->setFont(labelFont());
    // The mask takes four, two and two digits separated by slashes.
    T3 = forms::make<forms::MaskEdBox>(this, QStringLiteral("T3"), {2880, 3780, 1680, 375}, QStringLiteral("####/##/##"));
    T3->setFont(digits);
    T3->setAlignment(Qt::AlignCenter);
    T3->setSelectAllOnFocus(true);
    // The filter lets a new reminder count focusing the date as user activity.
    T3->installEventFilter(this);
    connect(T3, &forms::MaskEdBox::changed, this, [this] {
        // For an existing reminder, a date change outside loading counts as activity; a new one
        // counts the focus instead.
        if (!loading_ && !this->isNew())
            ResetIdle();
    });

    // Sits exactly over T3; applyKind shows only one of the two.
    Cbo = forms::make<QComboBox>(this, QStringLiteral("Cbo"), {2880, 3780, 1680, 375});
    Cbo->setFont(labelFont());
    Cbo->setEditable(false);
    Cbo->setLayoutDirection(Qt::RightToLeft);
    Cbo->hide();
    connect(Cbo, &QComboBox::activated, this, [] { ResetIdle(); });

    Label5 = forms::caption(this, QStringLiteral("Label5"), texts::HourLabel, {4680, 4350, 1860, 375});
    Label5->setFont(labelFont());
    THour = digitBox(this, "THour", digits, {2880, 4350, 540, 375});
    UD1 = forms::named(new forms::UpDown(this), QStringLiteral("UD1"));
    // The spinners stay within 0-23 hours and 0-59 minutes.
    UD1->setRange(0, 23);
    UD1->setBuddy(THour);
    Label6 = forms::make<forms::Label>(this, QStringLiteral("Label6"), {3660, 4350, 180, 375}, QStringLiteral(":"));
    Label6->setFont(digits);
    Label6->setAlignment(Qt::AlignCenter);
    TMin = digitBox(this, "TMin", digits, {3840, 4350, 540, 375});
    UD2 = forms::named(new forms::UpDown(this), QStringLiteral("UD2"));
    UD2->setRange(0, 59);
    UD2->setBuddy(TMin);
    // The filter sees each box lose focus and clamps it.
    for (QLineEdit* box : {static_cast<QLineEdit*>(THour), static_cast<QLineEdit*>(TMin)}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [] { ResetIdle(); });
    }
    connect(UD1, &forms::UpDown::changed, this, &ReminderEditor::UD1_Change);
    connect(UD2, &forms::UpDown::changed, this, &ReminderEditor::UD2_Change);

    // Hidden and bound to R_Time; it starts at "00:00" until a time box or spinner rebuilds it.
    T4 = forms::make<QLineEdit>(this, QStringLiteral("T4"), {});
    T4->setText(QStringLiteral("00:00"));
    T4->hide();
}

void ReminderEditor::buildCommands()
{
    cmd_Save = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Save"), {4680, 5205, 2040, 480}, texts::SaveReminder);
    cmd_Save->setFont(labelFont());
    // Stays off until updateSave sees a subject or a text.
    cmd_Save->setEnabled(false);
    connect(cmd_Save, &forms::XPButton::clicked, this, &ReminderEditor::cmd_Save_Click);
    cmd_Cancel = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Cancel"), {300, 5205, 2040, 480}, texts::Cancel);
    cmd_Cancel->setFont(labelFont());
    connect(cmd_Cancel, &forms::XPButton::clicked, this, &ReminderEditor::cmd_Cancel_Click);
}

// Opt1 is the fallback when no other option is checked.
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
    // The kind's value minus one indexes the options: Once (1) gives Opt1, EMonth (4) gives Opt4.
    // Checking here is needed when code, not a click, applies the kind.
    opts[int(k) - 1]->setChecked(true);
    switch (k) {
    case Kind::Once:
    case Kind::EDay:
        T3->setVisible(true);
        // Every day shows the date box disabled, since Save stores today's date for it.
        T3->setEnabled(k == Kind::Once);
        Cbo->setVisible(false);
        LReminder->setText(texts::DateLabel);
        break;
    case Kind::EWeek:
        T3->setVisible(false);
        Cbo->setVisible(true);
        // Cleared before filling, so choosing the kind again does not repeat the entries; the
        // first entry is selected.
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
        // Days 1 to 31, as text.
        for (int d = 1; d <= 31; ++d)
            Cbo->addItem(QString::number(d));
        Cbo->setCurrentIndex(0);
        LReminder->setText(texts::DayLabel);
        break;
    }
}

void ReminderEditor::rebuildTime()
{
    // For example, "09" and "30" give "09:30".
    T4->setText(THour->text() + u':' + TMin->text());
}

void ReminderEditor::updateSave()
{
    // Disabled only when the subject and the text are both empty.
    cmd_Save->setEnabled(!(T1->text().isEmpty() && T2->toPlainText().isEmpty()));
}

void ReminderEditor::THour_LostFocus()
{
    // The text is written back only when clamping changed it, so the box's change signals fire
    // only for a real change.
    const Clamped c = clampHour(THour->text());
    if (c.text != THour->text())
        THour->setText(c.text);
    // The spinner takes the clamped value, and T4 is rebuilt from the boxes.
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
    // The spinner's value becomes the box text, and T4 follows each spin.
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
    // The filters are removed so that no focus event reaches eventFilter on a form being
    // destroyed.
    for (QWidget* w : {static_cast<QWidget*>(T3), static_cast<QWidget*>(THour), static_cast<QWidget*>(TMin)})
        w->removeEventFilter(this);
}

bool ReminderEditor::eventFilter(QObject* o, QEvent* e)
{
    // An unloaded form passes events on without clamping or counting activity.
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

void ReminderEditor::cmd_Cancel_Click()
{
    ResetIdle();
    unload();
}

void ReminderEditor::onUnload()
{
    // Pending rows and edits are dropped: nothing is written.
    for (auto* c : {Reminder, Reminder_User})
        c->recordset()->close();
}

void ReminderEditor::cmd_Save_Click()
{
    ResetIdle();
    // A click that did not take the focus from a time box still brings it into range.
    if (THour->hasFocus())
        THour_LostFocus();
    // This also makes T4 hold the clamped time before writeDefinition reads it.
    if (TMin->hasFocus())
        TMin_LostFocus();

    const Kind k = kind();
    // Only a one-time reminder uses T3; an incomplete date is reported before an impossible one.
    if (k == Kind::Once && !isWholeDate(T3->text())) {
        dialogs::errorBox(this, texts::DateIncomplete);
        return;
    }
    if (k == Kind::Once && !isCalendarDate(T3->text())) {
        dialogs::errorBox(this, texts::DateInvalid);
        return;
    }
    auto* definition = Reminder->recordset();
    auto* state = Reminder_User->recordset();
    bool written = false;
    common::guard(
        this,
        [&] {
            // With no definition row, written stays false and the window stays open.
            if (!definition->hasCurrentRow()) {
                dialogs::errorBox(this, texts::ReminderGone);
                return;
            }
            if (!state->hasCurrentRow()) {
                // A definition whose state row is missing gets it back, so that it can fire.
                state->addNew();
                state->setValue(QStringLiteral("ID"), definition->value(QStringLiteral("ID")));
            }
            writeDefinition(*definition, k);
            setStateOfBoth(*definition, *state, QStringLiteral("ON"), QStringLiteral("0"));
            // isNew chooses how writePair writes the pair, as a new pair or an existing one.
            writePair(*definition, *state, isNew() ? NewPair::Yes : NewPair::No);
            // Set only after every write; a throw inside guard shows SaveFailed and leaves it
            // false, keeping the window open.
            written = true;
        },
        texts::SaveFailed);
    if (!written)
        return;
    // The window closes first; editedId() is empty for a new reminder, so the list then moves to
    // no row.
    unload();
    emit reminders::reminderChanges().changed(editedId());
}

// The kind's own fields are set first, then fields common to every kind: subject, text, the
// subject with a leading space, hour, minute, T4's time, Count "0", R_Pause "10" and the creator.
void ReminderEditor::writeDefinition(data::Recordset& definition, Kind k) const
{
    // The repeating kinds store the date of the save as R_Date.
    const QString today = ToShamsi(plat::today());
    auto set = [&definition](const char* field, const QVariant& v) { definition.setValue(QString::fromLatin1(field), v); };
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
}

} // namespace reminders
