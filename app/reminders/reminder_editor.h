#pragma once
// The reminder editor's design, shared by its two windows: frm_Add_Reminder
// (a new reminder) and frm_Edit_Reminder (an existing one, which can also
// delete it). Subject, text, one of four kinds (once, every day, every week,
// every month), the date, weekday or day of the month that the kind needs,
// and the time of day with its hour and minute spinners.
//
// The hidden time text T4 always equals THour & ":" & TMin: leaving either
// box brings it into range and rebuilds T4, and so does a change of either
// spinner. Save writes the definition row and the state row together (see
// reminder_store.h), closes the window and refreshes the main window's list.
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace plat::data {
class DataControl;
class Recordset;
} // namespace plat::data
namespace plat::forms {
class DigitEdit;
class MaskEdBox;
class TitledFrame;
class UpDown;
class XPButton;
} // namespace plat::forms

namespace reminders {

class ReminderEditor : public plat::forms::Form {
    Q_OBJECT

public:
    enum class Kind { Once = 1, EDay = 2, EWeek = 3, EMonth = 4 };

    ReminderEditor(const QString& name, const QString& caption, bool isNew);
    ~ReminderEditor() override;

    plat::forms::Frame frame;
    plat::forms::Label* Label2 = nullptr;
    QLineEdit* T1 = nullptr;           // subject (Subject)
    plat::forms::Label* Label3 = nullptr;
    QPlainTextEdit* T2 = nullptr;      // text (Matn)
    plat::forms::TitledFrame* Frame1 = nullptr;
    plat::forms::Label* Label1 = nullptr;
    QRadioButton* Opt1 = nullptr;
    QRadioButton* Opt2 = nullptr;
    QRadioButton* Opt3 = nullptr;
    QRadioButton* Opt4 = nullptr;
    plat::forms::TitledFrame* Frame2 = nullptr;
    plat::forms::Label* Label12 = nullptr;
    plat::forms::Label* LReminder = nullptr;
    plat::forms::MaskEdBox* T3 = nullptr; // date of a one-time reminder
    QComboBox* Cbo = nullptr;            // weekday or day of the month
    plat::forms::Label* Label5 = nullptr;
    plat::forms::DigitEdit* THour = nullptr;
    plat::forms::UpDown* UD1 = nullptr;
    plat::forms::Label* Label6 = nullptr;
    plat::forms::DigitEdit* TMin = nullptr;
    plat::forms::UpDown* UD2 = nullptr;
    QLineEdit* T4 = nullptr;             // hidden: the time text Save stores (R_Time)
    plat::forms::XPButton* cmd_Save = nullptr;
    plat::forms::XPButton* cmd_Cancel = nullptr;
    plat::data::DataControl* Reminder = nullptr;      // definition rows (Con_Local_Phone)
    plat::data::DataControl* Reminder_User = nullptr; // state rows (Con_Setting)

    // The kind the options show.
    Kind kind() const;

    // Handlers of the user's actions.
    void OptClick(Kind k);
    void THour_LostFocus();
    void TMin_LostFocus();
    void UD1_Change();
    void UD2_Change();
    void cmd_Save_Click();
    void cmd_Cancel_Click();

protected:
    // The option's click handling without the idle reset (also run by code).
    void applyKind(Kind k);
    // T4 := THour & ":" & TMin.
    void rebuildTime();
    // Save is enabled exactly when the subject or the text is not empty.
    void updateSave();

    // The window of a new reminder (else of an existing one).
    bool isNew() const { return new_; }
    // The stored reminder the boxes show (its ID as text); none for a new one.
    virtual QString editedId() const { return {}; }

    bool eventFilter(QObject* o, QEvent* e) override;
    void onUnload() override;

    // True while code fills the boxes: their change events are no user action.
    bool loading_ = false;

private:
    static QFont labelFont();
    void buildText();
    void buildKind();
    void buildTime();
    void buildCommands();
    // The definition row's fields from the boxes, for the kind chosen.
    void writeDefinition(plat::data::Recordset& definition, Kind k) const;

    const bool new_;
    QString shownText_; // T2's text before its last change
};

} // namespace reminders
