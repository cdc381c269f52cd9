#pragma once
// The new-contact editor: takes one new contact, or several in a row ("ذخيره و
// جديد"), and writes each as a new row of tbl_Contacts. Opened modeless from the
// main window or from the contact list; a save for the list tells the list the
// new contact's ID (contactAdded), which reads itself again and moves to it.
#include "app/contacts/contact_editor.h"

class frm_Add : public contacts::ContactEditor {
    Q_OBJECT

public:
    frm_Add();

    // Shows the editor modeless, for the contact list or not; opened while it
    // is open, it keeps what was typed and the choice made last counts at the
    // next save. The editor itself when it is one (not a stand-in).
    static frm_Add* open(bool forList);

    // Opened from the contact list: each save tells it (contactAdded). Set by
    // the opener; read at each save.
    bool forList = false;

signals:
    // A contact was saved for the contact list.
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
