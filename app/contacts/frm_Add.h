#pragma once
// The new-contact editor: takes one new contact, or several in a row ("ذخيره و
// جديد"), and writes each as a new row of tbl_Contacts. Opened modeless from the
// main window (Add_From_List false) or from the contact list (true); a save for
// the list hands the new contact's ID back in Last_Contact_ID and tells the list
// (contactAdded), which reads itself again.
#include "app/contacts/contact_editor.h"

class frm_Add : public contacts::ContactEditor {
    Q_OBJECT

public:
    frm_Add();

    // Shows the editor modeless, for the contact list or not (Add_From_List);
    // the editor itself when it is one (not a stand-in).
    static frm_Add* open(bool forList);

signals:
    // A contact was saved for the contact list; its ID is in Last_Contact_ID too.
    void contactAdded(const QString& id);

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
