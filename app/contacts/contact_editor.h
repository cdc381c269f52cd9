#pragma once
// The contact editor: the window that frm_Add (a new contact) and frm_Edit (an
// existing one) share. It holds the boxes bound to the row being edited, the
// field selectors, the sex options with the composed full name, the group
// picker, the birth date, the portrait with its picture commands, and the
// commands; each editor adds its own load, save and portrait rules.
//
// Save is enabled while the first name, the last name or the organisation holds
// text (blanks count); F2 released on the editor's controls runs it when it is
// enabled. A failed write shows an error box and keeps everything typed.
#include "app/contacts/contact_record.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

#include <QPixmap>
#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Image;
class Label;
class MaskEdBox;
class TitledFrame;
class XPButton;
} // namespace plat::forms

namespace contacts {

class PictureCommand;

class ContactEditor : public plat::forms::Form {
    Q_OBJECT

public:
    plat::forms::Frame frame;

    plat::data::DataControl* Contact = nullptr;
    plat::data::DataControl* Group = nullptr;

    plat::forms::TitledFrame* Frame1 = nullptr; // personal details
    plat::forms::TitledFrame* Frame2 = nullptr; // numbers, mail and web
    plat::forms::TitledFrame* Frame3 = nullptr; // postal codes and addresses

    QLineEdit* T1 = nullptr;  // FName
    QLineEdit* T2 = nullptr;  // LName
    QLineEdit* T3 = nullptr;  // the full name, composed
    QLineEdit* T4 = nullptr;  // Company
    plat::forms::MaskEdBox* T5 = nullptr; // birth date
    QComboBox* Cbo = nullptr; // group
    QRadioButton* Opt1 = nullptr;
    QRadioButton* Opt2 = nullptr;
    QRadioButton* Opt3 = nullptr;

    // Field selectors and the boxes they bind.
    QComboBox* Cbo1 = nullptr;
    QComboBox* Cbo2 = nullptr;
    QComboBox* Cbo3 = nullptr;
    QComboBox* Cbo4 = nullptr;
    QComboBox* Cbo5 = nullptr;
    QComboBox* Cbo6 = nullptr;
    QComboBox* Cbo7 = nullptr;
    QComboBox* Cbo8 = nullptr;
    QLineEdit* T6 = nullptr;
    QLineEdit* T7 = nullptr;
    QLineEdit* T8 = nullptr;
    QLineEdit* T9 = nullptr;
    QLineEdit* T10 = nullptr;
    QLineEdit* T11 = nullptr;
    QLineEdit* T12 = nullptr;
    QPlainTextEdit* T13 = nullptr;

    plat::forms::Image* Male = nullptr;
    plat::forms::Image* Female = nullptr;

    plat::forms::XPButton* cmd_Pic = nullptr;
    PictureCommand* cmd_Del = nullptr;
    plat::forms::XPButton* cmd_Save = nullptr;
    plat::forms::XPButton* cmd_New = nullptr;
    plat::forms::XPButton* cmd_Cancel = nullptr;

    // The picture file chosen in this editor; empty when none is chosen.
    QString chosenPicture() const { return chosen_; }
    Sex sex() const;

protected:
    ContactEditor(const QString& name, const QString& caption, const QString& newCaption);

    // The save of each editor (button or F2).
    virtual void save() = 0;
    virtual void cmd_New_Click() = 0;
    // Shows the picture file in the portrait images (errors ignored).
    virtual void showChosenPicture(const QPixmap& picture) = 0;
    // The portrait after a click on a sex option.
    virtual void showSexPortrait(Sex sex) = 0;
    // After the picture was removed.
    virtual void pictureRemoved() {}

    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void onUnload() override;

    // Load steps both editors share.
    void openSources(const QString& contactSql, const QVariantList& params);
    void fillGroups();
    // Selects the stored group in the picker. A name the group table no longer
    // holds (the group was renamed or deleted) is shown as an entry of its own,
    // so that a save keeps it unless the user picks another group.
    void selectStoredGroup(const QString& stored);
    // The group a save stores: the picked name; empty for the "no choice"
    // entry and for a picker without a choice.
    QString groupText() const;
    void startSelectors();
    // Selects an option by code, with its effect on the name and the portrait.
    void selectSex(Sex sex);
    // T3 from the names and the sex; Save enabled by the names and the organisation.
    void compose();
    void enableSave();
    // What the editor holds, for the derived columns.
    EditorValues values(int sexWidth) const;
    // Sets the derived columns and writes the row with `write`; a failure shows an
    // error box, keeps what was typed and gives false.
    bool writeRow(int sexWidth, const std::function<void()>& write);
    // F2 is handled on these.
    void handleF2On(const QList<QWidget*>& widgets);
    // Handlers of user actions call this first: it resets the idle count unless
    // the change comes from the window's own code.
    void userAction();

    QString chosen_;
    bool quiet_ = false; // the window's own code is changing its controls

private:
    void buildPortrait();
    void buildPersonal();
    void buildContactDetails();
    void buildAddresses();
    void buildCommands(const QString& newCaption);
    void followUserActions();
    void cmd_Pic_Click();
    void cmd_Del_Click();
    void cmd_Cancel_Click();
    struct Selector {
        QComboBox* list;
        QWidget* box;
        const std::vector<FieldItem>* items;
        int start;
    };
    void addSelector(QComboBox* list, QWidget* box, const std::vector<FieldItem>& items, int start);
    void bindSelector(const Selector& s);

    std::vector<Selector> selectors_;
};

} // namespace contacts
