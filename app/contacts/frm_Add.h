#pragma once
// The new-contact editor: takes one new contact, or several in a row ("ذخيره و
// جديد"), and writes each as a new row of tbl_Contacts. Opened modeless from the
// main window (Add_From_List false) or from the contact list (true); a save from
// the list hands the new contact's ID back in Last_Contact_ID and reads the
// list again.
#include "app/contacts/contact_editor.h"

class frm_Add : public contacts::ContactEditor {
    Q_OBJECT

public:
    frm_Add();

protected:
    void onLoad() override;
    void save() override;
    void cmd_New_Click() override;
    void showChosenPicture(const QPixmap& picture) override;
    void showSexPortrait(contacts::Sex sex) override;

private:
    // Writes the pending row; true when it reached the database.
    bool saveRow();
};
