#pragma once
// The editor of an existing reminder ("edit reminder"): modal, one instance,
// opened by a double-click on the main window's reminder list (openFor, which
// names the reminder). Every activation paints the theme; the user's R_Del
// right enables the delete button, read at the load and when told that the
// rights changed. The boxes are filled from the stored
// rows at the first activation, and again only when a field they show has
// changed in the store since (a snooze, say); otherwise what the user typed
// stays, and the rows are read again underneath it, so that a firing in the
// meantime does not make the save fail.
#include "app/reminders/reminder_editor.h"

#include <QVariantList>

class frm_Edit_Reminder : public reminders::ReminderEditor {
    Q_OBJECT

public:
    frm_Edit_Reminder();

    // Edits the reminder with that ID, shown modally.
    static void openFor(const QString& reminderId);

    // The reminder to edit (its ID as text), set by the opener; read at each activation.
    QString reminderId;

    plat::forms::XPButton* cmd_Del = nullptr;

    void cmd_Del_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    bool loadRows();
    bool storeChanged() const;
    void takeUnderneath();

    QString editedId() const override { return loadedId_; }

    QString loadedId_;
    QVariantList shown_; // the stored values of the fields the boxes show, as loaded
};
