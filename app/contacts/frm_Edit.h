#pragma once
// The editor of an existing contact: the contact editor on the row its opener
// names, shown modally by the contact list and the contact card (openFor). Its
// save writes the row and tells the contact list (contactChanges()); "فرم جديد"
// only blanks the boxes of the same row. When the row is gone, the editor says so and
// closes.
#include "app/contacts/contact_editor.h"

class frm_Edit : public contacts::ContactEditor {
    Q_OBJECT

public:
    frm_Edit();

    // Edits the contact with that ID, shown modally; an empty ID opens nothing.
    static void openFor(const QString& contactId);

    // The row to edit (its ID as text), set by the opener before the load.
    QString contactId;

    plat::forms::Image* Female1 = nullptr;
    plat::forms::Image* Male1 = nullptr;

protected:
    void onLoad() override;
    void onActivate() override;
    void save() override;
    void cmd_New_Click() override;
    void showChosenPicture(const QPixmap& picture) override;
    void showSexPortrait(contacts::Sex sex) override;
    void pictureRemoved() override;

private:
    void showStoredPortrait();
    bool missing_ = false; // no row has that ID
};
